/*
 * Offers one text box whose content is copied into a frmTextEingabe model at every change, so
 * there is no confirming button. The model may store less than was typed, in which case the box is
 * set back to the model's text.
 */
#include "reportlib/dialogs/ui/TextEingabeDialog.h"

#include "common/ui/FormSprache.h"
#include "reportlib/dialogs/frmTextEingabe.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zarp::dialogs {

TextEingabeDialog::TextEingabeDialog(frmTextEingabe& model, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model), m_box(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmTextEingabe"));
    common::ResourceModule::tagged(this, 1040);
    m_box->setObjectName(QStringLiteral("txtTextEingabe"));
    // Filled before the signal is connected, so the starting text is not written back to the
    // model.
    m_box->setPlainText(model.Text());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    common::ResourceModule::FormSprache(this);
    connect(m_box, &QPlainTextEdit::textChanged, this, [this] {
        m_model.setText(m_box->toPlainText());
        if (m_model.Text() != m_box->toPlainText()) {
            // Typing stops at the limit.
            const QSignalBlocker block(m_box);
            // setPlainText() would emit textChanged and enter this handler again without the
            // blocker. It also puts the cursor at the start, hence the move to the end.
            m_box->setPlainText(m_model.Text());
            m_box->moveCursor(QTextCursor::End);
        }
    });
}

void TextEingabeDialog::install()
{
    frmTextEingabe::setShower([](frmTextEingabe& model) {
        TextEingabeDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
