/*
 * Builds four small modal dialogs whose results are plain public fields. Each constructor lays out
 * the widgets and connects the buttons to click methods; these check the input, set the result
 * fields and hide the dialog. None of them calls accept(), so the return value of exec() does not
 * tell OK from Cancel and the caller must look at the fields. The catalog and options dialogs take
 * their captions from the text resources by number, while the mail form has fixed ones.
 */
#include "host/CatalogDialogs.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarp::host {

namespace {

QString text(int n) { return platform::ResourceModule::ResText(n); }

// text numbers: begin
constexpr int kTextCatalogue = 1061;
constexpr int kTextData = 1062;
constexpr int kTextDescription = 1063;
constexpr int kTextOk = 1064;
constexpr int kTextCancel = 1065;
constexpr int kTextDelete = 1066;
constexpr int kTextNewEntry = 1067;
constexpr int kTextEntry = 1068;
constexpr int kTextIdNo = 1069;
constexpr int kTextOptions = 2041;
constexpr int kTextAllParts = 2040;
// text numbers: end

/// The first selected entry from the top, or null.
QListWidgetItem* firstSelected(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return list->item(i);
    return nullptr;
}

// The object name is independent of the translated caption, so a button can be found by name in
// any language. The parent owns the button.
QPushButton* button(const QString& caption, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// setWindowFlags replaces the whole set of flags and hides a window already shown, so this belongs
// in the constructor, before the dialog is visible.
void fixedDialog(QDialog* d)
{
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    d->setModal(true);
}

}  // namespace

// The list is left empty for the caller. The buttons reach the click methods through lambdas, and
// these methods can also be called directly, as they take no arguments and read their state from
// the widgets.
Dialogform::Dialogform(QWidget* parent) : QDialog(parent)
{
    fixedDialog(this);
    setWindowTitle(text(kTextCatalogue));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(text(kTextData), this), 0, 0);
    layout->addWidget(new QLabel(text(kTextDescription), this), 0, 1);
    Katalog = new QListWidget(this);
    layout->addWidget(Katalog, 1, 0, 1, 2);
    layout->addWidget(new QLabel(text(kTextEntry), this), 2, 0);
    newentry = new QLineEdit(this);
    layout->addWidget(newentry, 2, 1);
    layout->addWidget(new QLabel(text(kTextDescription), this), 3, 0);
    beschreibung = new QLineEdit(this);
    layout->addWidget(beschreibung, 3, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = button(text(kTextOk), this, "OKButton");
    auto* cancel = button(text(kTextCancel), this, "CancelButton");
    auto* del = button(text(kTextDelete), this, "Deletebutton");
    auto* add = button(text(kTextNewEntry), this, "Newbutton");
    for (QPushButton* b : {ok, cancel, del, add})
        buttons->addWidget(b);
    layout->addLayout(buttons, 4, 0, 1, 2);
    connect(Katalog, &QListWidget::itemClicked, this, [this] { Katalog_Click(); });
    // A double click also sends a single click first, so the edit fields are filled before OK
    // runs.
    connect(Katalog, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(del, &QPushButton::clicked, this, [this] { Deletebutton_Click(); });
    connect(add, &QPushButton::clicked, this, [this] { Newbutton_Click(); });
}

// Copies the selected entry into the two edit fields. In "A1", tab, blank, "Bolt" the tab is at 2
// and the size is 8, so the first field gets the left 2 characters and the second the right 8 - 3
// - 1 = 4, "Bolt". An entry without a tab leaves both fields as they were.
void Dialogform::Katalog_Click()
{
    QListWidgetItem* it = firstSelected(Katalog);
    if (!it)
        return;
    const QString entry = it->text();
    const qsizetype tab = entry.indexOf(u'\t');
    if (tab < 0)
        return;
    newentry->setText(entry.left(tab));
    // The description follows the tab and its separator character.
    beschreibung->setText(entry.right(std::max<qsizetype>(0, entry.size() - (tab + 1) - 1)));
}

// The result is the part before the tab. Without a selection the dialog stays open; with an entry
// that has no tab it closes, but auswahltextflag is not set, so the caller sees no choice.
void Dialogform::OKButton_Click()
{
    QListWidgetItem* it = firstSelected(Katalog);
    if (!it)
        return;
    const qsizetype tab = it->text().indexOf(u'\t');
    if (tab >= 0) {
        auswahltext = it->text().left(tab);
        auswahltextflag = true;
    }
    hide();
}

// Only raises the flag; the caller takes the texts from newentry and beschreibung, which stay
// readable after hiding. The entry must not be empty, but the description may be.
void Dialogform::Newbutton_Click()
{
    if (newentry->text().isEmpty())
        return;
    newtext = true;
    hide();
}

// Nothing is removed here. The selection stays in place, so the caller can find the entry to
// delete from Katalog.
void Dialogform::Deletebutton_Click()
{
    if (!firstSelected(Katalog))
        return;
    deletetext = true;
    hide();
}

// Touches no result field, so a flag raised by an earlier showing of the same object remains until
// the caller clears it.
void Dialogform::CancelButton_Click() { hide(); }

KatDialog::KatDialog(QWidget* parent) : QDialog(parent)
{
    fixedDialog(this);
    setWindowTitle(text(kTextCatalogue));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text(kTextIdNo), this));
    Katalog = new QListWidget(this);
    layout->addWidget(Katalog);
    auto* buttons = new QHBoxLayout;
    auto* ok = button(text(kTextOk), this, "OKButton");
    auto* cancel = button(text(kTextCancel), this, "CancelButton");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(Katalog, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

// Unlike Dialogform, the entry is handed over whole, including a tab if it has one. Without a
// selection the dialog stays open.
void KatDialog::OKButton_Click()
{
    QListWidgetItem* it = firstSelected(Katalog);
    if (!it)
        return;
    auswahltext = it->text();
    auswahltextflag = true;
    hide();
}

void KatDialog::CancelButton_Click() { hide(); }

// The prompter is kept as a reference and must outlive the form.
frmLogin::frmLogin(platform::Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    fixedDialog(this);
    setWindowTitle(QStringLiteral("E-Mail Login"));
    auto* form = new QFormLayout(this);
    txtUserName = new QLineEdit(this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtempfname = new QLineEdit(this);
    txtadresse = new QLineEdit(this);
    txtbetreff = new QLineEdit(this);
    txtnote = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("User Name:"), txtUserName);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    form->addRow(QStringLiteral("Name des Empfängers:"), txtempfname);
    // A row can be hidden only after it has been added. The field still exists, so code that reads
    // or fills txtempfname keeps working.
    form->setRowVisible(txtempfname, false);
    form->addRow(QStringLiteral("E-Mail-Adresse des Empfängers:"), txtadresse);
    form->addRow(QStringLiteral("Betreff:"), txtbetreff);
    form->addRow(QStringLiteral("Note Text: (Musseingabe)"), txtnote);
    auto* ok = button(QStringLiteral("OK"), this, "cmdOK");
    auto* cancel = button(QStringLiteral("Cancel"), this, "cmdCancel");
    // Makes Enter in a single-line field press OK; in the note it starts a new line.
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Only the note is checked: an empty one gives a message and keeps the form open with its input.
// Address, user name and password may be blank here, so the caller has to deal with that.
void frmLogin::cmdOK_Click()
{
    if (txtnote->toPlainText().isEmpty()) {
        m_prompter.inform(QStringLiteral("Das Feld 'Note' ist leer!"), windowTitle(), platform::Prompter::Icon::Critical);
        return;
    }
    senden = true;
    hide();
}

// Clears senden explicitly, so a form sent once and then shown again and cancelled does not count
// as sent.
void frmLogin::cmdCancel_Click()
{
    senden = false;
    hide();
}

// checkboxflag starts as the given value and changes only on OK, so after Cancel the caller reads
// back what it passed in, whatever the box shows.
frmOptionen::frmOptionen(bool initial, QWidget* parent) : QDialog(parent), checkboxflag(initial)
{
    fixedDialog(this);
    setWindowTitle(text(kTextOptions));
    auto* layout = new QVBoxLayout(this);
    Checkalle = new QCheckBox(text(kTextAllParts), this);
    Checkalle->setChecked(checkboxflag);
    layout->addWidget(Checkalle);
    auto* buttons = new QHBoxLayout;
    auto* ok = button(text(kTextOk), this, "OKButton");
    auto* cancel = button(text(kTextCancel), this, "CancelButton");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { hide(); });
}

void frmOptionen::OKButton_Click()
{
    checkboxflag = Checkalle->isChecked();
    hide();
}

}  // namespace zarp::host
