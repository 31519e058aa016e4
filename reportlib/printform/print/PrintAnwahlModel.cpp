/*
 * Preselects the current printer among the installed ones and later turns the box's text back into
 * an installed name; empty names are passed over in both directions.
 */
#include "reportlib/printform/print/PrintAnwahlModel.h"

namespace zarp::printform {

std::optional<int> PrintAnwahlModel::FillPrinterList()
{
    constexpr int kTextInvalidPrinter = 2012;
    cboPrinters.clear();
    cboIndex = -1;
    int remembered = -1;
    for (const QString& name : std::as_const(installed)) {
        if (name.isEmpty())
            continue;
        cboPrinters.append(name);
        // The index counts entries of the box, not of installed: for "", "A", "B" with current "B"
        // it is 1.
        if (name == current && remembered < 0)
            remembered = int(cboPrinters.size()) - 1;
    }
    if (remembered < 0)
        return kTextInvalidPrinter;
    cboIndex = remembered;
    cboText = cboPrinters.at(remembered);
    return std::nullopt;
}

std::optional<QString> PrintAnwahlModel::cmdOK_Click() const
{
    for (const QString& name : installed)
        if (!name.isEmpty() && name == cboText)
            return name;
    return std::nullopt;
}

}  // namespace zarp::printform
