#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zarp::foundation {

/// The check list "Accept characteristics": rows of characteristics with
/// their main columns, all starting selected; the user keeps or drops rows,
/// then accepts, goes back or cancels. Each row carries its whole value
/// line in its tag; the columns only show parts of it, and what the caller
/// takes over is always the tag.
///
/// The list is headless and serves both libraries: the caller gives the
/// captions (the report library its numbered texts, the mask library its
/// fixed ones), fills the columns and rows, and calls Show, which hands the
/// list to the window layer (the Qt window, or a test's fake). The window
/// ends it with annehmen(), zurueck() or abbrechen().
class frmMerkKopie {
public:
    /// The captions of the window and its buttons.
    struct Beschriftung {
        QString form;        ///< window title
        QString zurueck;     ///< Back button
        QString ok;          ///< OK button as it starts
        QString abbrechen;   ///< Cancel button
        QString exportText;  ///< OK button after ButtonSetzen(2)
        QString importText;  ///< OK button after ButtonSetzen(1)
    };
    /// One column of the list: header and width in twips (0 hides it).
    struct Spalte {
        QString kopf;
        int breite = 0;
    };
    /// One row: the texts of its columns, its value line and whether it is
    /// selected.
    struct Zeile {
        QStringList texte;
        QString tag;
        bool gewaehlt = true;
    };

    /// Shows the list modally and returns when it ended.
    using Shower = std::function<void(frmMerkKopie&)>;
    /// Installs the window layer (an empty function removes it).
    static void setShower(Shower shower);

    explicit frmMerkKopie(Beschriftung beschriftung);

    /// 1 accepted, 0 Back, -1 cancelled.
    int16_t m_iResult = -1;
    /// True only when accepted.
    bool m_bOk = false;

    /// The window's size in twips when it opens.
    static constexpr QSize kGroesse{6870, 4650};

    // --- ListView1 as the caller fills it ---
    void addSpalte(const QString& kopf, int breite);
    /// Appends a selected row; a row with fewer texts than columns shows
    /// the missing ones empty.
    void addZeile(const QStringList& texte, const QString& tag);
    const QList<Spalte>& spalten() const { return m_spalten; }
    const QList<Zeile>& zeilen() const { return m_zeilen; }
    /// Sorts the rows ascending by the text of column nSpalte (from 0);
    /// rows of equal text keep their order.
    void sortiere(int nSpalte);
    /// The tags of the selected rows, in list order.
    QStringList gewaehlteTags() const;

    /// 2 labels the OK button "Export", 1 "Import"; other values leave it.
    void ButtonSetzen(int16_t nWert);

    const Beschriftung& beschriftung() const { return m_text; }
    QString okText() const { return m_sOk; }

    /// Shows the list modally; without a window layer it ends as cancelled.
    void Show();

    // --- the list as the window layer works it ---
    void setGewaehlt(int nZeile, bool bGewaehlt);
    void annehmen() { ende(1); }
    void zurueck() { ende(0); }
    void abbrechen() { ende(-1); }

    /// Where the window places list and buttons for an inner size (all in
    /// one unit, twipsJeEinheit twips each): the list fills the top, Cancel
    /// and OK sit at the bottom right, Back further left. Buttons keep their
    /// size; a list that would get a negative size keeps its place
    /// (listeGueltig false), as a window too small for it does.
    struct Anordnung {
        QRect liste, abbrechen, ok, zurueck;
        bool listeGueltig = true;
    };
    static Anordnung anordnen(QSize innen, QSize ok, QSize abbrechen, QSize zurueck, double twipsJeEinheit);

private:
    void ende(int16_t nErgebnis);

    Beschriftung m_text;
    QString m_sOk;
    QList<Spalte> m_spalten;
    QList<Zeile> m_zeilen;
};

}  // namespace zarp::foundation
