/*
 * Collects lines the host hands over one at a time and, on an empty text, shows them in a dialog
 * and acts on its result. Test-plan rows wait in m_sTestplanZeilen; the ticked ones go through the
 * reader as MERK= lines, just as lines of a file would. Master-copy lines wait in m_colKopie for
 * the copy dialog, after which the mask is refilled from the report. The test-plan list is emptied
 * after its dialog, while the copy list stays until NeueKopie.
 */
#include "reportlib/model/ReportFileKopie.h"

#include "common/CommonState.h"
#include "reportlib/model/ReportFileContext.h"
#include "reportlib/model/ReportFileReader.h"
#include "reportlib/model/ReportFileWriter.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ClsLogging.h"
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
constexpr int kTextImported = 2068;  // "Data imported successfully."
}  // namespace

void ReportFileKopie::AddMerkTb(const QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral(".AddMerkTb \"") + sStr + u'"');
    if (!sStr.isEmpty()) {
        m_sTestplanZeilen << sStr;
        return;
    }
    // Every step goes on when one fails: the check list is a convenience.
    auto tryStep = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    QStringList header;
    for (const auto& sp : ChecklistenSpalten())
        header << sp.kopf;
    QList<IReportFileHost::MerkmalWahl> rows;
    for (const QString& row : std::as_const(m_sTestplanZeilen)) {
        // A row that fails here is left out of the list, and the others are still offered.
        tryStep([&] {
            IReportFileHost::MerkmalWahl w;
            w.spalten = ChecklistenTexte(row);
            w.zeile = row;
            rows << w;
        });
    }
    // Shown in the order of the characteristic numbers.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.spalten.at(7) < b.spalten.at(7); });
    // Result 1 imports the ticked rows and 0 passes the mask's data to TestplanAnfrage; any other
    // value just drops the collected rows.
    const int result = m_ctx.host.MerkmalCheckliste(header, rows);
    if (result == 1) {
        m_ctx.host.setBusy(true);
        int16_t nextLine = 1;
        tryStep([&] {
            const TeilBericht* tb = m_ctx.report().zrpZarp()->teilBericht(m_nKopieTeil);
            nextLine = int16_t(tb ? tb->anzmerk() + 1 : 1);
        });
        for (const auto& w : std::as_const(rows)) {
            if (!w.gewaehlt)
                continue;
            tryStep([&] {
                // The reader counts the lines on from where it stands.
                if (nextLine > 0) {
                    m_reader.setPosition(m_nKopieTeil, nextLine);
                    // Zero marks the position as set: setting it again for each row would write
                    // them all to the same line.
                    nextLine = 0;
                }
                // A local copy, because TransData takes its text by reference and may restore line
                // breaks in it.
                QString l = QStringLiteral("MERK=") + w.zeile;
                m_reader.TransData(l);
            });
        }
        if (auto* m = m_ctx.mask())
            tryStep([&] { m->GridEnable(m_nKopieTeil, true); });
        // Reached even when single lines fail, as tryStep swallows their exceptions; otherwise the
        // host would stay busy.
        m_ctx.host.setBusy(false);
        m_ctx.prompter.message(ResText(kTextImported), common::commonState().AppTitle,
                               Prompter::Buttons::OkOnly, Prompter::Icon::None);
    }
    // Emptied before the request below, so rows that arrive during it start a new list.
    m_sTestplanZeilen.clear();
    if (result == 0) {
        IMaskControl* m = m_ctx.mask();
        tryStep([&] { m_ctx.host.TestplanAnfrage(m ? m->MakeDataString() : QString()); });
    }
}

QList<ReportFileKopie::ChecklistenSpalte> ReportFileKopie::ChecklistenSpalten()
{
    // The order must match the texts built by ChecklistenTexte; the sort in AddMerkTb relies on
    // the key being at index 7.
    return {{ResText(1611), 1000}, {ResText(1612), 1500}, {ResText(1613), 1200}, {ResText(1614), 600},
            {ResText(1615), 600},  {ResText(1616), 800},  {ResText(2484), 1000}, {QString(), 0}};
}

QStringList ReportFileKopie::ChecklistenTexte(const QString& sZeile)
{
    // Shown under the headers above: "UT" over the upper tolerance "ot",
    // "LT" over the lower one "ut".
    static const char16_t* const kSpalten[] = {u"merkbez", u"sollwert", u"ot", u"ut", u"mass", u"messmittel"};
    const QStringList values = sZeile.split(u'^');
    QStringList texte{values.value(0)};
    for (const char16_t* sym : kSpalten) {
        const int16_t p = ReportFileWriter::MerkSymPosi(QString::fromUtf16(sym));
        texte << (p >= 0 ? values.value(p) : QString());
    }
    // The sort key: the number read from the first value, seven digits.
    const double nr = std::round(vb::Val(values.value(0)));
    // Padding makes the text comparison follow the numbers: "2" and "10" become "0000002" and
    // "0000010". A value without a leading number gives "0000000", and the stable sort keeps such
    // rows in arrival order.
    texte << QStringLiteral("%1").arg(qint64(nr), 7, 10, QChar(u'0'));
    return texte;
}

void ReportFileKopie::TransDataKopie(QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral("x = .TransDataKopie (\"") + sStr + QStringLiteral("\")"));
    if (sStr.isEmpty()) {
        KopierMenue();
        return;
    }
    ReportFileFormat::RestoreLineBreaks(sStr);
    m_colKopie << sStr;
}

void ReportFileKopie::KopierMenue()
{
    foundation::callLog().AddLog(QStringLiteral(".KopierMenue"));
    // Only result 1 goes on to refresh the mask; 3 opens the assistant instead, and anything else
    // leaves the mask as it is.
    const int result = m_ctx.host.KopierDialog(m_colKopie);
    if (result == 3) {
        m_ctx.host.Assistent();
        return;
    }
    if (result != 1)
        return;
    const auto& zarp = m_ctx.report().zrpZarp();
    IMaskControl* m = m_ctx.mask();
    m_bKopieLaeuft = true;
    // Resets the flag when a call below throws, so it cannot stay set after a failed refill.
    struct Restore {
        bool& b;
        ~Restore() { b = false; }
    } restore{m_bKopieLaeuft};
    // Has to come before DataString is read below, or the mask would still get the old l_b_nr.
    if (m_ctx.settings.m_bKopieOhneNummer)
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
        // Cleared even without a mask, so the next copy refills only part reports changed since
        // this one.
        tb->m_bChange = false;
    }
    // Lowered before the form is displayed, not just at the end of the scope, so the calls below
    // no longer run as part of the refill.
    m_bKopieLaeuft = false;
    m_ctx.host.DisplayForm();
    if (m)
        m->setChangeMode(true);
}

}  // namespace zarp::model
