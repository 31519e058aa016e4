/*
 * Builds the window for the import dialog object and passes the user's actions on to it. The
 * constructor lays the controls out in one grid, ties each widget to its control in the model and
 * connects it to the matching handler; the decisions stay in the model. install() registers a
 * presenter that creates this window and runs it modally, and the caller reads the outcome from
 * the model afterwards. Closing the window is also routed through the model, so it ends with the
 * same result as Cancel.
 */
#include "reportlib/import/ui/ImportDialog.h"

#include "reportlib/foundation/ui/DialogControlView.h"
#include "reportlib/import/frmImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarp::import {

ImportDialog::ImportDialog(frmImport& model, QWidget* parent)
    : ModelDialog(model, parent)
{
    setObjectName(QStringLiteral("frmImport"));
    setModal(true);
    auto* frame = boldFrame(this, m_model.Frame, "Frame");
    auto* grid = new QGridLayout(frame);

    // Shared by the four helpers below. option, pathBox and list move on to the next row when
    // done; label does not, so the box that follows lands beside it.
    int row = 0;
    // The click handler copies this and n, because it is called long after the constructor's local
    // variables are gone.
    const auto option = [&](ImportControl& c, const char* name, int16_t n) {
        grid->addWidget(optionButton(frame, c, name, [this, n] { m_model.optionClick(n); }), row++, 0, 1, 4);
    };
    const auto label = [&](ImportControl& c, const char* name, int col) {
        auto* l = new QLabel(frame);
        m_controls.add(l, c, name);
        grid->addWidget(l, row, col);
    };
    const auto pathBox = [&](ImportControl& box, const char* boxName, ImportControl& button, const char* buttonName, int16_t n) {
        grid->addWidget(textBox(frame, box, boxName), row, 1, 1, 2);
        grid->addWidget(pushButton(frame, button, buttonName, [this, n] { m_model.cmdDatei_Click(n); }), row++, 3);
    };
    const auto list = [&](ImportControl& c, const char* name, bool editable, std::function<void()> click) {
        grid->addWidget(listBox(frame, c, name, editable, std::move(click)), row++, 1, 1, 3);
    };

    // The groups stand in the order 4, 1, 2, 3, 5. The number passed to the model identifies the
    // option, not its place in the window.
    option(m_model.optEDS, "optEDS", 4);
    label(m_model.lblDatei4, "lblDatei4", 0);
    pathBox(m_model.txtEDSPfad, "txtEDSPfad", m_model.cmdDatei4, "cmdDatei4", 4);
    label(m_model.lblEDSWeb, "lblEDSWeb", 1);
    // The label just added leaves the row where it is, and no box follows it. Without this step
    // the next option button would land in the same row.
    ++row;

    option(m_model.bfrimport, "bfrimport", 1);
    label(m_model.lblDatei1, "lblDatei1", 0);
    pathBox(m_model.DateipfadImport, "DateipfadImport", m_model.cmdDatei1, "cmdDatei1", 1);

    option(m_model.optExcelimport, "optExcelimport", 2);
    label(m_model.lblDatei2, "lblDatei2", 0);
    pathBox(m_model.txtboxExcelPfad, "txtboxExcelPfad", m_model.cmdDatei2, "cmdDatei2", 2);
    label(m_model.lblSchema, "lblSchema", 0);
    // The only list built as editable; the three part-report lists accept nothing but their
    // entries.
    list(m_model.ComboSchema, "ComboSchema", true, [this] { m_model.ComboSchema_Click(); });
    auto* typ = new QCheckBox(frame);
    m_controls.add(typ, m_model.chkTyp, "chkTyp");
    // clicked is emitted for user actions and not when code sets the box, so updating the widget
    // from the model does not call back. The new state goes into the model first, so that
    // chkTyp_Click already finds it there.
    connect(typ, &QCheckBox::clicked, this, [this](bool on) {
        m_model.chkTyp.value = on;
        act([this] { m_model.chkTyp_Click(); });
    });
    grid->addWidget(typ, row++, 1);
    label(m_model.lblBericht, "lblBericht", 0);
    // Uses the same handler as the two part-report lists further down; the argument tells the
    // model which list was used.
    list(m_model.comBericht, "comBericht", false, [this] { m_model.ComboTeilbericht_Click(m_model.comBericht); });

    option(m_model.optTeilImport, "optTeilImport", 3);
    label(m_model.lblDatei3, "lblDatei3", 0);
    pathBox(m_model.DateiPfadTeilImport, "DateiPfadTeilImport", m_model.cmdDatei3, "cmdDatei3", 3);
    label(m_model.lblTeilbericht, "lblTeilbericht", 0);
    list(m_model.ComboTeilberichtImport, "ComboTeilberichtImport", false,
         [this] { m_model.ComboTeilbericht_Click(m_model.ComboTeilberichtImport); });

    option(m_model.optQDEImport, "optQDEImport", 5);
    label(m_model.lblArtikelNr, "lblArtikelNr", 0);
    auto* artikel = new QLineEdit(frame);
    m_controls.add(artikel, m_model.txtArtikelNr, "txtArtikelNr");
    // textEdited reports typing only, not text set by code. The model therefore holds the current
    // number when Import is pressed.
    connect(artikel, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.txtArtikelNr.text = t; });
    grid->addWidget(artikel, row++, 1, 1, 3);
    label(m_model.lblTeilbericht2, "lblTeilbericht2", 0);
    list(m_model.ComboTeilberichtImport2, "ComboTeilberichtImport2", false,
         [this] { m_model.ComboTeilbericht_Click(m_model.ComboTeilberichtImport2); });

    auto* back = pushButton(this, m_model.cmdZurueck, "cmdZurueck", [this] { m_model.cmdZurueck_Click(); });
    auto* ok = new QPushButton(this);
    m_controls.add(ok, m_model.cmdOK, "cmdOK");
    // Makes Import the button that Enter presses.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { act([this] { m_model.cmdOK_Click(); }); });
    auto* cancel = pushButton(this, m_model.cmdCancel, "cmdCancel", [this] { m_model.cmdCancel_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addLayout(buttons);
    // Comes last, once every control is registered, so that the window opens with the captions,
    // values and locks the model already has.
    refresh();
}

ImportDialog::~ImportDialog() = default;

// Qt calls this for Escape and for the window's close box. The base version is not called, so the
// model first records the result of a cancel.
void ImportDialog::reject()
{
    act([this] { m_model.Form_QueryUnload(); });
}

void ImportDialog::install()
{
    // exec() returns only when the dialog has ended, so the window can live on the stack and refer
    // to the caller's model. Without an active window the parent is null and the dialog stands on
    // its own.
    frmImport::setPresenter([](frmImport& model) {
        ImportDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::import
