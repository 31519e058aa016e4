/*
 * Builds the dialog for one nominal size and leaves its outcome in a WinkelmassModel. showModal()
 * runs Form_Load(), which sets the button texts and copies the model's number to its label, and
 * then exec(); the model's number must therefore be set beforehand. OK, a cancel and the close box
 * take different paths through the handlers so that the model can tell them apart.
 */
#include "maskctl/mask/dialogs/frmWinkelmass.h"

#include "maskctl/mask/dialogs/FormHelpers.h"
#include "maskctl/mask/dialogs/LoadFormLanguage.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarp::mask {

using forms::px;
using forms::tagged;

frmWinkelmass::frmWinkelmass(QWidget* parent)
    : QDialog(parent),
      Label3(new QLabel(QStringLiteral("Laufende MerkmalsNr.:"), this)),
      lblMerkmalNr(new QLabel(this)),
      Label1(new QLabel(QStringLiteral("Nennmaßbereich des kürzeren Schenkels:"), this)),
      txtBereich(new QLineEdit(this)),
      Label2(new QLabel(QStringLiteral("mm"), this)),
      btnOK(tagged(new QPushButton(this), 1091, 1099)),
      btnCancel(tagged(new QPushButton(this), 1055, 1101))
{
    setObjectName(QStringLiteral("frmWinkelmass"));
    setWindowTitle(QStringLiteral("Winkelmasse"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont bold = lblMerkmalNr->font();
    bold.setBold(true);
    lblMerkmalNr->setFont(bold);
    bold.setPointSizeF(9.75);
    txtBereich->setFont(bold);
    txtBereich->setMaxLength(WinkelmassModel::kMaxLength);
    txtBereich->setFixedWidth(px(900));
    // acceptKey() gets the key by reference and may replace it as well as refuse it: typing "12,5"
    // gives "12.5".
    new forms::KeyFilter(txtBereich, [](const QString& text, QChar& key) { return WinkelmassModel::acceptKey(text, key); });

    btnOK->setDefault(true);
    // The model is updated before accept() ends exec(), so the caller finds the result in place
    // when showModal() returns.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_model.ok();
        QDialog::accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &frmWinkelmass::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(lblMerkmalNr, 0, 1);
    grid->addWidget(Label1, 1, 0);
    auto* size = new QHBoxLayout;
    size->addWidget(txtBereich);
    size->addWidget(Label2);
    size->addStretch(1);
    grid->addLayout(size, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(px(4650) + 60, px(1695));
}

void frmWinkelmass::Form_Load()
{
    Module1::LoadFormLanguage(this);
    lblMerkmalNr->setText(m_model.m_strMerkmalsNr);
}

int frmWinkelmass::showModal()
{
    Form_Load();
    return exec();
}

void frmWinkelmass::reject()
{
    // QDialog::closeEvent() calls reject() on a visible dialog, so without this check the close
    // box would also be recorded as a cancel.
    if (!m_closing)
        m_model.cancel();
    QDialog::reject();
}

void frmWinkelmass::closeEvent(QCloseEvent* event)
{
    // Set before the base handler because that calls reject() from within; cleared afterwards so
    // that a later Esc on the same form counts as a cancel again.
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}

}  // namespace zarp::mask
