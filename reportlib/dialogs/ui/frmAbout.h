#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarp::dialogs {

/// The report library's about box: the library's icon, name and version and
/// the maker's lines; below a sunken separator two text areas a caller may
/// fill (the print dialog describes the installed report type and the
/// installation folder there). Modal; OK, Enter and Escape close it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    /// True: a plain about box without the two text areas.
    void setSystem(bool value);
    /// The text of the report area (lblBericht).
    void setTitel(const QString& value);

    QLabel* lblTitle() const { return m_title; }
    QLabel* lblVersion() const { return m_version; }
    QLabel* lblBericht() const { return m_bericht; }
    /// The installation-path area; the caller sets its text.
    QLabel* lblInstPath() const { return m_instPath; }
    QPushButton* cmdOK() const { return m_ok; }

    /// "<prefix> major.minor.revision" of the report library.
    static QString versionLine();

private:
    QLabel* m_title;
    QLabel* m_version;
    QLabel* m_bericht;
    QLabel* m_instPath;
    QPushButton* m_ok;
};

}  // namespace zarp::dialogs
