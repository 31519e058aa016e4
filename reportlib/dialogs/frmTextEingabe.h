#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::dialogs {

/// Free text entry ("Cavity entry"): one text box filling the window; the
/// caller reads Text after the user closed it.
class frmTextEingabe {
public:
    using Shower = std::function<void(frmTextEingabe&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// The box's maximum length; 0 is no limit.
    void setMaxLen(int16_t n) { m_maxLen = n; }
    /// The text typed so far, cut to MaxLen when a limit is set.
    QString Text() const { return m_text; }
    /// Every change of the box's text.
    void setText(const QString& text) { m_text = m_maxLen > 0 ? text.left(m_maxLen) : text; }
    void Show();

private:
    int16_t m_maxLen = 0;
    QString m_text;
};

}  // namespace zarp::dialogs
