#include "reportlib/formats/iqs/IqsMappingRow.h"

#include "reportlib/formats/iqs/IqsTexts.h"

#include <algorithm>

namespace zarp::iqs {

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
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows[i].level == 1)
            return IqsRefusal{kTextSecondRoot, {QString::number(i + 1)}};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const IqsMappingRow& r = rows[i];
        if (r.level != 3 || r.symbol != u"nest" || !r.repeated)
            continue;
        bool closed = false;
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

/// The entries "code=name" of a value list, an entry without a code skipped.
QList<std::pair<QString, QString>> codedNames(const QString& valueList)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& entry : valueList.split(u'^')) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq >= 1)
            out.append({entry.left(eq), entry.mid(eq + 1)});
    }
    return out;
}

}  // namespace

std::optional<QString> partReportCode(const QString& valueList, const QString& partReportName)
{
    if (valueList.isEmpty()) {
        if (partReportName == u"Funktionsprüfung")
            return QStringLiteral("2");
        if (partReportName == u"Werkstoffprüfung")
            return QStringLiteral("3");
        return QStringLiteral("1");
    }
    for (const auto& [code, name] : codedNames(valueList))
        if (name == partReportName)
            return code;
    return std::nullopt;
}

bool routesTo(const QString& valueList, const QString& code, const QString& partReportName)
{
    if (valueList.isEmpty())
        return (code == u"1" && partReportName == u"Maßprüfung") || (code == u"2" && partReportName == u"Funktionsprüfung") ||
               (code == u"3" && partReportName == u"Werkstoffprüfung");
    const auto entries = codedNames(valueList);
    return std::any_of(entries.cbegin(), entries.cend(), [&](const auto& e) { return e.first == code && e.second == partReportName; });
}

}  // namespace zarp::iqs
