#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::mask {

/// The logic of the sort dialog (frmSort): column, kind and direction. The
/// kind and direction clicked last are remembered in the library's state
/// (g_nSortArt, g_bSortAbsteigend), also when the dialog is cancelled.
class SortModel {
public:
    bool m_bOK = false;
    int16_t m_nMode = 1;  ///< 1 ascending, 2 descending
    int16_t m_nArt = 1;   ///< 1 alphabetical, 2 by value, 3 by date

    QStringList columns;  ///< the list (filled by the caller)
    int selected = 0;     ///< position in the list, -1 none

    /// Load: kind and direction from the remembered choice.
    void load();
    /// An option button: 1 alphabetical, 2 by value, 3 by date.
    void chooseArt(int16_t art);
    /// The "Ascending order" box.
    void setAscending(bool ascending);
    bool ascending() const { return m_nMode == 1; }
    /// Selects list entry nColNumber - 1.
    void SelectList(int16_t nColNumber) { selected = nColNumber - 1; }
    QString chosenColumn() const { return selected >= 0 && selected < columns.size() ? columns.at(selected) : QString(); }
    void ok() { m_bOK = true; }
    void cancel() { m_bOK = false; }
};

}  // namespace zarp::mask
