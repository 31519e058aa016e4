#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// The title line and selection list dialog: the user composes an ordered
/// list of variables (field symbols) from the available variables, shown by
/// their labels. It defines the title line or the report selection list;
/// storing the list is the caller's work.
///
/// A caller sets m_sQuellVaris, m_sQuellLbls, m_sDefVaris, m_sZielVaris and
/// m_sPflichtSyms, calls DoWork and Show, then reads m_sZielVaris unless
/// strReturn is "-1" (cancelled). Without showing anything, zuordnung turns
/// a variable list into the labels of its variables.
///
/// The lists are headless; Show hands them to the dialog layer (the Qt
/// window of the library, or a test's fake). It ends with an Accept that
/// passed the mandatory check, or with cancel(); the close box is a Cancel.
class frmTitel {
public:
    /// prompter: what the form asks the user through.
    explicit frmTitel(platform::Prompter& prompter) : m_prompter(prompter) {}

    /// Shows the dialog modally and returns when it ended.
    using Shower = std::function<void(frmTitel&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// Available variables, each followed by "$"; DoWork orders them by label.
    QString m_sQuellVaris;
    /// In: the current definition; out after Accept: the chosen variables,
    /// each followed by "$" ("" for none).
    QString m_sZielVaris;
    /// The list the Default button offers ("$" after each item).
    QString m_sDefVaris;
    /// Labels of the available variables, in their order ("$" after each).
    QString m_sQuellLbls;
    /// Mandatory symbols, each followed by "^"; empty for none.
    QString m_sPflichtSyms;
    /// "-1" after Cancel (or the close box); otherwise as the caller set it.
    QString strReturn;

    /// Orders the available variables by label and fills both lists.
    void DoWork();
    /// Shows the dialog; without a dialog layer it ends as cancelled.
    void Show();
    /// The labels of the variables of a "^"-list, each followed by "^"; a
    /// variable without a label is given as itself.
    QString zuordnung(QString& sStr);

    // --- the lists as the dialog layer works them ---
    /// lstQuell: labels of the available variables, ascending.
    const QStringList& quellListe() const { return m_lstQuell; }
    /// lstReihenfolge: the chosen list by labels, in its order.
    const QStringList& reihenfolge() const { return m_lstReihenfolge; }
    /// ">>" and a double click in the available list, on the selected row
    /// (-1 for none: the user is asked to select one first).
    void hinzufuegen(int quellRow);
    /// "<<" and a double click in the chosen list, on the selected row.
    void entfernen(int reihenfolgeRow);
    /// "Default": the chosen list becomes the default list.
    void standard();
    /// "New": the chosen list is emptied.
    void neu();
    /// "&Accept": stores the chosen list in m_sZielVaris, then checks the
    /// mandatory symbols; true when the dialog ends, false (one message per
    /// missing symbol) when it stays open.
    bool accept();
    /// Cancel, Escape and the close box.
    void cancel();

private:
    platform::Prompter& m_prompter;
    void listenBauen();
    void listenFreigeben();
    QString label(const QString& vari) const;
    QString variable(const QString& lbl) const;

    QStringList m_varis;
    QStringList m_lbls;
    QStringList m_lstQuell;
    QStringList m_lstReihenfolge;
    QString m_sPflichtText;
    QString m_sWahlText;
};

}  // namespace zarp::dialogs
