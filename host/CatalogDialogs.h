#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zarp::platform {
class Prompter;
}

namespace zarp::host {

/// Catalog dialog over a two-column catalog ("value<TAB>description" per
/// entry): pick, add or delete an entry. The caller fills Katalog, shows the
/// dialog modally and reads the result fields after it hides; the fields
/// keep their values while the object lives.
class Dialogform : public QDialog {
    Q_OBJECT
public:
    explicit Dialogform(QWidget* parent = nullptr);

    QListWidget* Katalog = nullptr;
    QLineEdit* newentry = nullptr;
    QLineEdit* beschreibung = nullptr;

    QString auswahltext;
    bool auswahltextflag = false;
    bool newtext = false;
    bool deletetext = false;

    void Katalog_Click();
    void OKButton_Click();
    void Newbutton_Click();
    void Deletebutton_Click();
    void CancelButton_Click();
};

/// Catalog dialog that only picks an entry (the whole entry is the result).
class KatDialog : public QDialog {
    Q_OBJECT
public:
    explicit KatDialog(QWidget* parent = nullptr);

    QListWidget* Katalog = nullptr;
    QString auswahltext;
    bool auswahltextflag = false;

    void OKButton_Click();
    void CancelButton_Click();
};

/// Mail login and message form; its texts are fixed.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    /// prompter: what the form's messages are shown through.
    explicit frmLogin(platform::Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtempfname = nullptr;
    QLineEdit* txtadresse = nullptr;
    QLineEdit* txtbetreff = nullptr;
    QPlainTextEdit* txtnote = nullptr;
    bool senden = false;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    platform::Prompter& m_prompter;
};

/// Options: whether changes apply to all part reports.
class frmOptionen : public QDialog {
    Q_OBJECT
public:
    explicit frmOptionen(bool initial, QWidget* parent = nullptr);

    QCheckBox* Checkalle = nullptr;
    bool checkboxflag = false;

    void OKButton_Click();
};

}  // namespace zarp::host
