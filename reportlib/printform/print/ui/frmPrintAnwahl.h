#pragma once

#include "reportlib/printform/print/PrintAnwahlModel.h"

#include <QDialog>

class QComboBox;

namespace zarp::platform {
class Prompter;
}

namespace zarp::printform {

/// The printer choice: the installed printers of the system's print support
/// (CUPS) and the "pdf-File" entry, which prints into a PDF file. OK makes
/// the chosen one the library's current printer for the running program.
class frmPrintAnwahl : public QDialog {
    Q_OBJECT
public:
    /// prompter: what a printer-list problem is shown through.
    explicit frmPrintAnwahl(platform::Prompter& prompter, QWidget* parent = nullptr);

    QComboBox* cboPrinters() const { return m_box; }
    /// The printers offered: the system's, then the PDF file entry.
    static QStringList installedPrinters();
    /// Device name of the entry that prints into a PDF file.
    static QString pdfFilePrinter();

private:
    void cmdOK_Click();

    PrintAnwahlModel m_model;
    QComboBox* m_box = nullptr;
};

}  // namespace zarp::printform
