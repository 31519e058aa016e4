#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarp::dialogs {

/// The language choice: a sorted list of three languages; a double click
/// picks one and closes the window, which has no other way to close.
class frmLanguage {
public:
    using Shower = std::function<void(frmLanguage&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// The fixed caption and entries; they are not translated.
    static QString caption() { return QStringLiteral("Sprachauswahl"); }
    static QStringList entries();

    /// The language suffix of report-type files of the chosen entry ("" German).
    QString m_sSprache;
    /// The entry selected (from 0); "Deutsch" when the window opens.
    int selected = 0;

    void Show();
    /// A double click on the list: the selected entry's code.
    void choose();
};

}  // namespace zarp::dialogs
