/*
 * Converts host rows into the form the export walks, checks a table of them, and matches
 * part-report names with the codes 1 to 3. Conversion comes before the check, which reads the
 * computed level and repeated flag, not the host's texts. No state is kept between calls, and the
 * check ends at the first rule that is broken.
 */
#include "reportlib/formats/iqs/IqsMappingRow.h"

#include "reportlib/formats/iqs/IqsTexts.h"

#include <algorithm>

namespace zarp::iqs {

// An empty path gives 1, "1.2.3" with its two dots gives 3, and a path with six dots is capped at
// 5.
int IqsMappingRow::levelOf(const QString& path) { return 1 + int(std::min<qsizetype>(path.count(u'.'), 4)); }

IqsMappingRow IqsMappingRow::from(const model::IQSData& row)
{
    IqsMappingRow r;
    r.level = levelOf(row.m_sEbene);
    r.tag = row.m_sIQS_Tag;
    r.symbol = row.m_sHx_Symantik;
    r.dataType = row.m_sDatenTyp;
    r.value = row.m_sValue;
    r.mandatory = row.m_sMussKann.contains(QStringLiteral("muss"));
    r.repeated = row.m_sMussKann.contains(QStringLiteral("mehrfach"));
    return r;
}

std::optional<IqsRefusal> checkMapping(const QList<IqsMappingRow>& rows)
{
    if (rows.isEmpty() || rows.first().level != 1)
        return IqsRefusal{kTextNoRoot, {}};
    // Refusals count rows from 1, hence i + 1.
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows[i].level == 1)
            return IqsRefusal{kTextSecondRoot, {QString::number(i + 1)}};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const IqsMappingRow& r = rows[i];
        if (r.level != 3 || r.symbol != u"nest" || !r.repeated)
            continue;
        bool closed = false;
        // The search ends at the first row above level 3, where the characteristic ends; deeper
        // rows belong to the nest and are passed over. Levels 1, 2, 3 (nest), 4, 2 are refused
        // with row 3, while 1, 2, 3 (nest), 4, 3 pass.
        for (qsizetype k = i + 1; k < rows.size() && rows[k].level >= 3; ++k)
            if (rows[k].level == 3) {
                closed = true;
                break;
            }
        if (!closed)
            return IqsRefusal{kTextOpenNestGroup, {QString::number(i + 1)}};
    }
    return std::nullopt;
}

namespace {

const QString kDimensions = QStringLiteral("Maßprüfung");
const QString kFunctions = QStringLiteral("Funktionsprüfung");
const QString kMaterials = QStringLiteral("Werkstoffprüfung");

}  // namespace

QString partReportCode(const QString& partReportName)
{
    if (partReportName == kFunctions)
        return QStringLiteral("2");
    if (partReportName == kMaterials)
        return QStringLiteral("3");
    return QStringLiteral("1");
}

bool routesTo(const QString& code, const QString& partReportName)
{
    return (code == u"1" && partReportName == kDimensions) || (code == u"2" && partReportName == kFunctions) ||
           (code == u"3" && partReportName == kMaterials);
}

}  // namespace zarp::iqs
