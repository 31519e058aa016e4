#pragma once

#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::settings {

/// The explorer's search dialog without its window: the values of its
/// controls, the field labels it offers, and the keys it reads from and
/// writes to the user's settings store ("Zarp", "Settings").
class frmSuche {
public:
    /// prompter: where a failed save of the search keys is told.
    explicit frmSuche(platform::Prompter& prompter) : m_prompter(prompter) {}

    /// True after OK, false after Cancel or the close box.
    bool m_bOk = false;

    /// The entries of the three field boxes, kept in ascending order.
    std::array<QStringList, 3> comBoxItems;
    /// The selected text of each field box (empty: none).
    std::array<QString, 3> comBox;
    /// Key 1, key 2, range from, range to.
    std::array<QString, 4> txtSuche;
    std::array<int16_t, 2> chkWort{};
    std::array<int16_t, 2> chkCase{};
    /// The data type options Text, Numbers, Date.
    std::array<bool, 3> optBereich{true, false, false};
    int16_t chkOr = 0;
    int16_t chkAnzahl = 1;

    /// Adds a label to each field box at its sorted place.
    void AddItem(const QString& sItem);
    /// The user's last confirmed search replaces the values; reading stops
    /// at the first saved value a control cannot take.
    void ReadSettings();
    /// OK: every key written in order (stopping at the first that cannot
    /// be; the user is told why), then m_bOk.
    void btnOK_Click();
    void btnCancel_Click() { m_bOk = false; }

    /// Index of the first set data type option (0 when none is set).
    int16_t datentyp() const;
    void setDatentyp(int index);
    /// Selects label in field box k; false when the box has no such entry.
    bool selectField(int k, const QString& label);

private:
    platform::SaveOutcome WriteSettings();

    platform::Prompter& m_prompter;
};

}  // namespace zarp::settings
