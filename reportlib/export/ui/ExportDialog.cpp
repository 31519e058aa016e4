/*
 * Builds the window for a headless export dialog and passes clicks and typed text to the model's
 * handlers, which make the decisions. The constructor binds each widget to a model control and
 * finishes with a refresh that brings the model's state to the screen. Typed paths need extra
 * care: a flag records that the user edited a box, and the matching LostFocus handler must run
 * once before OK is handled. The outcome is left in the model, not in the value exec() returns.
 * Calling install() connects this window and a simple address list to the model's static hooks.
 */
#include "reportlib/export/ui/ExportDialog.h"

#include "platform/text/ResourceModule.h"
#include "reportlib/export/frmExport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarp::exports {

ExportDialog::ExportDialog(frmExport& model, QWidget* parent)
    : ModelDialog(model, parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setModal(true);
    auto* frame = boldFrame(this, m_model.Framesenden, "Framesenden");
    auto* grid = new QGridLayout(frame);

    // Shared by the helpers below. Option, button and list move on to the next row; label and box
    // do not, so the order of the calls forms the grid.
    int row = 0;
    const auto option = [&](ExportControl& c, const char* name, int16_t n) {
        grid->addWidget(optionButton(frame, c, name, [this, n] { m_model.optionClick(n); }), row++, 0, 1, 4);
    };
    const auto label = [&](ExportControl& c, const char* name) {
        auto* l = new QLabel(frame);
        m_controls.add(l, c, name);
        grid->addWidget(l, row, 0);
    };
    // A span of 2 leaves the last column free for a button. A span of 3 fills the row, and the
    // caller then has to advance the row itself.
    const auto box = [&](ExportControl& c, const char* name, int span) {
        auto* e = textBox(frame, c, name);
        grid->addWidget(e, row, 1, 1, span);
        return e;
    };
    const auto button = [&](ExportControl& c, const char* name, std::function<void()> click) {
        grid->addWidget(pushButton(frame, c, name, std::move(click)), row++, 3);
    };
    const auto list = [&](ExportControl& c, const char* name, std::function<void()> click) {
        grid->addWidget(listBox(frame, c, name, false, std::move(click)), row++, 1, 1, 2);
    };

    // The numbers are the model's option codes, not positions: on the screen they come in the
    // order 1, 4, 2, 3.
    option(m_model.optionbuttonsenden, "optionbuttonsenden", 1);
    label(m_model.lblAdresse, "lblAdresse");
    box(m_model.txtadresse, "txtadresse", 2);
    button(m_model.cmdAddressDurchsuchen, "cmdAddressDurchsuchen", [this] { m_model.cmdAddressDurchsuchen_Click(); });
    label(m_model.lblBetreff, "lblBetreff");
    box(m_model.txtbetreff, "txtbetreff", 3);
    ++row;
    label(m_model.lblNote, "lblNote");
    m_note = new QPlainTextEdit(frame);
    m_note->setObjectName(QStringLiteral("txtnote"));
    // Tab moves on to the next control, as in the one-line boxes, and does not put a tab into the
    // text.
    m_note->setTabChangesFocus(true);
    // Filling the box from the model also emits textChanged; the guard keeps that text from being
    // written back during a refresh.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model.txtnote.text = m_note->toPlainText();
    });
    grid->addWidget(m_note, row++, 1, 1, 3);
    label(m_model.AnhangDateiname, "AnhangDateiname");
    box(m_model.txtDateiname, "txtDateiname", 3);
    ++row;
    label(m_model.AnhangDateiLabel, "AnhangDateiLabel");
    list(m_model.AnhangCombobox, "AnhangCombobox", [this] { m_model.AnhangCombobox_Click(); });

    option(m_model.optdateiexport, "optdateiexport", 4);
    label(m_model.Label4, "Label4");
    auto* exportPfad = box(m_model.txtExportPfad, "txtExportPfad", 2);
    // The signal textEdited comes from the user's typing only, not from setText, so a path filled
    // in by the model does not count as typed.
    connect(exportPfad, &QLineEdit::textEdited, this, [this] { m_fileTyped = true; });
    // Qt emits editingFinished on Return as well as on loss of focus. The flag is cleared before
    // the handler runs, so one edit is handled once even if the signal comes again meanwhile.
    connect(exportPfad, &QLineEdit::editingFinished, this, [this] {
        if (m_fileTyped && !m_refreshing) {
            m_fileTyped = false;
            act([this] { m_model.txtExportPfad_LostFocus(); });
        }
    });
    button(m_model.CmdDateiExport, "CmdDateiExport", [this] { m_model.CmdDateiExport_Click(); });

    option(m_model.OptHtmlExport, "OptHtmlExport", 2);
    label(m_model.Label1, "Label1");
    auto* htmlPfad = box(m_model.txtDateiPfad, "txtDateiPfad", 2);
    // The part report box follows the same pattern with its own flag, so leaving one box never
    // handles the other.
    connect(htmlPfad, &QLineEdit::textEdited, this, [this] { m_htmlTyped = true; });
    connect(htmlPfad, &QLineEdit::editingFinished, this, [this] {
        if (m_htmlTyped && !m_refreshing) {
            m_htmlTyped = false;
            act([this] { m_model.txtDateiPfad_LostFocus(); });
        }
    });
    button(m_model.CmdExport, "CmdExport", [this] { m_model.CmdExport_Click(); });
    label(m_model.Label2, "Label2");
    list(m_model.ComboTeilbericht, "ComboTeilbericht", [this] { m_model.ComboTeilbericht_Click(); });

    option(m_model.optEDS, "optEDS", 3);
    auto* http = new QLabel(frame);
    m_controls.add(http, m_model.lblHTTP, "lblHTTP");
    http->setFont(frame->font());
    grid->addWidget(http, row++, 1, 1, 3);
    label(m_model.Label3, "Label3");
    box(m_model.txtEDSPfad, "txtEDSPfad", 2);
    button(m_model.cmdEDS, "cmdEDS", [this] { m_model.cmdEDS_Click(); });

    auto* back = pushButton(this, m_model.cmdZurueck, "cmdZurueck", [this] { m_model.cmdZurueck_Click(); });
    // Wired by hand because a typed box has to be left before the click reaches the model;
    // otherwise cmdOK_Click could see a path that its LostFocus handler has not completed.
    auto* ok = new QPushButton(this);
    m_controls.add(ok, m_model.cmdOK, "cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        leaveTypedBoxes();
        act([this] { m_model.cmdOK_Click(); });
    });
    auto* cancel = pushButton(this, m_model.cmdCancel, "cmdCancel", [this] { m_model.cmdCancel_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addLayout(buttons);
    // Has to come last: by now the controls are bound and m_note exists, which showMore uses
    // without a check.
    refresh();
}

ExportDialog::~ExportDialog() = default;

// The text is set only when it differs, since setPlainText would move the cursor to the start and
// drop the undo history while the user types.
void ExportDialog::showMore()
{
    // The note is a plain-text box, which the shared binder does not know.
    if (m_note->toPlainText() != m_model.txtnote.text)
        m_note->setPlainText(m_model.txtnote.text);
    m_note->setEnabled(m_model.txtnote.enabled);
    m_note->setVisible(m_model.txtnote.visible);
}

// Does nothing for a box whose editingFinished has already been handled, because that cleared its
// flag. The handlers are called without act, as the OK click follows at once.
void ExportDialog::leaveTypedBoxes()
{
    if (m_fileTyped) {
        m_fileTyped = false;
        m_model.txtExportPfad_LostFocus();
    }
    if (m_htmlTyped) {
        m_htmlTyped = false;
        m_model.txtDateiPfad_LostFocus();
    }
}

// Replaces QDialog's own reject, so Escape goes through the model's cancel handler and leaves the
// same result as the Cancel button.
void ExportDialog::reject()
{
    act([this] { m_model.cmdCancel_Click(); });
}

// A model that is already hidden has its result. Without the check, Form_QueryUnload would
// overwrite it with 0 and turn a confirmed export into a step back.
void ExportDialog::closeEvent(QCloseEvent* event)
{
    // Not QDialog's own close handling: it would reject, which is Cancel here.
    if (!m_model.hidden)
        m_model.Form_QueryUnload();
    event->accept();
    done(0);
}

void ExportDialog::install()
{
    // The dialog lives on the stack and exec() blocks until it closes, so the model need only
    // outlive this call. The return value is dropped because the model holds the result.
    frmExport::setPresenter([](frmExport& model) {
        ExportDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
    frmExport::setAddressPicker([](const QStringList& known) {
        // The export dialog is the active modal widget at this point, so the list opens on top of
        // it.
        QDialog d(QApplication::activeModalWidget());
        d.setObjectName(QStringLiteral("MailAdressen"));
        // The text may carry a menu-style mnemonic mark, which a window title would show as a
        // plain character.
        d.setWindowTitle(platform::ResourceModule::ResText(2119).remove(u'&'));
        auto* l = new QListWidget(&d);
        l->setObjectName(QStringLiteral("lstAdressen"));
        // Each click switches one address on or off, so several can be chosen without holding a
        // key.
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        l->addItems(known);
        auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        auto* v = new QVBoxLayout(&d);
        v->addWidget(l);
        v->addWidget(bb);
        // Stays empty when the list is cancelled, so cancelling and choosing nothing look the same
        // to the caller.
        QStringList chosen;
        if (d.exec() != QDialog::Accepted)
            return chosen;
        // In the order the list shows them.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected())
                chosen << l->item(i)->text();
        return chosen;
    });
}

}  // namespace zarp::exports
