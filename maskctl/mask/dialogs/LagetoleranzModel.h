#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace zarp::mask {

/// The logic of the form and position tolerance picker (frmLagetoleranz):
/// the characteristic list, the three modifiers, the datum reference and the
/// callout built from them.
class LagetoleranzModel {
public:
    /// Public field: the callout built by Apply, "" after Cancel or the close box.
    QString m_strResult;

    /// The characteristic list: tolerance symbol, blank, name (current language).
    static QStringList characteristicEntries();
    /// Column 0 of modifier row 0 to 2: circled letter, blank, name.
    static QString modifierText(int row);
    /// The datum reference takes at most 3 characters.
    static constexpr int kReferenceLength = 3;
    /// "~", "$" and "^" would break the callout's marker syntax (and "^" the
    /// mask's data strings): the reference refuses them.
    static bool refusesReferenceCharacter(QChar c) { return c == u'~' || c == u'$' || c == u'^'; }
    /// The reference with the refused characters dropped and cut to its length.
    static QString cleanReference(const QString& text);

    int selected = 0;                    ///< position in the characteristic list
    std::array<bool, 3> ticked{};        ///< modifiers: envelope, MMC, projected zone
    QString reference;                   ///< datum reference letters
    bool orderSignificant = false;       ///< "Observe the order"

    /// A click in column 1 or Space there: toggles the modifier of row.
    void toggle(int row);
    /// Apply: builds m_strResult and returns it.
    QString apply();
    /// Cancel: the result is empty.
    void cancel() { m_strResult.clear(); }
};

}  // namespace zarp::mask
