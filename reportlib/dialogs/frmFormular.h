#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::dialogs {

/// The form-type release dialog: which input-form types are released and,
/// for each released type, which of its print languages may be used.
///
/// Its caller (the settings control's form-type set-up) fills the form
/// types and their available languages (AddFormular, AddSprache), passes
/// the current release string (SetValues), calls Work, shows it (Show) and
/// reads GetResult and m_iResult. A release string holds one entry per
/// released type, "<number>:" then "<code>:" per released language, then
/// "^"; numbers and codes compare as text.
///
/// The lists are headless; Show hands them to the dialog layer (the Qt
/// window of the library, or a test's fake), which ends it with accept() or
/// cancel().
class frmFormular {
public:
    /// One print language: its display name and its code.
    struct Sprache {
        QString name;
        QString code;
        bool operator==(const Sprache&) const = default;
    };
    /// One row of the form list with its two language lists.
    struct Formular {
        QString nr;             ///< the number (the row's tag)
        QString name;
        QString beschreibung;
        bool checked = false;   ///< released
        QList<Sprache> freigegeben;  ///< released languages, in the user's order
        QList<Sprache> vorhanden;    ///< languages the type exists in
    };

    /// Shows the dialog modally and returns when it ended.
    using Shower = std::function<void(frmFormular&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// 1 after Accept, 0 after Cancel or the close box.
    int16_t m_iResult = 0;

    // --- what the caller fills ---
    /// Appends a form type; returns its 0-based row.
    int AddFormular(const QString& nr, const QString& name, const QString& beschreibung);
    /// Appends an available print language to the form type of a row.
    void AddSprache(int row, const QString& name, const QString& code);
    /// Marks the release of a release string: the types whose numbers it
    /// names are checked and get the listed languages that they offer.
    /// Types and codes the lists lack are dropped; an empty string changes
    /// nothing.
    void SetValues(const QString& sStr);
    /// Makes the first form type current.
    void Work();
    /// Shows the dialog; without a dialog layer it ends as cancelled.
    void Show();
    /// The release string of the dialog's present state, also after Cancel
    /// or the close box (m_iResult tells the caller which).
    QString GetResult() const;

    // --- the lists as the dialog layer works them ---
    const QList<Formular>& formulare() const { return m_formulare; }
    /// The current form type (0-based), whose language lists show; -1 none.
    int16_t aktuell() const { return m_iAktuell; }
    /// The current type's language lists take changes (its row is checked
    /// when it became current or was last checked or unchecked).
    bool listenAktiv() const { return m_bListenAktiv; }
    /// The name of the current form type (Label5).
    QString aktuellerName() const { return m_sLabel5; }
    /// A click on a row of the form list.
    void zeileKlick(int row);
    /// The check box of a row changed.
    void zeileHaken(int row, bool checked);
    /// "<<" and a double click in the available list: copies that row of the
    /// current type's available list to its released list, unless a
    /// language of the same name is released already.
    void uebernehmen(int vorhandenRow);
    /// ">>" and a double click in the released list: removes that row.
    void entfernen(int freigegebenRow);
    /// "Alle": releases every available language not released yet.
    void alle();
    /// "Neu": empties the released list.
    void neu();
    void accept();
    /// Cancel, Escape and the close box.
    void cancel();

private:
    Formular* aktiveListen();
    void zeigen(int row);

    QList<Formular> m_formulare;
    int16_t m_iAktuell = -1;
    bool m_bListenAktiv = false;
    QString m_sLabel5;
};

}  // namespace zarp::dialogs
