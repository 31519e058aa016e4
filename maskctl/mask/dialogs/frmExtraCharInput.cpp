/*
 * Edits one text in a single-line or a multi-line box and hands the result back through the model.
 * Edits run on an EditBox snapshot: editBox() reads text, selection and length limit from the box
 * in use, a model or EditBox call changes the copy, and setEditBox() writes it back. Two
 * conversions sit on that path: line breaks, and tolerance-font text to and from displayable
 * symbols. The caller fills the model before Form_Load, which picks the box, the fonts and the
 * list from it. Key presses in the boxes and the list pass the event filter first.
 */
#include "maskctl/mask/dialogs/frmExtraCharInput.h"

#include "maskctl/mask/dialogs/FormHelpers.h"
#include "maskctl/mask/dialogs/LoadFormLanguage.h"
#include "maskctl/mask/dialogs/frmLagetoleranz.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Prompter.h"
#include "common/SymbolFonts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace zarp::mask {

using forms::px;
using forms::tagged;
namespace SymbolFonts = common::SymbolFonts;

namespace {

// The multi-line box holds "\n" where the text has CR LF: positions shift by
// one for every line break before them.
int toTextPosition(const QString& plain, int pos) { return pos + int(plain.left(pos).count(u'\n')); }
// The inverse shift. In "ab", CR LF, "cd" the letter c is at 4 in the text; one break precedes it,
// so it is at 3 in the box. A position between CR and LF lands just after the break.
int toBoxPosition(const QString& text, int pos) { return pos - int(text.left(pos).count(QStringLiteral("\r\n"))); }

// A text face with the symbol faces behind it: letters keep their usual look
// and line height, signs and tolerance symbols come from the symbol faces.
QFont textWithSymbols(qreal pointSize)
{
    QFont f = platform::Fonts::symbolFont(pointSize);
    f.setFamilies(QStringList{QStringLiteral("DejaVu Sans")} + f.families());
    return f;
}

QString defaultPicker(QWidget* owner)
{
    // The return value of showModal() is not looked at: after a cancel the result is whatever the
    // picker's model then holds in m_strResult.
    frmLagetoleranz picker(owner);
    picker.showModal();
    return picker.model().m_strResult;
}

}  // namespace

frmExtraCharInput::frmExtraCharInput(platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      Text(new QLineEdit(this)),
      Text1(new QPlainTextEdit(this)),
      lblMaxEingabe(new QLabel(this)),
      lblMaxChars(new QLabel(this)),
      List(tagged(new QListWidget(this), 0, 1095)),
      btnSave(tagged(new QPushButton(this), 1093, 1097)),
      btnRead(tagged(new QPushButton(this), 1092, 1098)),
      btnEra(tagged(new QPushButton(this), 1090, 1100)),
      cmdFormLage(tagged(new QPushButton(this), 1293)),
      btnOK(tagged(new QPushButton(this), 1091, 1099)),
      btnCancel(tagged(new QPushButton(this), 1055, 1101)),
      m_prompter(prompter),
      m_picker(defaultPicker)
{
    tagged(this, 1089);
    setObjectName(QStringLiteral("frmExtraCharInput"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Text->setFont(QFont(QStringLiteral("Arial"), 8));
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of entering a tab character into the text.
    Text1->setTabChangesFocus(true);
    for (QWidget* box : {static_cast<QWidget*>(Text), static_cast<QWidget*>(Text1)}) {
        box->setFixedHeight(px(2685) / 2);
        box->installEventFilter(this);
    }
    // Replaces the height the loop has just given both boxes, so it has to stay after the loop;
    // the single-line box needs one line only.
    Text->setFixedHeight(Text->sizeHint().height());
    QFont small(QStringLiteral("Small Fonts"), 7);
    lblMaxEingabe->setFont(small);
    lblMaxChars->setFont(small);
    List->setFixedSize(px(1935), px(2205));
    List->installEventFilter(this);
    cmdFormLage->hide();
    btnOK->setDefault(true);

    connect(List, &QListWidget::itemDoubleClicked, this, [this] { insertSelectedEntry(); });
    // The model receives the snapshot before the dialog closes; Cancel goes straight to reject()
    // and hands no text over.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_model.ok(editBox());
        QDialog::accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEra, &QPushButton::clicked, this, [this] {
        EditBox box = editBox();
        m_model.deleteText(box, m_prompter);
        setEditBox(box);
    });
    connect(btnRead, &QPushButton::clicked, this, [this] {
        EditBox box = editBox();
        m_model.insertTextBlock(box, m_prompter);
        setEditBox(box);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { m_model.saveTextBlock(editBox(), m_prompter); });
    connect(cmdFormLage, &QPushButton::clicked, this, &frmExtraCharInput::insertTolerance);

    auto* length = new QHBoxLayout;
    length->setSpacing(2);
    length->addWidget(lblMaxEingabe);
    length->addWidget(lblMaxChars);
    length->addStretch(1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnSave, btnRead, btnEra, cmdFormLage})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* lower = new QHBoxLayout;
    lower->addWidget(List);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(Text1);
    layout->addLayout(length);
    layout->addLayout(lower);
    setMinimumWidth(px(4290));
}

void frmExtraCharInput::Form_Load()
{
    // Loads once. A second pass would append the list entries again and overwrite typed text with
    // the initial box.
    if (m_loaded)
        return;
    m_loaded = true;
    Module1::LoadFormLanguage(this);
    // Comes before the fonts, captions and entries below, which are all taken from the model.
    m_model.load();

    // The tolerance font is not on the system: its texts are shown through the
    // symbol table in the symbol faces.
    QFont font = m_model.m_bFormLage ? textWithSymbols(9) : (m_model.m_bMultiLine ? Text1->font() : Text->font());
    // Both boxes get the font, though only the one chosen by m_bMultiLine is shown.
    Text->setFont(font);
    Text1->setFont(font);
    // The "Symbol" font's glyphs are ordinary Unicode signs and Greek letters;
    // a text face draws them with the symbol faces behind it for the rest.
    QFont listFont = font;
    if (!m_model.m_bFormLage) {
        listFont = textWithSymbols(12);
        listFont.setBold(true);
    }
    List->setFont(listFont);
    List->setUniformItemSizes(true);

    lblMaxEingabe->setText(m_model.maxLengthCaption());
    Text->setVisible(!m_model.m_bMultiLine);
    Text1->setVisible(m_model.m_bMultiLine);
    lblMaxChars->setText(QString::number(m_model.m_nMaxLength > 0 ? m_model.m_nMaxLength : 0));

    setEditBox(m_model.initialBox());

    for (const auto& entry : m_model.entries())
        List->addItem(entry.shown);
    cmdFormLage->setVisible(m_model.toleranceButtonVisible());
    // Runs last, so that the size fits the widgets that ended up visible.
    adjustSize();
}

int frmExtraCharInput::showModal()
{
    Form_Load();
    return exec();
}

// Takes positions in CR LF terms. With "ab", a break and "cd", selecting only the break gives 2 to
// 3 in the box but 2 to 4 in the text, so selLength is 2. Each end is therefore converted by
// itself, and the length is their difference.
EditBox frmExtraCharInput::editBox() const
{
    EditBox box;
    box.maxLength = m_model.m_nMaxLength;
    if (m_model.m_bMultiLine) {
        const QString plain = Text1->toPlainText();
        const QTextCursor c = Text1->textCursor();
        box.text = QString(plain).replace(u'\n', QStringLiteral("\r\n"));
        box.selStart = toTextPosition(plain, c.selectionStart());
        box.selLength = toTextPosition(plain, c.selectionEnd()) - box.selStart;
    } else {
        box.text = Text->text();
        if (Text->hasSelectedText()) {
            box.selStart = Text->selectionStart();
            box.selLength = int(Text->selectedText().size());
        } else {
            // selectionStart() is -1 without a selection, so the cursor gives the position and
            // selLength keeps its initial value.
            box.selStart = Text->cursorPosition();
        }
    }
    // Only the text is converted, not selStart and selLength, so the positions rely on the
    // conversion keeping one character for each character.
    if (m_model.m_bFormLage)
        box.text = SymbolFonts::toToleranceFont(box.text);
    return box;
}

// Writes a snapshot back by replacing the whole text, which loses the cursor; that is why the
// selection is restored after the text.
void frmExtraCharInput::setEditBox(const EditBox& box)
{
    const QString text = m_model.m_bFormLage ? SymbolFonts::fromToleranceFont(box.text) : box.text;
    if (m_model.m_bMultiLine) {
        Text1->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QTextCursor c = Text1->textCursor();
        // The first setPosition() sets anchor and cursor together; the second one, with
        // KeepAnchor, moves only the cursor and so spans the selection.
        c.setPosition(toBoxPosition(text, box.selStart));
        if (box.selLength > 0)
            c.setPosition(toBoxPosition(text, box.selStart + box.selLength), QTextCursor::KeepAnchor);
        Text1->setTextCursor(c);
    } else {
        Text->setText(text);
        if (box.selLength > 0)
            Text->setSelection(box.selStart, box.selLength);
        else
            Text->setCursorPosition(box.selStart);
    }
}

void frmExtraCharInput::insertSelectedEntry()
{
    EditBox box = editBox();
    // currentRow() is -1 when no entry is current. The widget is rewritten only if insertEntry()
    // reports success.
    if (m_model.insertEntry(List->currentRow(), box))
        setEditBox(box);
}

void frmExtraCharInput::insertTolerance()
{
    // The picker runs before the snapshot is taken, so the callout goes into the text and
    // selection as they stand when it closes. An unset picker yields an empty callout.
    const QString callout = m_picker ? m_picker(this) : QString();
    EditBox box = editBox();
    if (ExtraCharInputModel::insertCallout(callout, box))
        setEditBox(box);
}

// Returns true to swallow the key and false to let the edit box handle it.
bool frmExtraCharInput::filterEditKey(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter) {
        // Enter confirms; in the multi-line box Ctrl+Enter breaks the line.
        if (e->modifiers() & Qt::ControlModifier && Text1->isVisible()) {
            // The break goes in as CR LF, the form the snapshot uses. If insert() refuses it, the
            // text stays as it is, and the key is swallowed either way.
            EditBox box = editBox();
            if (box.insert(QStringLiteral("\r\n")))
                setEditBox(box);
            return true;
        }
        btnOK->click();
        return true;
    }
    // Keys without text, such as the arrows, and control codes, such as Backspace (8) or Delete
    // (127), must pass even when the text is full, or the user could not shorten it.
    const QString typed = e->text();
    if (typed.isEmpty() || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127)
        return false;
    // A typed caret is dropped: it is one of the characters that callout markers use, as the
    // tolerance picker's validator shows.
    if (typed.contains(u'^'))
        return true;
    // Printable keys are swallowed once the snapshot has no room left.
    return !editBox().hasRoom();
}

bool frmExtraCharInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == Text || watched == Text1)
            return filterEditKey(e);
        // Space acts like a double-click on the current entry and is kept from the list's own key
        // handling.
        if (watched == List && e->key() == Qt::Key_Space) {
            insertSelectedEntry();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zarp::mask
