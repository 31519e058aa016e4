#include "reportlib/dialogs/frmTitel.h"

#include "common/CommonState.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/MessModuleCodes.h"

#include <algorithm>

namespace zarp::dialogs {

namespace {

frmTitel::Shower& titelShower()
{
    static frmTitel::Shower s;
    return s;
}

constexpr int kTextPflicht = 1605;
constexpr int kTextWahl = 1607;

/// The items of a list whose every item is followed by sep.
QStringList items(const QString& list, QChar sep)
{
    QStringList parts = list.split(sep);
    parts.removeLast();
    return parts;
}

void message(platform::Prompter& prompter, const QString& text)
{
    prompter.message(text, common::commonState().AppTitle);
}

}  // namespace

void frmTitel::setShower(Shower s) { titelShower() = std::move(s); }

void frmTitel::listenBauen()
{
    m_varis = m_sQuellVaris.split(u'$');
    m_lbls = m_sQuellLbls.split(u'$');
}

void frmTitel::listenFreigeben()
{
    m_varis.clear();
    m_lbls.clear();
}

QString frmTitel::label(const QString& vari) const
{
    const qsizetype i = m_varis.indexOf(vari);
    return i < 0 ? vari : m_lbls.value(i);
}

QString frmTitel::variable(const QString& lbl) const
{
    const qsizetype i = m_lbls.indexOf(lbl);
    return i < 0 ? lbl : m_varis.value(i);
}

void frmTitel::DoWork()
{
    const auto& texts = platform::ownStringTable();
    m_sPflichtText = texts.ResText(kTextPflicht) + u' ';
    m_sWahlText = texts.ResText(kTextWahl);
    m_lstQuell.clear();
    m_lstReihenfolge.clear();

    // Only the pairs both lists hold are ordered; the rest stays behind them.
    QStringList lbls = m_sQuellLbls.split(u'$');
    QStringList varis = m_sQuellVaris.split(u'$');
    const qsizetype n = std::min(lbls.size(), varis.size()) - 1;
    if (n >= 2) {
        try {
            foundation::MessModule::SortiereText(lbls, varis, 0, int32_t(n - 1));
        } catch (const std::exception&) {
        }
    }
    m_sQuellLbls = lbls.join(u'$');
    m_sQuellVaris = varis.join(u'$');
    listenBauen();

    // Every variable is offered, chosen or not; labels stay ascending with
    // equal ones in the order they came.
    for (const QString& vari : items(m_sQuellVaris, u'$')) {
        const QString lbl = label(vari);
        if (!lbl.isEmpty())
            m_lstQuell.insert(std::upper_bound(m_lstQuell.begin(), m_lstQuell.end(), lbl), lbl);
    }
    for (const QString& vari : items(m_sZielVaris, u'$'))
        m_lstReihenfolge.append(label(vari));
}

void frmTitel::Show()
{
    if (titelShower())
        titelShower()(*this);
    else
        cancel();
}

QString frmTitel::zuordnung(QString& sStr)
{
    listenBauen();
    QString result;
    for (const QString& vari : items(sStr, u'^'))
        result += label(vari) + u'^';
    listenFreigeben();
    return result;
}

void frmTitel::hinzufuegen(int quellRow)
{
    if (quellRow < 0 || quellRow >= m_lstQuell.size()) {
        message(m_prompter, m_sWahlText);
        return;
    }
    const QString lbl = m_lstQuell.at(quellRow);
    if (!m_lstReihenfolge.contains(lbl))
        m_lstReihenfolge.append(lbl);
}

void frmTitel::entfernen(int reihenfolgeRow)
{
    // The first entry of that text goes, should the list hold it twice.
    if (reihenfolgeRow >= 0 && reihenfolgeRow < m_lstReihenfolge.size())
        m_lstReihenfolge.removeOne(QString(m_lstReihenfolge.at(reihenfolgeRow)));
}

void frmTitel::standard()
{
    m_lstReihenfolge.clear();
    for (const QString& vari : items(m_sDefVaris, u'$'))
        m_lstReihenfolge.append(label(vari));
}

void frmTitel::neu() { m_lstReihenfolge.clear(); }

bool frmTitel::accept()
{
    QStringList chosen;
    QString ziel;
    for (const QString& lbl : m_lstReihenfolge) {
        chosen << variable(lbl);
        ziel += chosen.last() + u'$';
    }
    m_sZielVaris = ziel;
    // A mandatory symbol must be one of the chosen variables itself: a
    // longer symbol that merely contains it does not stand in for it.
    bool complete = true;
    for (const QString& sym : items(m_sPflichtSyms, u'^')) {
        if (!chosen.contains(sym)) {
            message(m_prompter, m_sPflichtText + u' ' + label(sym));
            complete = false;
        }
    }
    if (complete)
        listenFreigeben();
    return complete;
}

void frmTitel::cancel()
{
    strReturn = QStringLiteral("-1");
    listenFreigeben();
}

}  // namespace zarp::dialogs
