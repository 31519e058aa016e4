#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QPushButton;

namespace zarp::dialogs {

/// The program's about box: a picture strip at the right edge, the product
/// name picture and the maker's logo beside a column of dark blue lines on a
/// pale background (the version, the maker's name, web and e-mail lines and
/// the postal, telephone and fax lines of two offices), and a picture
/// button that closes it (Enter and Escape too). Modal, no result.
///
/// The texts come from the string table of whoever shows the box: the
/// desktop program passes its own (desktopTexts is built there); the
/// library's copy, which nothing opens, has libraryTexts.
class frmAboutNew : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString caption;
        /// Put in front of the version ("Version").
        QString versionPrefix;
        std::array<QString, 2> hxName;   ///< the maker's name lines
        std::array<QString, 2> web;      ///< web and e-mail
        std::array<QString, 8> offices;  ///< postal, telephone and fax lines of two offices
        /// The product name picture beside the lines (the library's copy has none).
        bool namePicture = true;
    };

    explicit frmAboutNew(const Texts& texts, QWidget* parent = nullptr);

    /// The library's copy: the prefix is text 1003 of the library's table in
    /// its default language, the maker lines its texts 1004 to 1006.
    static Texts libraryTexts();
    /// "<prefix> major.minor.revision" of this build.
    static QString versionLine(const QString& prefix);

    /// The library's copy takes these and does nothing with them.
    void setSystem(bool) {}
    void setTitel(const QString&) {}

    QLabel* lblVersion() const { return m_version; }
    QPushButton* cmdOK() const { return m_ok; }

private:
    QLabel* m_version;
    QPushButton* m_ok;
};

}  // namespace zarp::dialogs
