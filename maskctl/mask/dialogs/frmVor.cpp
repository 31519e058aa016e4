/*
 * Gathers the input for filling a column over a range of lines: one tab takes a text, the other a
 * start value and an increment. The model works on copies, so collect() carries the controls into
 * it before ok() or everywhere(), and showModelState() carries the ranges and the blank-lines box
 * back. The model is told of each tab change. Typing in a "to" box also reaches it at once, since
 * that can change the blank-lines box.
 */
#include "maskctl/mask/dialogs/frmVor.h"

#include "maskctl/mask/dialogs/FormHelpers.h"
#include "maskctl/mask/dialogs/LoadFormLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarp::mask {

using forms::px;
using forms::tagged;

namespace {

// A label whose "&" letter moves the focus to its box.
QLabel* buddyOf(QLabel* label, QWidget* box)
{
    label->setBuddy(box);
    return label;
}

// A "From line / To line / Everywhere" frame.
QGroupBox* rangeFrame(QLineEdit* von, QLineEdit* bis, QPushButton* all, QWidget* extra)
{
    // Frame, labels and boxes are created without a parent; they get one when their layouts are
    // installed. The frame itself is adopted by the tab page it is added to.
    auto* frame = tagged(new QGroupBox, 1140);
    auto* form = new QFormLayout;
    form->addRow(buddyOf(tagged(new QLabel, 1143), von), von);
    form->addRow(buddyOf(tagged(new QLabel, 1144), bis), bis);
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(all);
    layout->addLayout(row);
    if (extra)
        layout->addWidget(extra);
    return frame;
}

}  // namespace

frmVor::frmVor(QWidget* parent)
    : QDialog(parent),
      tabTabWahl(new QTabWidget(this)),
      Label6(tagged(new QLabel(this), 1147)),
      comList(new QComboBox(this)),
      txtVon{new QLineEdit, new QLineEdit},
      txtBis{new QLineEdit, new QLineEdit},
      btnAll{tagged(new QPushButton, 1138), tagged(new QPushButton, 1138)},
      chkLeer(tagged(new QCheckBox, 1139)),
      lblVor(tagged(new QLabel, 1148)),
      txtVor(new QLineEdit),
      txtStart(new QLineEdit),
      txtInc(new QLineEdit),
      btnOK(tagged(new QPushButton(this), 1091)),
      btnAbbruch(tagged(new QPushButton(this), 1055))
{
    tagged(this, 1142);
    setObjectName(QStringLiteral("frmVor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    comList->setEditable(true);

    // First tab: range (with the blank-lines box) and the text; second tab:
    // range and value range. btnAll(1) sits on the first tab, btnAll(0) on the second.
    auto* preset = new QWidget;
    // The index of btnAll runs opposite to that of Frame1, txtVon and txtBis, which all follow the
    // tab number.
    Frame1[0] = rangeFrame(txtVon[0], txtBis[0], btnAll[1], chkLeer);
    auto* presetLayout = new QVBoxLayout(preset);
    presetLayout->addWidget(Frame1[0]);
    auto* text = new QFormLayout;
    lblVor->setBuddy(txtVor);
    text->addRow(lblVor, txtVor);
    presetLayout->addLayout(text);
    presetLayout->addStretch(1);

    auto* number = new QWidget;
    Frame1[1] = rangeFrame(txtVon[1], txtBis[1], btnAll[0], nullptr);
    Frame2 = tagged(new QGroupBox, 1141);
    auto* values = new QFormLayout(Frame2);
    values->addRow(buddyOf(tagged(new QLabel, 1145), txtStart), txtStart);
    values->addRow(buddyOf(tagged(new QLabel, 1146), txtInc), txtInc);
    auto* numberLayout = new QVBoxLayout(number);
    numberLayout->addWidget(Frame1[1]);
    numberLayout->addWidget(Frame2);
    numberLayout->addStretch(1);

    tabTabWahl->addTab(preset, QStringLiteral("1149"));
    tabTabWahl->addTab(number, QStringLiteral("1150"));

    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Must come before ok(), which would otherwise work on old values.
        collect();
        m_model.ok();
        QDialog::accept();
    });
    connect(btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after both tabs are added, so the change signal from adding the first tab is not
    // seen here; Form_Load reports the starting tab instead.
    connect(tabTabWahl, &QTabWidget::currentChanged, this, [this](int tab) { m_model.tabChanged(tab); });
    // Both buttons run the same code and pass no tab number; the model knows the tab only through
    // tabChanged().
    for (QPushButton* all : btnAll)
        connect(all, &QPushButton::clicked, this, [this] {
            collect();
            m_model.everywhere();
            showModelState();
        });
    for (int tab = 0; tab < 2; ++tab)
        connect(txtBis[size_t(tab)], &QLineEdit::textChanged, this, [this, tab](const QString& t) {
            if (m_filling)
                return;
            // The current tick goes into the model first, because bisChanged() may alter it and
            // the result is written back to the box below.
            m_model.chkLeer = chkLeer->isChecked();
            m_model.bisChanged(tab, t);
            chkLeer->setChecked(m_model.chkLeer);
            chkLeer->setEnabled(m_model.chkLeerEnabled);
        });
    // Only the two value boxes screen their keys; the other boxes take any character.
    for (QLineEdit* box : {txtStart, txtInc})
        new forms::KeyFilter(box, [](const QString&, QChar& key) { return VorModel::acceptValueKey(key); });

    auto* column = new QHBoxLayout;
    column->addWidget(Label6);
    column->addWidget(comList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbbruch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabTabWahl);
    layout->addLayout(column);
    layout->addLayout(buttons);
    resize(px(3675) + 60, px(4260));
}

void frmVor::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Module1::LoadFormLanguage(this);
    // Reports the tab shown at the start, for which no change signal reaches the model.
    m_model.tabChanged(tabTabWahl->currentIndex());
    setTabOrder(tabTabWahl, comList);
}

int frmVor::showModal()
{
    Form_Load();
    return exec();
}

// Copies the boxes of both tabs, not just the visible one, so the model always has the full input.
void frmVor::collect()
{
    for (size_t tab = 0; tab < 2; ++tab) {
        m_model.txtVon[tab] = txtVon[tab]->text();
        m_model.txtBis[tab] = txtBis[tab]->text();
    }
    m_model.txtVor = txtVor->text();
    m_model.txtStart = txtStart->text();
    m_model.txtInc = txtInc->text();
    m_model.chkLeer = chkLeer->isChecked();
    m_model.chkLeerEnabled = chkLeer->isEnabled();
}

// Writes back only the ranges and the blank-lines box; the text and the values stay as typed.
void frmVor::showModelState()
{
    // setText() emits textChanged at once. Without this flag the handler would copy the old tick
    // into the model before it is shown: if everywhere() had set chkLeer while the box was still
    // unticked, filling txtBis would reset it to false.
    m_filling = true;
    for (size_t tab = 0; tab < 2; ++tab) {
        txtVon[tab]->setText(m_model.txtVon[tab]);
        txtBis[tab]->setText(m_model.txtBis[tab]);
    }
    chkLeer->setChecked(m_model.chkLeer);
    chkLeer->setEnabled(m_model.chkLeerEnabled);
    m_filling = false;
}

}  // namespace zarp::mask
