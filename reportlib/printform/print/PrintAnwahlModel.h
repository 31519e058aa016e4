#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zarp::printform {

/// The printer choice frmPrintAnwahl without its window: the installed
/// printers' device names in the system's order and the current printer.
class PrintAnwahlModel {
public:
    /// Installed printers (device names, in the collection's order).
    QStringList installed;
    /// Device name of the current printer.
    QString current;

    QStringList cboPrinters;
    int cboIndex = -1;
    QString cboText;

    /// Fills the box; message 2012 when no entry is the current printer.
    std::optional<int> FillPrinterList();
    /// OK: the installed printer whose name equals the box's text exactly,
    /// or nothing (the current printer stays).
    std::optional<QString> cmdOK_Click() const;
};

}  // namespace zarp::printform
