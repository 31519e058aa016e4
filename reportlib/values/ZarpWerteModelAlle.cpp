// The entry model for all characteristics of a part report: one grid row
// per characteristic, rating parts kept per characteristic and written back
// behind the values.
#include "common/CommonState.h"
#include "reportlib/values/ZarpWerteModel.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "common/MessModuleValues.h"
#include "reportlib/values/WerteMask.h"

namespace zarp::values {

using platform::ResourceModule::ResText;
using vb::step;

namespace {
// A value without a rating of its own gets these eight signs. A stored rating starts at its first
// degree sign, so this default has the same form as one read from the text.
const QString kEmptyRating = QString::fromUtf8("°°°°°°°°");
const QChar kDegree(0x00B0);
}  // namespace

// Mode 1 shows all characteristics. The mask gets the mode twice, as a plain on/off for any
// non-zero mode and as the number itself, while the model's own controls react to mode 1 alone.
void ZarpWerteModel::setGridModeAlle(int16_t nMode)
{
    m_iCheckMode = nMode;
    if (m_mask) {
        step([&] { m_mask->setGridModeSeven(nMode != 0); });
        step([&] { m_mask->setGridModeAlle(nMode); });
    }
    const bool all = nMode == 1;
    m_controls.modeChoiceEnabled = !all;
    m_controls.optionnavText = {ResText(all ? 2220 : 2222), ResText(all ? 2221 : 2223)};
    emit changed();
}

// Lays out the number and name columns first and then one column per piece, so piece i stands in
// grid column i + 2. rowCharts and buildAll count on that offset.
void ZarpWerteModel::buildAllGrid()
{
    if (!m_mask)
        return;
    const int16_t n = m_nStp;
    startGrid(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,"));
    const int a = textWidth(QStringLiteral("88888.8888"));
    step([&] { m_mask->AddScrollData(1, QStringLiteral("POSI=pos,Nr.,15,") + QString::number(a) + QStringLiteral(",8,G,0,1,1,1"), false); });
    step([&] { m_mask->AddScrollData(1, QStringLiteral("POSI=pos,Merkmal,15,") + QString::number(a + 1130) + QStringLiteral(",8,G,0,1,1,1"), false); });
    for (int i = 1; i <= n; ++i) {
        const QString caption = ResText(2377) + u' ' + QString::number(i);
        step([&] { m_mask->AddScrollData(1, QStringLiteral("POSI=pos,") + caption + QStringLiteral(",15,") + QString::number(a) + QStringLiteral(",8,G,0,1,1,0"), false); });
    }
    step([&] { m_mask->AddScrollData(1, QString(), true); });
    // The columns take (n + 2) * a + 1130 in all, as only the name column has the extra 1130. With
    // 5 pieces that is 7a + 1130, and the 2260 here leaves another 1130 to spare.
    placeGrid((n + 2) * a + 2260, 200, m_controls.optSelected >= 2 ? 7500 : 7000);
    step([&] { m_mask->ArrangeFields(); });
    m_bAllLayout = true;
}

// Loads one characteristic per call. With two pieces, "*k*1.2°a:3.4:" loses its star prefix,
// stores the ratings "°a" and the default, and enters the row "1.2^3.4".
void ZarpWerteModel::WerteStrAlleMerkmale(const QString& sText, const QString& sMerkmal, int16_t nRow)
{
    try {
        const int k = m_nLoaded;
        m_sReceived = sText;
        QString text = sText;
        if (text.startsWith(u'*')) {
            // Without a second star the text is kept whole, first star included.
            const int close = int(text.indexOf(u'*', 1));
            if (close >= 0)
                text = text.mid(close + 1);
        }
        if (!m_bAllLayout) {
            m_nMode = 3;
            selectOption(3);
            showStp(m_nStp);
            buildAllGrid();
        }
        const int16_t n = m_nStp;
        MerkmalBewertung ratings;
        QString values;
        // The values stay empty here, yet one blank row is still added below, so the grid rows and
        // the rating entries keep the same count.
        if (text.isEmpty()) {
            for (int j = 0; j < n; ++j)
                ratings.set(j, kEmptyRating);
        } else {
            const int colons = int(text.count(u':'));
            // Each piece ends with a colon, so three pieces need "a:b:c:" and "a:b:c" is refused.
            // The return comes before the counter and the ratings are touched, so a refused text
            // leaves no half-loaded characteristic.
            if (colons != n && colons != 0) {
                m_prompter.message(ResText(2180), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                                   platform::Prompter::Icon::Critical);
                m_bFehler = true;
                return;
            }
            // A text without a colon is taken as it stands, with empty ratings instead of the
            // default signs.
            if (colons == 0) {
                for (int j = 0; j < n; ++j)
                    ratings.set(j, QString());
                values = text;
            } else {
                const QStringList elements = text.split(u':');
                QStringList parts;
                // The element behind the last colon is no piece and is left out.
                for (qsizetype j = 0; j + 1 < elements.size(); ++j) {
                    const QString& e = elements[j];
                    const qsizetype deg = e.indexOf(kDegree);
                    if (deg >= 0) {
                        parts << e.left(deg);
                        ratings.set(int(j), e.mid(deg));
                    } else {
                        parts << e;
                        ratings.set(int(j), kEmptyRating);
                    }
                }
                values = parts.join(u':');
            }
        }
        if (int(m_bewertung.size()) <= k)
            m_bewertung.resize(size_t(k + 1));
        m_bewertung[size_t(k)] = ratings;
        m_bewertung.resize(size_t(k + 2));  // one entry more than loaded, as the table grows
        m_nLoaded = int16_t(k + 1);
        // The added semicolon guarantees at least one group, and the empty piece behind it is
        // skipped by the loop.
        const QStringList groups = (values + u';').split(u';');
        for (qsizetype g = 0; g + 1 < groups.size(); ++g)
            m_mask->AddScroll(1, QString(groups[g]).replace(u':', u'^'));
        m_mask->AddMerkmal(1, nRow, sMerkmal);
        rowCharts(1);
        m_mask->MakeNummerGrid(true, 1);
    } catch (...) {
        // a failure ends loading this characteristic quietly
    }
    emit changed();
}

void ZarpWerteModel::rowCharts(int16_t r)
{
    if (!m_mask)
        return;
    clearCharts();
    m_controls.frmStpEnabled = m_nStp <= 0;
    const QStringList cells = m_mask->GetGridData(1, r).split(u'^');
    // Cells 0 and 1 hold the number and the name, so the pieces start at 2. Blank and non-numeric
    // cells add no point to the charts.
    for (qsizetype i = 2; i < cells.size(); ++i) {
        const QString& cell = cells[i];
        if (!cell.trimmed().isEmpty() && vb::IsNumeric(common::MessModule::KommaZuPunkt(cell), QLocale::c()))
            addToCharts(common::MessModule::ZahlWert(common::MessModule::KommaZuPunkt(cell)));
    }
    emit chartsChanged();
    emit changed();
}

// Writes each value with its rating and a colon, and ends each row with "^". With prefix "P" and
// two pieces, "1.2" rated "°a" and a blank give "P1.2°a::^", while a row without values shrinks to
// "P^".
QString ZarpWerteModel::buildAll(const QString& prefix) const
{
    QString out;
    const int16_t rows = m_mask->AnzRowsAlle(1);
    for (int16_t b = 1; b <= rows; ++b) {
        QString row = prefix;
        bool any = false;
        for (int i = 1; i <= m_nStp; ++i) {
            const QString cell = m_mask->GetGridDataMatrix(1, b, int16_t(i + 2));
            row += cell;
            // A rating is written only behind a value, so emptying a cell drops its rating from
            // the result too.
            if (!cell.isEmpty()) {
                any = true;
                // A row beyond the loaded characteristics has no rating parts.
                if (b - 1 < m_nLoaded)
                    row += m_bewertung[size_t(b - 1)].at(i - 1);
            }
            row += u':';
        }
        out += (any ? row : prefix) + u'^';
    }
    return out;
}

}  // namespace zarp::values
