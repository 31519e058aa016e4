#include "reportlib/model/ReportFileEngine.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"

#include <QLocale>

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {

constexpr int kTextTeilFehlt = 2066;    // "Part report not found."
constexpr int kTextSemantik = 2067;     // "Semantics not found."
constexpr int kTextImportiert = 2068;   // "Data imported successfully."
constexpr int kTextKeineDaten = 2080;   // "No data found."

/// A range bound "9.9" read as a number, rounded to 5 places, written with ".".
QString grenze(QString s)
{
    const QLocale loc;
    s.replace(u'.', loc.decimalPoint());
    const auto v = vb::parseLocaleNumber(s, loc);
    if (!v)
        throw vb::VbError(13, QStringLiteral("Type mismatch"));
    return vb::formatNumber(foundation::MessModule::Runden(*v, 5), loc).replace(loc.decimalPoint(), QStringLiteral("."));
}

QString messwerte(QString f)
{
    if (f.endsWith(u'$')) {
        f.chop(1);
    } else if (const qsizetype q = f.indexOf(u'?'); q >= 0) {
        f = grenze(f.left(q)) + u'-' + grenze(f.mid(q + 1));
    }
    return f.replace(u'$', u';');
}

}  // namespace

void ReportFileEngine::SendImportData(const QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral(".SendImportData (\"") + sStr + QStringLiteral("\")"));
    if (sStr.startsWith(u"MERK=")) {
        m_sImportZeilen << sStr.mid(5);
        return;
    }
    if (!sStr.startsWith(u"ENDE") || m_sImportTeilbericht.isEmpty())
        return;
    const auto& zarp = bericht().zrpZarp();
    int16_t k = 0;
    for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte && !k; ++i)
        if (const TeilBericht* t = zarp->teilBericht(i); t && t->Name() == m_sImportTeilbericht)
            k = i;
    const auto info = Prompter::Icon::Information;
    auto meldeText = [](const QString& text, Prompter::Icon icon) {
        Prompter::current().message(text, foundation::lib().MessModule.AppTitle, Prompter::Buttons::OkOnly, icon);
    };
    if (!k) {
        m_nAktTeilbericht = 0;
        meldeText(u'\'' + m_sImportTeilbericht + QStringLiteral("' ") + ResText(kTextTeilFehlt), info);
        return;
    }
    TeilBericht* tb = zarp->teilBericht(k);
    if (tb->Symbols().isEmpty() && (tb->anzmerk() > 0 || !m_sImportZeilen.isEmpty())) {
        meldeText(ResText(kTextSemantik), Prompter::Icon::Critical);
        return;
    }

    // Every row is converted and merged on a copy first: a row that fails
    // leaves the part report and the collected rows as they were.
    const int16_t alteZeilen = tb->anzmerk();
    QStringList gehalten;
    for (int16_t i = 1; i <= alteZeilen; ++i)
        gehalten << tb->MerkStr(i);
    const qsizetype spalten = tb->Symbols().split(u'^').size() - 1;
    static const char16_t* const kSpalten[] = {u"pos", u"merkbez", u"sollwert", u"ot", u"ut", u"ist1", u"mass"};
    for (const QString& zeile : std::as_const(m_sImportZeilen)) {
        const QStringList felder = zeile.split(u'^');
        QStringList zellen(std::max<qsizetype>(spalten, 0));
        for (int f = 0; f < 7; ++f) {
            const int16_t p = tb->SymPosi(QString::fromUtf16(kSpalten[f]));
            if (p < 0)
                continue;
            while (zellen.size() <= p)
                zellen << QString();
            zellen[p] = f == 5 ? messwerte(felder.value(f)) : felder.value(f);
        }
        QString neu;
        for (const QString& z : std::as_const(zellen))
            neu += z + u'^';
        if (!MergeIstWerte(gehalten, neu, QStringLiteral("pos,merkbez"), k, QStringLiteral("1")))
            gehalten << neu;
    }

    m_nAktTeilbericht = k;
    IMaskControl* m = maske();
    if (alteZeilen > 0) {
        tb->Clear();
        if (m)
            m->ClearGrid(k);
    }
    m_nAktZeile = 1;
    // The lines are in the part report's own order already: passing them
    // through the host's column list would empty every column it lacks.
    auto& mm = foundation::lib().MessModule;
    const foundation::csvSep hostListe = mm.MerkSym;
    mm.MerkSym = foundation::csvSep();
    bool weiter = false;
    try {
        for (const QString& z : std::as_const(gehalten)) {
            QString l = QStringLiteral("MERK=") + z;
            TransData(l);
            weiter = true;
        }
    } catch (...) {
        mm.MerkSym = hostListe;
        throw;
    }
    mm.MerkSym = hostListe;
    m_sImportZeilen.clear();
    m_host.LocFormular(1);
    if (auto* m2 = maske()) {
        m2->GridEnable(k, true);
        m2->tabStrip_Click();
    }
    meldeText(ResText(weiter ? kTextImportiert : kTextKeineDaten), info);
}

}  // namespace zarp::model
