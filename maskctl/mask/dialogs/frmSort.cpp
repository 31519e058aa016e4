/*
 * Lets the user choose a column, one of three kinds of sort and a direction. Clicks on kind and
 * direction go to the model at once, and showChoice() then sets the buttons from the model, which
 * thus decides what is shown. The column is copied into the model only on OK. Nothing here fills
 * comList; its entries must be present before SelectList() can select one.
 */
#include "maskctl/mask/dialogs/frmSort.h"

#include "maskctl/mask/dialogs/FormHelpers.h"
#include "maskctl/mask/dialogs/LoadFormLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarp::mask {

using forms::px;
using forms::tagged;

namespace {
void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}
}  // namespace

frmSort::frmSort(QWidget* parent)
    : QDialog(parent),
      Label1(tagged(new QLabel(this), 1137)),
      comList(new QComboBox(this)),
      chkAlpha(tagged(new QRadioButton(this), 1132)),
      chkNummer(tagged(new QRadioButton(this), 1135)),
      chkDatum(tagged(new QRadioButton(this), 1134)),
      chkAuf(tagged(new QCheckBox(this), 1133)),
      btnOK(tagged(new QPushButton(this), 1091)),
      btnAbbruch(tagged(new QPushButton(this), 1055))
{
    tagged(this, 1136);
    setObjectName(QStringLiteral("frmSort"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Captions stand left of their boxes.
    for (QWidget* w : {static_cast<QWidget*>(chkAlpha), static_cast<QWidget*>(chkNummer), static_cast<QWidget*>(chkDatum),
                       static_cast<QWidget*>(chkAuf)})
        w->setLayoutDirection(Qt::RightToLeft);

    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_model.selected = comList->currentIndex();
        m_model.ok();
        QDialog::accept();
    });
    connect(btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QRadioButton*, int16_t> kinds[] = {{chkAlpha, 1}, {chkNummer, 2}, {chkDatum, 3}};
    // clicked() fires on user action but not on setChecked(), so showChoice() can set the buttons
    // without calling back into the model. The copy "art = art" is there because C++17 does not
    // let a lambda capture a structured binding directly.
    for (auto [button, art] : kinds)
        connect(button, &QRadioButton::clicked, this, [this, art = art] {
            m_model.chooseArt(art);
            showChoice();
        });
    connect(chkAuf, &QCheckBox::clicked, this, [this](bool ticked) {
        m_model.setAscending(ticked);
        showChoice();
    });

    auto* column = new QHBoxLayout;
    column->addWidget(Label1);
    column->addWidget(comList, 1);
    auto* options = new QGridLayout;
    options->addWidget(chkAlpha, 0, 0, Qt::AlignRight);
    options->addWidget(chkNummer, 1, 0, Qt::AlignRight);
    options->addWidget(chkDatum, 2, 0, Qt::AlignRight);
    options->addWidget(chkAuf, 0, 1, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbbruch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(column);
    layout->addLayout(options);
    layout->addLayout(buttons);
    resize(px(3915) + 60, px(2595));
}

void frmSort::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Module1::LoadFormLanguage(this);
    m_model.load();
    showChoice();
}

int frmSort::showModal()
{
    Form_Load();
    return exec();
}

void frmSort::SelectList(int16_t nColNumber)
{
    m_model.SelectList(nColNumber);
    // An index outside the list leaves the combo box with no current entry.
    comList->setCurrentIndex(m_model.selected);
}

// Shows the model's kind and direction, with the active captions in bold. Qt ignores unchecking
// the checked button of an exclusive group, so going from kind 1 to 3 clears chkAlpha only when
// chkDatum is checked; the bold font has to be set for each button.
void frmSort::showChoice()
{
    chkAlpha->setChecked(m_model.m_nArt == 1);
    chkNummer->setChecked(m_model.m_nArt == 2);
    chkDatum->setChecked(m_model.m_nArt == 3);
    setBold(chkAlpha, m_model.m_nArt == 1);
    setBold(chkNummer, m_model.m_nArt == 2);
    setBold(chkDatum, m_model.m_nArt == 3);
    chkAuf->setChecked(m_model.ascending());
    setBold(chkAuf, m_model.ascending());
}

}  // namespace zarp::mask
