/*
 * Puts a modal window over a headless dialog model. The constructor creates each widget, registers
 * it in m_controls beside the model control it shows, and wires its signals to the model's click
 * handlers through act(). Only text typed into the combo box bypasses act() and goes straight into
 * the model. Cancelling by Escape or the close box also ends in a model handler, and the model
 * passed in holds the outcome. It is held by reference, so it must outlive the window.
 */
#include "reportlib/formats/iqs/ui/IqsDialog.h"

#include "reportlib/foundation/ui/DialogControlView.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarp::iqs {

IqsDialog::IqsDialog(frmIQS_ImportExport& model, QWidget* parent)
    : ModelDialog(model, parent)
{
    setObjectName(QStringLiteral("frmIQS_ImportExport"));
    setModal(true);
    auto* grid = new QGridLayout;
    int row = 0;
    auto option = [&](foundation::DialogControl& c, const char* name, std::function<void()> click) {
        auto* r = new QRadioButton(this);
        r->setAutoExclusive(false);  // the model keeps one of them selected
        m_controls.add(r, c, name);
        // Captures click by value, because the slot runs long after this lambda's parameters are
        // gone.
        connect(r, &QRadioButton::clicked, this, [this, click] { act(click); });
        grid->addWidget(r, row++, 0, 1, 3);
    };
    auto pathRow = [&](foundation::DialogControl& label, const char* labelName, foundation::DialogControl& box, const char* boxName,
                       foundation::DialogControl& button, const char* buttonName, std::function<void()> click) {
        grid->addWidget(m_controls.add(new QLabel(this), label, labelName), row, 0);
        // Only the browse button sets a path: the box shows it.
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        grid->addWidget(m_controls.add(e, box, boxName), row, 1);
        auto* b = new QPushButton(this);
        // Push buttons in a QDialog are auto-default, so with focus this one would take Enter away
        // from OK.
        b->setAutoDefault(false);
        m_controls.add(b, button, buttonName);
        connect(b, &QPushButton::clicked, this, [this, click] { act(click); });
        // The row advances only with the last of the three cells, which keeps label, box and
        // button on one line.
        grid->addWidget(b, row++, 2);
    };

    option(m_model.optImport, "optImport", [this] { m_model.optImport_Click(); });
    pathRow(m_model.Label3, "Label3", m_model.txtDateiPfadImport, "txtDateiPfadImport", m_model.cmdImportDurchsuch, "cmdImportDurchsuch",
            [this] { m_model.cmdImportDurchsuch_Click(); });
    grid->addWidget(m_controls.add(new QLabel(this), m_model.Label4, "Label4"), row, 0);
    auto* combo = new QComboBox(this);
    combo->setEditable(true);
    m_controls.add(combo, m_model.ComboTeilberichtImport, "ComboTeilberichtImport");
    // Only an entry chosen from the list counts; typed text changes nothing.
    connect(combo, &QComboBox::activated, this, [this](int i) {
        // i is the position in the list, not the number of a part report; the model's handler
        // translates it.
        if (!m_refreshing)
            act([this, i] { m_model.ComboTeilberichtImport_Click(i); });
    });
    // Choosing an entry can change the edit text as well, so this slot is not limited to typing.
    // It runs no handler, which leaves the chosen part report as it was.
    connect(combo, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!m_refreshing)
            m_model.ComboTeilberichtImport.text = t;
    });
    grid->addWidget(combo, row++, 1, 1, 2);
    option(m_model.optExport, "optExport", [this] { m_model.optExport_Click(); });
    pathRow(m_model.Label1, "Label1", m_model.txtDateiPfadExport, "txtDateiPfadExport", m_model.cmdExportDurchsuch, "cmdExportDurchsuch",
            [this] { m_model.cmdExportDurchsuch_Click(); });

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Frame1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* ok = new QPushButton(this);
    m_controls.add(ok, m_model.cmdOK, "cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { act([this] { m_model.cmdOK_Click(); }); });
    auto* cancel = new QPushButton(this);
    m_controls.add(cancel, m_model.cmdCancel, "cmdCancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { act([this] { m_model.cmdCancel_Click(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(line);
    top->addLayout(buttons);
    setMinimumWidth(360);
    // Comes last, since the controls have to be registered before the model's state can be shown
    // in them.
    refresh();
}

IqsDialog::~IqsDialog() = default;

// QDialog::reject() is not called here; the model's handler decides the result and the hiding.
void IqsDialog::reject()
{
    act([this] { m_model.Form_QueryUnload(); });
}

void IqsDialog::install()
{
    // exec() blocks until the window ends, so the dialog can live on the stack and the model
    // reference stays valid throughout. With no active window the parent is null.
    frmIQS_ImportExport::setShower([](frmIQS_ImportExport& model) {
        IqsDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::iqs
