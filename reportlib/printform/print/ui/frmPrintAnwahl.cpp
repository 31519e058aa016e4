/*
 * Lets the user pick a printer by name and stores the choice in the shared print outputs. The
 * constructor builds the controls, hands the printer names and the current printer to the model,
 * and copies the resulting list and index into the combo box. On OK the box's text goes back to
 * the model, whose answer, if there is one, becomes the current printer.
 */
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "common/ui/FormSprache.h"
#include "reportlib/printform/print/ui/FormTags.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarp::printform {

namespace {

constexpr int kTextPdfFile = 2401;

using forms::tagged;

}  // namespace

// The name comes from the text resources, so compare against this function and not against a
// literal.
QString frmPrintAnwahl::pdfFilePrinter() { return platform::ResourceModule::ResText(kTextPdfFile); }

QStringList frmPrintAnwahl::installedPrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Appended last, so the list has at least this one entry even on a system without printers.
    names.append(pdfFilePrinter());
    return names;
}

frmPrintAnwahl::frmPrintAnwahl(platform::Prompter& prompter, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    tagged(this, 1190);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = tagged(new QLabel, 1191);
    m_box = new QComboBox;
    // The text can be typed freely and need not match a list entry, which is why OK reads the text
    // and not the index.
    m_box->setEditable(true);
    m_box->setMinimumWidth(200);
    label->setBuddy(m_box);
    row->addWidget(label);
    row->addWidget(m_box, 1);
    top->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* ok = tagged(new QPushButton, 1002);
    auto* cancel = tagged(new QPushButton, 1017);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    // Runs after the label and buttons have their tags, as they are created without any text.
    common::ResourceModule::FormSprache(this);
    connect(ok, &QPushButton::clicked, this, &frmPrintAnwahl::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Both inputs have to be set before FillPrinterList(), and the list and index are read only
    // after it.
    m_model.installed = installedPrinters();
    m_model.current = currentPrinterName();
    const auto message = m_model.FillPrinterList();
    m_box->addItems(m_model.cboPrinters);
    m_box->setCurrentIndex(m_model.cboIndex);
    // Shown while the dialog is still being constructed, but after the box has been filled.
    if (message)
        prompter.message(platform::ResourceModule::ResText(*message), platform::ResourceModule::ResText(2013), platform::Prompter::Buttons::OkOnly,
                         platform::Prompter::Icon::Warning);
}

void frmPrintAnwahl::cmdOK_Click()
{
    m_model.cboText = m_box->currentText();
    // Without a result the current printer stays as it was, and the dialog still closes as
    // accepted.
    if (const auto chosen = m_model.cmdOK_Click())
        printOutputs().currentPrinter = *chosen;
    accept();
}

}  // namespace zarp::printform
