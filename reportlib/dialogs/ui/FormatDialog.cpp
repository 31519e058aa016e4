/*
 * Edits the format string of a frmFormat model through a text box and a grid of token buttons.
 * Buttons change the model and showModel then refills the box; typing goes the other way through
 * textChanged, with m_showing telling the two directions apart. Closing ends in done, which
 * reports acceptance or cancellation to the model.
 */
#include "reportlib/dialogs/ui/FormatDialog.h"

#include "platform/text/StringTable.h"
#include "reportlib/dialogs/frmFormat.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarp::dialogs {

FormatDialog::FormatDialog(frmFormat& format, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(format),
      m_box(new QPlainTextEdit(this))
{
    const auto& texts = platform::ownStringTable();
    setWindowTitle(texts.ResText(1070));
    auto* label = new QLabel(texts.ResText(1071), this);
    label->setBuddy(m_box);
    auto* hint = new QLabel(texts.ResText(2132), this);
    QFont small = hint->font();
    small.setPointSize(6);
    hint->setFont(small);
    // Three text lines plus 12 pixels: a line spacing of 15 gives 57.
    m_box->setFixedHeight(m_box->fontMetrics().lineSpacing() * 3 + 12);
    m_box->installEventFilter(this);

    auto* grid = new QGridLayout;
    const auto& tokens = frmFormat::tokens();
    // Hidden buttons are created and stored too, so that a position in m_tokens stays equal to the
    // token index the model expects.
    for (size_t i = 0; i < tokens.size(); ++i) {
        auto* b = new QPushButton(texts.ResText(tokens[i].caption), this);
        b->setAutoDefault(false);
        if (tokens[i].toolTip)
            b->setToolTip(texts.ResText(tokens[i].toolTip));
        b->setVisible(format.tokenShown(int(i)));
        // Token rows and columns count from 1, grid cells from 0: row 1, column 3 lands in cell
        // (0, 2).
        grid->addWidget(b, tokens[i].row - 1, tokens[i].column - 1);
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_model.insertToken(int(i));
            showModel();
        });
        m_tokens.push_back(b);
    }
    auto* erase = new QPushButton(texts.ResText(1063), this);
    erase->setAutoDefault(false);
    connect(erase, &QPushButton::clicked, this, [this] {
        m_model.deleteToken();
        showModel();
    });
    auto* accept = new QPushButton(texts.ResText(1048), this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(texts.ResText(1017), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(erase);
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_box);
    layout->addWidget(hint);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    showModel();
    // Typing goes into the string; what passes its limit is cut off.
    connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for setPlainText, so without this guard showModel would feed its
        // own refill back into the model.
        if (m_showing)
            return;
        m_model.setText(m_box->toPlainText());
        // The box is refilled only when the model kept something different, since showModel moves
        // the caret to the end and would disturb typing in the middle.
        if (m_model.FormStr() != m_box->toPlainText())
            showModel();
    });
}

void FormatDialog::showModel()
{
    m_showing = true;
    m_box->setPlainText(m_model.FormStr());
    m_box->moveCursor(QTextCursor::End);
    m_showing = false;
}

// The text box would take Enter as a line break itself, so the key is caught here before it gets
// there.
bool FormatDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter accepts; Ctrl+Enter is the line break.
            if (key->modifiers() & Qt::ControlModifier) {
                // This raises textChanged like typing does, so the model gets the break as well.
                m_box->insertPlainText(QStringLiteral("\n"));
            } else {
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The model is told before the base class closes the window and exec returns.
void FormatDialog::done(int result)
{
    if (result == QDialog::Accepted)
        m_model.accept();
    else
        m_model.cancel();
    QDialog::done(result);
}

void FormatDialog::install()
{
    frmFormat::setShower([](frmFormat& format) {
        FormatDialog dialog(format, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
