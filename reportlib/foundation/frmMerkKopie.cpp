/*
 * Keeps the rows, columns and captions of a selection list and runs it through a replaceable
 * window function. The caller fills the list, calls Show and then reads the result and
 * gewaehlteTags; in between, the window function changes row selections and ends the list through
 * ende. The layout calculation stands apart and uses no state of the object.
 */
#include "reportlib/foundation/frmMerkKopie.h"

#include <algorithm>
#include <cmath>

namespace zarp::foundation {

namespace {

// The function-local static is built at first use, so setShower also works during the static
// initialisation of other files.
frmMerkKopie::Shower& shower()
{
    static frmMerkKopie::Shower s;
    return s;
}

}  // namespace

void frmMerkKopie::setShower(Shower s) { shower() = std::move(s); }

frmMerkKopie::frmMerkKopie(Beschriftung beschriftung) : m_text(std::move(beschriftung)), m_sOk(m_text.ok) {}

void frmMerkKopie::addSpalte(const QString& kopf, int breite) { m_spalten.append({kopf, std::max(0, breite)}); }

void frmMerkKopie::addZeile(const QStringList& texte, const QString& tag) { m_zeilen.append({texte, tag, true}); }

void frmMerkKopie::sortiere(int nSpalte)
{
    // value() yields an empty text for a missing column, so short rows sort to the top instead of
    // failing.
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(),
                     [nSpalte](const Zeile& a, const Zeile& b) { return a.texte.value(nSpalte) < b.texte.value(nSpalte); });
}

QStringList frmMerkKopie::gewaehlteTags() const
{
    QStringList tags;
    for (const Zeile& z : m_zeilen)
        if (z.gewaehlt)
            tags << z.tag;
    return tags;
}

void frmMerkKopie::ButtonSetzen(int16_t nWert)
{
    if (nWert == 2)
        m_sOk = m_text.exportText;
    else if (nWert == 1)
        m_sOk = m_text.importText;
}

void frmMerkKopie::Show()
{
    // Nothing decided until a button is pressed: a window closed otherwise
    // counts as Cancel.
    m_iResult = -1;
    m_bOk = false;
    if (shower())
        shower()(*this);
}

void frmMerkKopie::setGewaehlt(int nZeile, bool bGewaehlt)
{
    if (nZeile >= 0 && nZeile < m_zeilen.size())
        m_zeilen[nZeile].gewaehlt = bGewaehlt;
}

void frmMerkKopie::ende(int16_t nErgebnis)
{
    m_iResult = nErgebnis;
    m_bOk = nErgebnis == 1;
}

frmMerkKopie::Anordnung frmMerkKopie::anordnen(QSize innen, QSize ok, QSize abbrechen, QSize zurueck, double twipsJeEinheit)
{
    // The margins are fixed in twips.
    const auto t = [twipsJeEinheit](int twips) { return int(std::lround(twips / twipsJeEinheit)); };
    const int w = innen.width(), h = innen.height();
    Anordnung a;
    const QSize liste(w - t(100), h - 2 * ok.height());
    a.listeGueltig = liste.width() >= 0 && liste.height() >= 0;
    a.liste = QRect(QPoint(t(100), 0), a.listeGueltig ? liste : QSize());
    a.abbrechen = QRect(QPoint(w - abbrechen.width() - t(100), h - abbrechen.height() - t(50)), abbrechen);
    // OK ends 100 twips left of Cancel. With one twip per unit, w = 6870 and buttons 1000 wide,
    // Cancel starts at 5770 and OK at 4670, ending at 5670.
    a.ok = QRect(QPoint(w - abbrechen.width() - t(200) - ok.width(), h - abbrechen.height() - t(50)), ok);
    a.zurueck = QRect(QPoint(w - ok.width() - t(2000) - zurueck.width(), h - ok.height() - t(50)), zurueck);
    return a;
}

}  // namespace zarp::foundation
