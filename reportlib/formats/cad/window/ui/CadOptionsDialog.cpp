/*
 * Puts the CAD options on screen as a view over a frmCADSkalierung model. What the user enters
 * goes from the widgets into the model's fields and click handlers; the model's changed signal
 * brings the result back through showState, and its hidden signal ends the modal loop. The two
 * scale boxes take a detour, because eventFilter offers typed characters to the model before the
 * box gets them. install registers the function through which the model opens this dialog.
 */
#include "reportlib/formats/cad/window/ui/CadOptionsDialog.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zarp::cadimport {

using platform::ResourceModule::ResText;
namespace Twips = platform::Twips;

namespace {
QLabel* label(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The caption stands left of the box.
QCheckBox* switchBox(int text, QWidget* parent, const char* name)
{
    auto* b = new QCheckBox(ResText(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Mirroring the layout is what moves the indicator to the right end of its text.
    b->setLayoutDirection(Qt::RightToLeft);
    return b;
}
}  // namespace

// The model is kept by reference and must outlive the dialog. The widgets are children of the
// dialog, so Qt deletes them with it.
CadOptionsDialog::CadOptionsDialog(frmCADSkalierung& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model),
      m_folder(new QLineEdit(this)), m_ini(new QLineEdit(this)), m_igs(new QLineEdit(this)), m_dxf(new QLineEdit(this)),
      m_browseFolder(new QPushButton(QStringLiteral("..."), this)), m_browseIni(new QPushButton(QStringLiteral("..."), this)),
      m_allTexts(switchBox(2362, this, "chkAlleTexte")), m_blockRef(switchBox(2404, this, "chkBlockRef")),
      m_blockAllTexts(switchBox(2439, this, "chkBlockAlleTexte")), m_version(label(QString(), this, "lblVersion")),
      m_ok(new QPushButton(ResText(1048), this)), m_cancel(new QPushButton(ResText(1017), this))
{
    setObjectName(QStringLiteral("frmCADSkalierung"));
    setWindowTitle(ResText(2364));
    setModal(true);
    m_folder->setObjectName(QStringLiteral("Text2"));
    m_ini->setObjectName(QStringLiteral("Text1"));
    m_igs->setObjectName(QStringLiteral("txtSkalierungsfaktorIGS"));
    m_dxf->setObjectName(QStringLiteral("txtSkalierungsfaktorDXF"));
    m_browseFolder->setObjectName(QStringLiteral("Command2"));
    m_browseIni->setObjectName(QStringLiteral("Command1"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    QFont bold = m_version->font();
    bold.setBold(true);
    m_version->setFont(bold);

    // Typed keys go through the model's filter; a pasted text must still
    // be a factor of digits and one point.
    const QRegularExpression factor(QStringLiteral("[0-9]*\\.?[0-9]*"));
    for (QLineEdit* box : {m_igs, m_dxf}) {
        box->setAlignment(Qt::AlignCenter);
        // The validator matches the whole text: "12.5", ".5" and an empty box pass, while "1,5",
        // "1.2.3" or "2 cm" are refused.
        box->setValidator(new QRegularExpressionValidator(factor, box));
        box->installEventFilter(this);
    }

    auto* grid = new QGridLayout;
    auto* folderLabel = label(ResText(2359), this, "Label8");
    folderLabel->setWordWrap(true);
    // The upper two captions span columns 0 and 1, which the scale rows below split into caption
    // and file type.
    grid->addWidget(folderLabel, 0, 0, 1, 2);
    grid->addWidget(m_folder, 0, 2);
    grid->addWidget(m_browseFolder, 0, 3);
    grid->addWidget(label(ResText(2360), this, "Label6"), 1, 0, 1, 2);
    grid->addWidget(m_ini, 1, 2);
    grid->addWidget(m_browseIni, 1, 3);
    grid->addWidget(label(ResText(2361), this, "Label1"), 2, 0);
    grid->addWidget(label(QStringLiteral("IGS"), this, "Label5"), 2, 1);
    grid->addWidget(m_igs, 2, 2);
    grid->addWidget(label(QStringLiteral("cm"), this, "Label2"), 2, 3);
    grid->addWidget(label(ResText(2361), this, "Label7"), 3, 0);
    grid->addWidget(label(QStringLiteral("DXF"), this, "Label4"), 3, 1);
    grid->addWidget(m_dxf, 3, 2);
    grid->addWidget(label(QStringLiteral("cm"), this, "Label3"), 3, 3);
    grid->setColumnStretch(2, 1);

    auto* switches = new QVBoxLayout;
    for (QCheckBox* b : {m_allTexts, m_blockRef, m_blockAllTexts})
        switches->addWidget(b, 0, Qt::AlignLeft);

    auto* version = new QHBoxLayout;
    version->addWidget(label(ResText(2363), this, "Label9"));
    version->addWidget(m_version, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(switches);
    layout->addLayout(version);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Twips are 1/1440 inch, so at 96 dpi 15 of them make a pixel and the dialog measures 448 by
    // 342 pixels.
    setFixedSize(qRound(Twips::toPixelsX(6720, *this)), qRound(Twips::toPixelsY(5130, *this)));

    // textEdited is not raised by setText, so filling the box from the model does not come back
    // here.
    connect(m_folder, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.Text2 = t; });
    connect(m_ini, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.Text1 = t; });
    // textChanged also reports text set by the program, which is why showState blocks the box's
    // signals while it writes.
    connect(m_igs, &QLineEdit::textChanged, this, [this](const QString& t) { m_model.txtSkalierungsfaktorIGS = t; });
    connect(m_dxf, &QLineEdit::textChanged, this, [this](const QString& t) { m_model.txtSkalierungsfaktorDXF = t; });
    connect(m_browseFolder, &QPushButton::clicked, this, [this] { m_model.Command2_Click(); });
    connect(m_browseIni, &QPushButton::clicked, this, [this] { m_model.Command1_Click(); });
    // clicked reports the user's action and not setChecked. The field is stored first, so that the
    // handler already finds the new state in the model.
    connect(m_allTexts, &QCheckBox::clicked, this, [this](bool on) {
        m_model.chkAlleTexte = on;
        m_model.chkAlleTexte_Click();
    });
    connect(m_blockRef, &QCheckBox::clicked, this, [this](bool on) {
        m_model.chkBlockRef = on;
        m_model.chkBlockRef_Click();
    });
    connect(m_blockAllTexts, &QCheckBox::clicked, this, [this](bool on) {
        m_model.chkBlockAlleTexte = on;
        m_model.chkBlockAlleTexte_Click();
    });
    // Neither button closes the dialog itself. The model decides, and the window stays open until
    // hidden arrives.
    connect(m_ok, &QPushButton::clicked, this, [this] { m_model.btnOK_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.btnCancel_Click(); });
    connect(&m_model, &frmCADSkalierung::changed, this, &CadOptionsDialog::showState);
    // The result is Rejected after OK too; install drops the return value of exec, so the outcome
    // has to be read from the model.
    connect(&m_model, &frmCADSkalierung::hidden, this, [this] { done(QDialog::Rejected); });
    showState();

    // Centred on the screen.
    if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CadOptionsDialog::install()
{
    // Each showing builds a fresh dialog on the stack, and exec holds the caller until it is
    // closed. With no active window the parent is null, and the constructor centres on the primary
    // screen.
    frmCADSkalierung::setPresenter([](frmCADSkalierung& model) {
        CadOptionsDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

void CadOptionsDialog::showState()
{
    auto setText = [](QLineEdit* box, const QString& text) {
        // Rewriting an equal text would throw the cursor to the end and drop the selection while
        // the user is typing.
        if (box->text() == text)
            return;
        const QSignalBlocker block(box);
        box->setText(text);
    };
    setText(m_folder, m_model.Text2);
    setText(m_ini, m_model.Text1);
    setText(m_igs, m_model.txtSkalierungsfaktorIGS);
    setText(m_dxf, m_model.txtSkalierungsfaktorDXF);
    for (auto [box, on] : {std::pair{m_allTexts, m_model.chkAlleTexte}, std::pair{m_blockRef, m_model.chkBlockRef},
                           std::pair{m_blockAllTexts, m_model.chkBlockAlleTexte}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    m_version->setText(m_model.lblVersion);
}

// While the model is visible the base class is bypassed, and closing comes from the model's hidden
// signal through done, which does not call reject again. The base call serves a model that is no
// longer visible.
void CadOptionsDialog::reject()
{
    // Esc and the title bar's close button are Cancel.
    if (m_model.visible())
        m_model.btnCancel_Click();
    else
        QDialog::reject();
}

bool CadOptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The cast gives null for a watched object that is no line edit; null equals neither scale
    // box, so such events pass through.
    if (event->type() != QEvent::KeyPress || (box != m_igs && box != m_dxf))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The characters a key types; keys that type nothing (arrows, Delete)
    // are not filtered.
    int16_t ascii = 0;
    // Yields one character code for the model: "5" gives 53, a comma 44. A character from 256 up,
    // such as the euro sign, or a text of several characters is swallowed.
    if (key->key() == Qt::Key_Backspace)
        ascii = 8;
    else if (key->text().size() == 1 && key->text().at(0).unicode() < 256)
        ascii = int16_t(key->text().at(0).unicode());
    else if (!key->text().isEmpty())
        return true;
    else
        return QDialog::eventFilter(watched, event);
    // Shortcuts such as Ctrl+C and Ctrl+V, where they arrive as control codes 3 and 22, also pass
    // here unfiltered.
    if (ascii < 32 && ascii != 8)
        return QDialog::eventFilter(watched, event);  // Enter, Esc, Tab reach the dialog
    // The model may change ascii through the call, so the typed code is kept for comparison.
    const int16_t typed = ascii;
    if (box == m_igs) {
        // The handler judges the key against the text as it stands before that key takes effect.
        m_model.txtSkalierungsfaktorIGS = box->text();
        m_model.txtSkalierungsfaktorIGS_KeyPress(ascii);
    } else {
        m_model.txtSkalierungsfaktorDXF = box->text();
        m_model.txtSkalierungsfaktorDXF_KeyPress(ascii);
    }
    if (ascii == 0)
        return true;
    if (ascii != typed) {
        // If the handler turned 44 into 46, a typed comma would enter as a point. insert replaces
        // the selection as typing does, and returning true keeps the original key from being typed
        // as well.
        box->insert(QString(QChar(ascii)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zarp::cadimport
