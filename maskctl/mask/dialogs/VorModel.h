#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace zarp::mask {

/// The logic of the preset dialog (frmVor): range, column and either a text
/// for every line or a start value and an increment. The caller reads the
/// boxes after the modal call; this holds what the form's boxes hold.
class VorModel {
public:
    // Public fields of the form.
    bool m_bOK = false;
    int16_t m_nMode = 1;        ///< 1 first tab (preset), 2 second tab (number)
    int16_t m_nBisMax = 0;      ///< set by the caller: the grid's last data line
    bool m_bAllowAdd = false;   ///< set by the caller: the grid may get more lines

    // The boxes, per tab where the form has two.
    std::array<QString, 2> txtVon;
    std::array<QString, 2> txtBis;
    QString txtVor;
    QString txtStart;
    QString txtInc;
    bool chkLeer = false;
    bool chkLeerEnabled = true;

    /// Load and tab change: the mode follows the tab shown (0 or 1).
    void tabChanged(int tab) { m_nMode = int16_t(tab + 1); }
    /// Either "Everywhere" button: lines 1 to m_nBisMax on both tabs.
    void everywhere();
    /// A "to line" box changed: with m_bAllowAdd the blank-lines box is
    /// ticked and enabled exactly when the line lies beyond m_nBisMax.
    void bisChanged(int tab, const QString& text);
    /// Keys of the start value and increment boxes: "," becomes "."; printable
    /// keys the numeric filter refuses are dropped (false). Control keys pass.
    static bool acceptValueKey(QChar& key);
    void ok() { m_bOK = true; }
    void cancel() { m_bOK = false; }
};

}  // namespace zarp::mask
