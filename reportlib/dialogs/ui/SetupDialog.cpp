/*
 * Lets the user edit the start settings held by a frmSetup model. Widgets are filled from the
 * model at construction and read back by one shared step, take, when Save or Accept is pressed.
 * Every result then passes through done(), which tells the model whether to accept or cancel
 * before the window closes. m_saved separates a finished save from a plain Accept.
 */
#include "reportlib/dialogs/ui/SetupDialog.h"

#include "common/ui/FormSprache.h"
#include "reportlib/dialogs/frmSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarp::dialogs {

using common::ResourceModule::tagged;

SetupDialog::SetupDialog(frmSetup& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model)
{
    setObjectName(QStringLiteral("frmSetup"));
    tagged(this, 1200);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QString());
    auto* frame1 = tagged(new QGroupBox(QStringLiteral("1202"), page), 1202);
    auto* size = new QComboBox(frame1);
    size->setObjectName(QStringLiteral("Size"));
    // Editable, so a size outside the three offered, such as 9, can be shown from the model and
    // typed in.
    size->setEditable(true);
    size->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")});
    size->setCurrentText(model.size);
    // Qt makes radio buttons exclusive among those with the same parent. Having frame1 as parent
    // keeps this pair independent of the buyer and supplier pair in frame2.
    auto* normal = tagged(new QRadioButton(QStringLiteral("1204"), frame1), 1204);
    auto* bold = tagged(new QRadioButton(QStringLiteral("1205"), frame1), 1205);
    bold->setObjectName(QStringLiteral("Fett1"));
    (model.bold ? bold : normal)->setChecked(true);
    auto* f1 = new QFormLayout(frame1);
    f1->addRow(tagged(new QLabel(QStringLiteral("1203"), frame1), 1203), size);
    f1->addRow(normal);
    f1->addRow(bold);
    auto* frame2 = tagged(new QGroupBox(QStringLiteral("1206"), page), 1206);
    auto* type = new QComboBox(frame2);
    type->setObjectName(QStringLiteral("defBericht"));
    type->setEditable(true);
    auto* buyer = tagged(new QRadioButton(QStringLiteral("1208"), frame2), 1208);
    auto* supplier = tagged(new QRadioButton(QStringLiteral("1209"), frame2), 1209);
    // The pair starts on supplier, so take stores buyer as false unless the user switches.
    supplier->setChecked(true);
    auto* f2 = new QFormLayout(frame2);
    f2->addRow(tagged(new QLabel(QStringLiteral("1207"), frame2), 1207), type);
    f2->addRow(buyer);
    f2->addRow(supplier);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame1);
    pageLayout->addWidget(frame2);
    auto* save = tagged(new QPushButton(QStringLiteral("1210"), this), 1210);
    save->setObjectName(QStringLiteral("Command3"));
    auto* accept = tagged(new QPushButton(QStringLiteral("1048"), this), 1048);
    accept->setObjectName(QStringLiteral("Command1"));
    auto* cancel = tagged(new QPushButton(QStringLiteral("1017"), this), 1017);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    common::ResourceModule::FormSprache(this);
    // Copies the widgets' state into the model. It is captured by value in both button handlers
    // and must run before save() or done(), which work on the model and not on the widgets.
    auto take = [this, size, bold, type, buyer] {
        m_model.size = size->currentText();
        m_model.bold = bold->isChecked();
        m_model.defBericht = type->currentText();
        m_model.buyer = buyer->isChecked();
    };
    connect(save, &QPushButton::clicked, this, [this, take] {
        take();
        // A failed write was shown; the window stays for another try.
        if (m_model.save()) {
            // Has to be set before done(), which would otherwise call accept() on the model after
            // the successful save().
            m_saved = true;
            done(QDialog::Accepted);
        }
    });
    connect(accept, &QPushButton::clicked, this, [this, take] {
        take();
        done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The one exit for all buttons: reject() from Cancel or Escape arrives here as well and leads to
// the model's cancel(). After a save neither accept() nor cancel() is called, and the base class
// closes the window last.
void SetupDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!m_saved)
            m_model.accept();
    } else {
        m_model.cancel();
    }
    QDialog::done(result);
}

void SetupDialog::install()
{
    frmSetup::setShower([](frmSetup& model) {
        SetupDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
