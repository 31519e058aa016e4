#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace zarp::dialogs {

/// The field-format dialog: builds the format string of a print field (the
/// measured-value figures it prints) from one button per token. The caller
/// sets FormStr, shows it (Show) and reads FormStr back: the edited string
/// after Accept, the string handed in after Cancel.
///
/// The string is headless; Show hands it to the dialog layer (the Qt window
/// of the library, or a test's fake), which ends it with accept() or
/// cancel().
class frmFormat {
public:
    /// The box's limit in characters.
    static constexpr int kMaxLength = 64;

    enum class Shown { Always, Never, IqsMode };
    struct Token {
        int32_t caption;   ///< text number of the button caption
        int32_t toolTip;   ///< text number of its tool tip, 0 for none
        const char* token;
        int row, column;   ///< place in the three-column arrangement, from 1
        Shown shown;
    };
    static const std::array<Token, 18>& tokens();

    /// Shows the dialog modally and returns when it ended.
    using Shower = std::function<void(frmFormat&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// The IQS exchange mode when the window loads: the value-kind buttons show.
    bool m_bIqsModus = false;

    void setFormStr(const QString& value);
    QString FormStr() const { return m_text; }
    /// Shows the dialog; without a dialog layer it ends as cancelled.
    void Show();

    // --- the string as the dialog layer works it ---
    bool tokenShown(int index) const;
    /// The box's text as typed, cut to the limit.
    void setText(const QString& text);
    void insertToken(int index);
    /// Removes the last token (from its "#" on).
    void deleteToken();
    void accept() {}
    void cancel() { m_text = m_initial; }

private:
    QString m_text;
    QString m_initial;
};

}  // namespace zarp::dialogs
