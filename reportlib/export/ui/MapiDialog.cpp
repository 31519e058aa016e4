/*
 * Builds the combined import, export and mail window from the controls of a frmMapi model. The
 * constructor lays out two framed sections and registers the widgets under the names of their
 * model controls, then fills them with refresh(). User actions travel the other way: a click, a
 * choice or a typed path calls a handler of the model, which holds the state and the result.
 * install() hooks the window into frmMapi as its presenter, so the model itself needs no knowledge
 * of widgets.
 */
#include "reportlib/export/ui/MapiDialog.h"

#include "reportlib/export/frmMapi.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarp::exports {

MapiDialog::MapiDialog(frmMapi& model, QWidget* parent)
    : ModelDialog(model, parent)
{
    setObjectName(QStringLiteral("frmMapi"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    QGridLayout* grid = nullptr;
    QWidget* frame = nullptr;
    int row = 0;
    // Starts a new frame and points grid, frame and row at it. The helpers below write to
    // whichever section was opened last, so a section must come before its first option, label or
    // box.
    const auto section = [&](MapiControl& c, const char* name) {
        auto* g = boldFrame(this, c, name);
        top->addWidget(g);
        grid = new QGridLayout(g);
        frame = g;
        row = 0;
    };
    const auto option = [&](MapiControl& c, const char* name, int16_t n) {
        grid->addWidget(optionButton(frame, c, name, [this, n] { m_model.optionClick(n); }), row++, 0, 1, 3);
    };
    // Leaves row as it is, so that the box or list that follows lands beside the label.
    const auto label = [&](MapiControl& c, const char* name) {
        auto* l = new QLabel(frame);
        m_controls.add(l, c, name);
        grid->addWidget(l, row, 0);
    };
    // A span of 2 fills the line and moves on; a span of 1 leaves column 2 free for button(),
    // which then advances the row. In the import frame bfrimport takes row 0, and lblDatei1,
    // Dateipfad and cmdDatei1 share row 1.
    const auto box = [&](MapiControl& c, const char* name, int span) {
        auto* e = textBox(frame, c, name);
        grid->addWidget(e, row, 1, 1, span);
        if (span == 2)
            ++row;
        return e;
    };
    const auto button = [&](MapiControl& c, const char* name, int16_t n) {
        grid->addWidget(pushButton(frame, c, name, [this, n] { m_model.cmdDatei_Click(n); }), row++, 2);
    };
    const auto list = [&](MapiControl& c, const char* name, bool editable, std::function<void()> click) {
        // A choice also becomes the list's text, which the model reads.
        grid->addWidget(listBox(frame, c, name, editable,
                                [&c, click = std::move(click)] {
                                    // The text is set before click() runs, so the handler already
                                    // sees the new choice.
                                    c.text = c.items.value(c.index);
                                    click();
                                }),
                        row++, 1, 1, 2);
    };

    section(m_model.FrameImport, "FrameImport");
    option(m_model.bfrimport, "bfrimport", 1);
    label(m_model.lblDatei1, "lblDatei1");
    box(m_model.Dateipfad, "Dateipfad", 1);
    button(m_model.cmdDatei1, "cmdDatei1", 1);
    option(m_model.optTeilImport, "optTeilImport", 2);
    label(m_model.lblDatei2, "lblDatei2");
    box(m_model.DateiPfadTeilImport, "DateiPfadTeilImport", 1);
    button(m_model.cmdDatei2, "cmdDatei2", 2);
    label(m_model.lblTeilImport, "lblTeilImport");
    // Both part report lists share one handler, which tells them apart by the control passed in.
    list(m_model.ComboTeilberichtImport, "ComboTeilberichtImport", false,
         [this] { m_model.ComboTeilbericht_Click(m_model.ComboTeilberichtImport); });

    section(m_model.FrameExport, "FrameExport");
    option(m_model.optionbuttonsenden, "optionbuttonsenden", 3);
    label(m_model.lblName, "lblName");
    box(m_model.txtempfname, "txtempfname", 2);
    label(m_model.lblAdresse, "lblAdresse");
    box(m_model.txtadresse, "txtadresse", 2);
    label(m_model.lblBetreff, "lblBetreff");
    box(m_model.txtbetreff, "txtbetreff", 2);
    label(m_model.lblNote, "lblNote");
    box(m_model.txtnote, "txtnote", 2);
    label(m_model.lblDateiname, "lblDateiname");
    box(m_model.txtDateiname, "txtDateiname", 2);
    label(m_model.lblAnhang, "lblAnhang");
    list(m_model.AnhangCombobox, "AnhangCombobox", true, [] {});
    option(m_model.OptHtmlExport, "OptHtmlExport", 4);
    label(m_model.lblDatei3, "lblDatei3");
    auto* html = box(m_model.txtDateiPfad, "txtDateiPfad", 1);
    connect(html, &QLineEdit::textEdited, this, [this] { m_htmlTyped = true; });
    // Leaving the box without having typed must not run the handler, nor must a refresh. The flag
    // is cleared first, so one edit is handled once.
    connect(html, &QLineEdit::editingFinished, this, [this] {
        if (m_htmlTyped && !m_refreshing) {
            m_htmlTyped = false;
            act([this] { m_model.txtDateiPfad_LostFocus(); });
        }
    });
    button(m_model.cmdDatei3, "cmdDatei3", 3);
    label(m_model.lblTeilbericht, "lblTeilbericht");
    list(m_model.ComboTeilbericht, "ComboTeilbericht", false, [this] { m_model.ComboTeilbericht_Click(m_model.ComboTeilbericht); });

    auto* ok = new QPushButton(this);
    m_controls.add(ok, m_model.cmdOK, "cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A path still pending here has not been through editingFinished, for instance when the
        // button is clicked from code and the focus stays in the box. The model must take it
        // before cmdOK_Click() evaluates the fields.
        if (m_htmlTyped) {
            m_htmlTyped = false;
            m_model.txtDateiPfad_LostFocus();
        }
        act([this] { m_model.cmdOK_Click(); });
    });
    auto* cancel = new QPushButton(this);
    m_controls.add(cancel, m_model.cmdCancel, "cmdCancel");
    // Otherwise Cancel would take over the Enter key from OK while it has the focus.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { act([this] { m_model.cmdCancel_Click(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    refresh();
}

MapiDialog::~MapiDialog() = default;

void MapiDialog::reject()
{
    act([this] { m_model.cmdCancel_Click(); });
}

void MapiDialog::install()
{
    // exec() blocks until the window closes, so the dialog can live on the stack and borrow the
    // model for just that long.
    frmMapi::setPresenter([](frmMapi& model) {
        MapiDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::exports
