#include "reportlib/model/ReportFileEngine.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileFormat.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {
constexpr int kTextImportiert = 2068;  // "Data imported successfully."
}  // namespace

void ReportFileEngine::AddMerkTb(const QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral(".AddMerkTb \"") + sStr + u'"');
    if (!sStr.isEmpty()) {
        m_sTestplanZeilen << sStr;
        return;
    }
    // Every step goes on when one fails: the check list is a convenience.
    auto versuche = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    const QStringList kopf{ResText(1611), ResText(1612), ResText(1613), ResText(1615),
                           ResText(1614), ResText(1616), ResText(2484), QString()};
    static const char16_t* const kSpalten[] = {u"merkbez", u"sollwert", u"ot", u"ut", u"mass", u"messmittel"};
    QList<IReportFileHost::MerkmalWahl> liste;
    for (const QString& zeile : std::as_const(m_sTestplanZeilen)) {
        versuche([&] {
            const QStringList werte = zeile.split(u'^');
            IReportFileHost::MerkmalWahl w;
            w.spalten << werte.value(0);
            for (const char16_t* sym : kSpalten) {
                const int16_t p = MerkSymPosi(QString::fromUtf16(sym));
                w.spalten << (p >= 0 ? werte.value(p) : QString());
            }
            const double nr = std::round(vb::Val(werte.value(0)));
            w.spalten << QStringLiteral("%1").arg(qint64(nr), 7, 10, QChar(u'0'));
            w.zeile = zeile;
            liste << w;
        });
    }
    // Shown in the order of the characteristic numbers.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const auto& a, const auto& b) { return a.spalten.at(7) < b.spalten.at(7); });
    const int ergebnis = m_host.MerkmalCheckliste(kopf, liste);
    if (ergebnis == 1) {
        m_host.setBusy(true);
        versuche([&] {
            const TeilBericht* tb = bericht().zrpZarp()->teilBericht(m_nKopieTeil);
            m_nAktZeile = int16_t(tb ? tb->anzmerk() + 1 : 1);
        });
        for (const auto& w : std::as_const(liste)) {
            if (!w.gewaehlt)
                continue;
            versuche([&] {
                m_nAktTeilbericht = m_nKopieTeil;
                QString l = QStringLiteral("MERK=") + w.zeile;
                TransData(l);
            });
        }
        if (auto* m = maske())
            versuche([&] { m->GridEnable(m_nKopieTeil, true); });
        m_host.setBusy(false);
        Prompter::current().message(ResText(kTextImportiert), foundation::lib().MessModule.AppTitle,
                                    Prompter::Buttons::OkOnly, Prompter::Icon::None);
    }
    m_sTestplanZeilen.clear();
    if (ergebnis == 0) {
        IMaskControl* m = maske();
        versuche([&] { m_host.TestplanAnfrage(m ? m->MakeDataString() : QString()); });
    }
}

void ReportFileEngine::TransDataKopie(QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral("x = .TransDataKopie (\"") + sStr + QStringLiteral("\")"));
    if (sStr.isEmpty()) {
        KopierMenue();
        return;
    }
    ReportFileFormat::RestoreLineBreaks(sStr);
    m_colKopie << sStr;
}

void ReportFileEngine::KopierMenue()
{
    foundation::callLog().AddLog(QStringLiteral(".KopierMenue"));
    const int ergebnis = m_host.KopierDialog(m_colKopie);
    if (ergebnis == 3) {
        m_host.Assistent();
        return;
    }
    if (ergebnis != 1)
        return;
    const auto& zarp = bericht().zrpZarp();
    IMaskControl* m = maske();
    m_bKopieLaeuft = true;
    struct Ende {
        bool& b;
        ~Ende() { b = false; }
    } ende{m_bKopieLaeuft};
    if (m_bKopieOhneNummer)
        zarp->SetVariSym(QString(), QStringLiteral("l_b_nr"), 0);
    if (m)
        m->AddData(zarp->DataString());
    for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte; ++k) {
        TeilBericht* tb = zarp->teilBericht(k);
        if (!tb || !tb->m_bChange)
            continue;
        if (m) {
            m->ClearGrid(k);
            for (int16_t j = 1; j <= tb->anzmerk(); ++j)
                m->AddScroll(k, tb->MerkStr(j));
            m->GridEnable(k, true);
        }
        tb->m_bChange = false;
    }
    m_bKopieLaeuft = false;
    m_host.DisplayForm();
    if (m)
        m->setChangeMode(true);
}

}  // namespace zarp::model
