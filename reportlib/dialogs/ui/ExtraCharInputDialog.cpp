/*
 * Shows a frmExtraCharInput model in a modal window and moves text, selection and caret between
 * the model and a line edit. The model owns the state: takeBox copies the box into it, the action
 * runs on the model, and showBox copies the result back where the text may have changed. In the
 * tolerance font's mode both copies convert the characters. install registers the callback that
 * builds this window and blocks until it closes.
 */
#include "reportlib/dialogs/ui/ExtraCharInputDialog.h"

#include "common/SymbolFonts.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Fonts.h"
#include "reportlib/dialogs/frmExtraCharInput.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::dialogs {

namespace SymbolFonts = common::SymbolFonts;

namespace {

// text numbers: begin
constexpr int kTextCaption = 3000;
constexpr int kTextMaxLength = 3001;
constexpr int kTextSaveAs = 3002;
constexpr int kTextInsert = 3003;
constexpr int kTextListTip = 3004;
constexpr int kTextSaveTip = 3005;
constexpr int kTextOkTip = 3006;
constexpr int kTextDeleteTip = 3007;
constexpr int kTextCancelTip = 3008;
constexpr int kTextInsertTip = 1628;
constexpr int kTextOk = 1002;
constexpr int kTextCancel = 1017;
constexpr int kTextDelete = 1063;
// text numbers: end

}  // namespace

ExtraCharInputDialog::ExtraCharInputDialog(frmExtraCharInput& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_text(new QLineEdit(this)),
      m_maxChars(new QLabel(this)),
      m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmExtraCharInput"));
    const auto& texts = platform::ownStringTable();
    setWindowTitle(texts.ResText(kTextCaption));
    m_text->setObjectName(QStringLiteral("Text"));
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setToolTip(texts.ResText(kTextListTip));

    // In the tolerance font's mode box and list show its symbols; otherwise
    // the list takes the box's face.
    QFont font(QStringLiteral("Arial"), 8);
    if (m_model.m_bFormLage) {
        font = platform::Fonts::symbolFont(9);
        font.setFamilies(QStringList{QStringLiteral("DejaVu Sans")} + font.families());
    }
    m_text->setFont(font);
    // Outside the tolerance mode only the family is taken over, not the 8 points, so the list uses
    // the default size.
    m_list->setFont(m_model.m_bFormLage ? font : QFont(font.family()));
    m_text->installEventFilter(this);

    auto* maxLength = new QLabel(texts.ResText(kTextMaxLength), this);
    QFont small(QStringLiteral("Small Fonts"), 7);
    maxLength->setFont(small);
    m_maxChars->setFont(small);
    // The typing handler treats zero and below as unlimited; both are shown as 0.
    m_maxChars->setText(QString::number(std::max<int>(m_model.m_nMaxLength, 0)));

    auto button = [&](int caption, int tip) {
        auto* b = new QPushButton(texts.ResText(caption), this);
        b->setToolTip(texts.ResText(tip));
        // Push buttons in a dialog are auto-default, so a focused one would take Enter away from
        // OK.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* save = button(kTextSaveAs, kTextSaveTip);
    QPushButton* read = button(kTextInsert, kTextInsertTip);
    QPushButton* erase = button(kTextDelete, kTextDeleteTip);
    QPushButton* ok = button(kTextOk, kTextOkTip);
    QPushButton* cancel = button(kTextCancel, kTextCancelTip);
    ok->setDefault(true);

    // Rows follow the order of entries(), because a double click passes the row number to
    // insertEntry.
    for (const auto& entry : m_model.entries())
        m_list->addItem(entry.shown);

    // takeBox goes first so that the model acts on the text and selection now in the box, not on
    // an older state.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        takeBox();
        m_model.insertEntry(m_list->currentRow());
        showBox();
    });
    connect(read, &QPushButton::clicked, this, [this] {
        takeBox();
        m_model.insertTextBlock();
        showBox();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        takeBox();
        m_model.saveTextBlock();
    });
    connect(erase, &QPushButton::clicked, this, [this] {
        takeBox();
        m_model.deleteText();
        showBox();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        takeBox();
        m_model.ok();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing stops at the maximum length; what the program puts in may pass it.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& shown) {
        // The model still holds the text from before this edit. With a limit of 10 and 10
        // characters held, an eleventh exceeds both and showBox puts the old text back. With 14
        // characters put in by the program, deleting one gives 13, over the limit but under 14, so
        // it is taken.
        const qsizetype length = shown.size();
        if (m_model.m_nMaxLength > 0 && length > m_model.m_nMaxLength && length > m_model.text().size())
            showBox();
        else
            takeBox();
    });

    auto* lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(2);
    lengthRow->addWidget(maxLength);
    lengthRow->addWidget(m_maxChars);
    lengthRow->addStretch(1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {save, read, erase})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lower = new QHBoxLayout;
    lower->addWidget(m_list);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(lengthRow);
    layout->addLayout(lower);

    showBox();
    // The file dialogs belong to this window.
    m_model.m_ownerWindow = int32_t(winId());
}

// setText does not emit textEdited, so a refill cannot re-enter the typing handler. It moves the
// caret to the end, which is why the position is set after it.
void ExtraCharInputDialog::showBox()
{
    const QString text = m_model.m_bFormLage ? SymbolFonts::fromToleranceFont(m_model.text()) : m_model.text();
    m_text->setText(text);
    if (m_model.selLength() > 0)
        m_text->setSelection(m_model.selStart(), m_model.selLength());
    else
        m_text->setCursorPosition(m_model.selStart());
}

// Positions go over unconverted, as counted in the shown text. With "abc" selected in "xyabc" the
// model gets start 2 and length 3; without a selection it gets the caret and length 0.
void ExtraCharInputDialog::takeBox()
{
    const QString text = m_model.m_bFormLage ? SymbolFonts::toToleranceFont(m_text->text()) : m_text->text();
    if (m_text->hasSelectedText())
        m_model.setBox(text, m_text->selectionStart(), int(m_text->selectedText().size()));
    else
        m_model.setBox(text, m_text->cursorPosition(), 0);
}

// Returning true swallows the key press before the line edit sees it, so box and model stay
// unchanged. Keys without text, such as the arrows, pass through.
bool ExtraCharInputDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && frmExtraCharInput::refusesKey(typed.front()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ExtraCharInputDialog::install()
{
    frmExtraCharInput::setShower([](frmExtraCharInput& model) {
        ExtraCharInputDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
