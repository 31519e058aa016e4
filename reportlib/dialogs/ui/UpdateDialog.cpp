/*
 * Builds and runs the modal update notice for a frmUpdate model. install() registers a function
 * that opens an UpdateDialog on the stack whenever a model asks to be shown. The constructor
 * creates the widgets of both forms, copies the model's values into labels and then hides the set
 * that warnForm() does not call for. The button handlers report the user's choice to the model
 * first and close the window afterwards.
 */
#include "reportlib/dialogs/ui/UpdateDialog.h"

#include "common/ui/FormSprache.h"
#include "reportlib/dialogs/frmUpdate.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarp::dialogs {

using common::ResourceModule::tagged;

namespace {

// The tag number doubles as the first text of the label, so the widget is not blank before
// FormSprache() runs at the end of the constructor.
QLabel* label(const char* name, int tag, QWidget* parent)
{
    auto* l = tagged(new QLabel(QString::number(tag), parent), tag);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

/// A value the caller sets: plain text (a type key is no markup), blue and bold.
QLabel* value(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette blue = l->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(blue);
    return l;
}

}  // namespace

UpdateDialog::UpdateDialog(frmUpdate& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model)
{
    setObjectName(QStringLiteral("frmUpdate"));
    tagged(this, 1260);
    auto* warning = label("Label3", 1261, this);
    warning->setAlignment(Qt::AlignCenter);
    // The font is changed on a copy and set again; this keeps the family and style the label
    // already has and alters only size and weight.
    QFont big = warning->font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    warning->setFont(big);
    auto* warningText = label("Label4", 1263, this);
    auto* advice = label("Label6", 1262, this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* values = new QGridLayout;
    values->addWidget(label("Label5", 1264, this), 0, 0);
    values->addWidget(value("lblBericht", model.lblBericht, this), 0, 1);
    values->addWidget(label("Label1", 1265, this), 1, 0);
    values->addWidget(value("lblAlt", model.lblAlt, this), 1, 1);
    values->addWidget(label("Label2", 1266, this), 2, 0);
    values->addWidget(value("lblNeu", model.lblNeu, this), 2, 1);
    values->setColumnStretch(1, 1);

    auto* now = tagged(new QPushButton(QStringLiteral("1267"), this), 1267);
    now->setObjectName(QStringLiteral("Command1"));
    auto* later = tagged(new QPushButton(QStringLiteral("1268"), this), 1268);
    later->setObjectName(QStringLiteral("Command2"));
    // Push buttons in a QDialog are auto-default from the start and would take Enter once focused;
    // without this, tabbing here would turn Enter into "later".
    later->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(now);
    buttons->addWidget(later);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(warningText);
    layout->addWidget(advice);
    layout->addWidget(line);
    layout->addLayout(values);
    layout->addStretch();
    layout->addLayout(buttons);
    // Both measures go through the horizontal conversion, so width and height keep the ratio 6180
    // to 4080. At 96 dpi, 15 twips to the pixel, that gives 412 by 272.
    resize(qRound(platform::Twips::toPixelsX(6180, *this)), qRound(platform::Twips::toPixelsX(4080, *this)));
    // Has to follow the creation of the tagged widgets, as it is given only the window and must
    // find them there. "&Ok" carries no tag and keeps its text.
    common::ResourceModule::FormSprache(this);

    // Read once: a model that changes its form later does not change an open window.
    const bool warn = model.warnForm();
    warning->setVisible(warn);
    warningText->setVisible(warn);
    now->setVisible(warn);
    later->setVisible(warn);
    advice->setVisible(!warn);
    ok->setVisible(!warn);
    // "Update Now" is the default button; "&Ok" the cancel button (Escape).
    now->setDefault(warn);
    // A hidden "&Ok" must not compete for Enter, so its auto-default goes along with its
    // visibility.
    ok->setAutoDefault(!warn);
    ok->setDefault(!warn);

    connect(now, &QPushButton::clicked, this, [this] {
        m_model.jetzt();
        accept();
    });
    // The model may refuse by returning false; the window then stays open for another choice.
    connect(later, &QPushButton::clicked, this, [this] {
        if (m_model.spaeter())
            accept();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        m_model.ok();
        accept();
    });
}

void UpdateDialog::install()
{
    // exec() blocks, so the model is only used while the caller's show call is still running.
    // Without an active window the parent is null and the notice stands alone.
    frmUpdate::setShower([](frmUpdate& model) {
        UpdateDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
