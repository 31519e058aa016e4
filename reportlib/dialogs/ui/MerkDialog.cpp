/*
 * Builds the exchange window over a frmMerk model and turns user input into calls on that model.
 * The constructor pairs each input widget with a control of the model through m_controls, and
 * clicks travel through act() to the matching _Click method. Typed text and check marks are
 * written straight into the model instead. m_refreshing keeps changes made by a refresh from being
 * taken for user input, and Escape and the close box are routed to two different model methods.
 */
#include "reportlib/dialogs/ui/MerkDialog.h"

#include "platform/text/ResourceModule.h"
#include "reportlib/dialogs/frmMerk.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarp::dialogs {

using platform::ResourceModule::ResText;

MerkDialog::MerkDialog(frmMerk& model, QWidget* parent)
    : ModelDialog(model, parent)
{
    setObjectName(QStringLiteral("frmMerk"));
    setModal(true);
    using Control = foundation::DialogControl;
    // Registers a button with its model control and wires its click in one step. The connected
    // lambda copies click, since the helper's own parameters are gone by the time the user presses
    // anything. Returning b with its own type lets callers go on with calls such as setText on the
    // tool button.
    auto button = [&](auto* b, Control& c, const char* name, std::function<void()> click) {
        m_controls.add(b, c, name);
        connect(b, &QAbstractButton::clicked, this, [this, click] { act(click); });
        return b;
    };
    // Uses textEdited, which Qt emits for user edits but not for setText(), so writing model text
    // into the field does not come back here. The lambda holds a reference to the model's control,
    // so the model must outlive the window.
    auto textBox = [&](Control& c, const char* name) {
        auto* e = new QLineEdit(this);
        m_controls.add(e, c, name);
        connect(e, &QLineEdit::textEdited, this, [&c](const QString& t) { c.text = t; });
        return e;
    };

    // The test plan: number and name in blue bold type, as the host's catalog shows them.
    auto* data = new QGroupBox(this);
    m_controls.add(data, m_model.fraHxData, "fraHxData");
    auto* dataGrid = new QGridLayout(data);
    auto* artNr = textBox(m_model.txtArtNr, "txtArtNr");
    auto* artBez = textBox(m_model.txtArtBez, "txtArtBez");
    for (QLineEdit* e : {artNr, artBez}) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 255));
        e->setPalette(p);
    }
    auto* katalog = button(new QToolButton(this), m_model.cmdKatalog, "cmdKatalog", [this] { m_model.cmdKatalog_Click(); });
    katalog->setText(QStringLiteral("..."));
    dataGrid->addWidget(m_controls.add(new QLabel(this), m_model.lblText1, "lblText1"), 0, 0);
    dataGrid->addWidget(artNr, 0, 1);
    dataGrid->addWidget(katalog, 0, 2);
    dataGrid->addWidget(m_controls.add(new QLabel(this), m_model.lblText2, "lblText2"), 1, 0);
    dataGrid->addWidget(artBez, 1, 1, 1, 2);
    dataGrid->addWidget(m_controls.add(new QLabel(this), m_model.Label1, "Label1"), 2, 0);
    dataGrid->addWidget(textBox(m_model.txtVersion, "txtVersion"), 2, 1, 1, 2);
    dataGrid->addWidget(m_controls.add(new QLabel(this), m_model.lblHerkunft, "lblHerkunft"), 3, 0);
    auto* herkunft = new QComboBox(this);
    m_controls.add(herkunft, m_model.comHerkunft, "comHerkunft");
    // The index goes to the model unchanged, counted from 0. It is copied into the inner lambda
    // along with this.
    connect(herkunft, &QComboBox::activated, this, [this](int i) {
        if (!m_refreshing)
            act([this, i] { m_model.comHerkunft_Click(i); });
    });
    dataGrid->addWidget(herkunft, 3, 1, 1, 2);

    auto* modul = new QGroupBox(this);
    m_controls.add(modul, m_model.frmModul, "frmModul");
    auto* modulBox = new QVBoxLayout(modul);
    static const char* const kModulNames[6] = {"optModul0", "optModul1", "optModul2", "optModul3", "optModul4", "optModul5"};
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(modul);
        r->setAutoExclusive(false);  // the dialog keeps one selected
        // The loop index is both the position in optModul and the argument of the click: the
        // button named optModul3 calls optModul_Click(3).
        button(r, m_model.optModul[size_t(i)], kModulNames[i], [this, i] { m_model.optModul_Click(i); });
        modulBox->addWidget(r);
    }
    // findChild searches by object name and returns null when nothing matches, so this text has to
    // stay equal to entry 3 of kModulNames.
    modul->findChild<QRadioButton*>(QStringLiteral("optModul3"))->setToolTip(ResText(1131));

    auto* woher = new QGroupBox(this);
    m_controls.add(woher, m_model.frmWoher, "frmWoher");
    woher->setToolTip(ResText(1132));
    auto* woherBox = new QVBoxLayout(woher);
    auto* von = new QRadioButton(woher);
    auto* nach = new QRadioButton(woher);
    // As with the module options, Qt must not switch the partner off by itself; which direction is
    // selected is left to the model.
    for (QRadioButton* r : {von, nach})
        r->setAutoExclusive(false);
    woherBox->addWidget(button(von, m_model.optVonCaq, "optVonCaq", [this] { m_model.optVonCaq_Click(); }));
    woherBox->addWidget(button(nach, m_model.optNachCaq, "optNachCaq", [this] { m_model.optNachCaq_Click(); }));
    auto* tbRow = new QHBoxLayout;
    tbRow->addWidget(m_controls.add(new QLabel(woher), m_model.lblTb, "lblTb"));
    auto* bericht = new QComboBox(woher);
    bericht->setEditable(true);
    // Without this, pressing Return in the editable box would add the typed text to the list as a
    // new entry.
    bericht->setInsertPolicy(QComboBox::NoInsert);
    m_controls.add(bericht, m_model.comBericht, "comBericht");
    // Picking a list entry runs through act() like a click. The text is read at once and stored in
    // the lambda, so the action does not depend on the list still holding row i.
    connect(bericht, &QComboBox::activated, this, [this, bericht](int i) {
        if (!m_refreshing)
            act([this, text = bericht->itemText(i)] { m_model.setTeilberichtText(text); });
    });
    // Unlike textEdited, this signal also fires when the program changes the text, so the
    // m_refreshing guard is what keeps a refresh from writing back into the model. Typing bypasses
    // act().
    connect(bericht, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!m_refreshing)
            m_model.setTeilberichtText(t);
    });
    tbRow->addWidget(bericht, 1);
    woherBox->addLayout(tbRow);
    // The box's new state goes directly into the control's value, with no click method on the
    // model. refresh() then has to be called by hand, because act() is not involved.
    auto check = [&](Control& c, const char* name, int tip) {
        auto* b = new QCheckBox(woher);
        b->setToolTip(ResText(tip));
        m_controls.add(b, c, name);
        connect(b, &QCheckBox::clicked, this, [this, &c](bool on) {
            c.value = on;
            refresh();
        });
        woherBox->addWidget(b);
    };
    check(m_model.chkPPNeu, "chkPPNeu", 1126);
    check(m_model.chkOver, "chkOver", 1125);
    check(m_model.chkNew, "chkNew", 1127);

    auto* herkunftButton = button(new QPushButton(this), m_model.btnHerkunft, "btnHerkunft", [this] { m_model.btnHerkunft_Click(); });
    herkunftButton->setToolTip(ResText(1130));
    // Auto-default is turned off here and on Back and Cancel, so that Return keeps meaning OK even
    // when one of them has the focus.
    herkunftButton->setAutoDefault(false);
    auto* back = button(new QPushButton(this), m_model.cmdZurueck, "cmdZurueck", [this] { m_model.cmdZurueck_Click(); });
    back->setAutoDefault(false);
    auto* ok = button(new QPushButton(this), m_model.btnOK, "btnOK", [this] { m_model.btnOK_Click(); });
    ok->setDefault(true);
    auto* cancel = button(new QPushButton(this), m_model.btnCancel, "btnCancel", [this] { m_model.btnCancel_Click(); });
    cancel->setAutoDefault(false);

    auto* middle = new QHBoxLayout;
    middle->addWidget(modul);
    middle->addWidget(woher, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(herkunftButton);
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(data);
    top->addLayout(middle);
    top->addLayout(buttons);
    setMinimumWidth(520);
    // Comes last because every control must be registered with m_controls before the first
    // refresh.
    refresh();
}

MerkDialog::~MerkDialog() = default;

// Sends Escape down the same path as the Cancel button. QDialog::reject() is not called here, so
// the model's Cancel handling is not bypassed.
void MerkDialog::reject()
{
    act([this] { m_model.btnCancel_Click(); });
}

// Leaves out QDialog::closeEvent, which would call reject() and so run btnCancel_Click() for the
// close box too. The model gets Form_QueryUnload() instead and can tell the two apart.
void MerkDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    act([this] { m_model.Form_QueryUnload(); });
}

void MerkDialog::install()
{
    frmMerk::setShower([](frmMerk& model) {
        MerkDialog dialog(model, QApplication::activeWindow());
        // Centred on the screen, as the dialog has always opened.
        dialog.adjustSize();
        // adjustSize() has to come first, since the offset is taken from the dialog's own
        // rectangle. For an available area of 1920 by 1040 at the origin and a dialog of 600 by
        // 400, the centres are (959, 519) and (299, 199), which puts the corner at (660, 320).
        if (const QScreen* screen = QApplication::primaryScreen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
