/*
 * Turns a mapping table and a small in-memory report into the input of an IQS export, and the
 * export's result into one line of text a test can compare. Host lines from row() pass through
 * mapping(), input() joins them with a TestReport, and compact() walks the result. The input holds
 * a plain pointer to the report, so the report has to live until the walk is done. Library and
 * model state are shared between tests, so the fixture resets both before and after each one.
 */
#pragma once

#include "common/csvSep.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/formats/iqs/IqsExportWalk.h"
#include "reportlib/model/IQSData.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTextStream>
#include <QStringList>

#include <map>
#include <memory>

namespace zarp::iqs::testenv {

/// Columns of the part reports the tests build.
inline const QStringList kColumns{QStringLiteral("pos"),     QStringLiteral("merkbez"),     QStringLiteral("sollwert"),
                                  QStringLiteral("ot"),      QStringLiteral("ut"),          QStringLiteral("format"),
                                  QStringLiteral("ist1"),    QStringLiteral("ok"),          QStringLiteral("sicher_merk"),
                                  QStringLiteral("artnummer"), QStringLiteral("artbez"),    QStringLiteral("datum")};

using Line = std::map<QString, QString>;

struct PartReport {
    QString name;
    QList<Line> lines;
};

/// A report as the export reads it, built in memory: cover values by
/// symbol, part reports with lines in the columns above.
class TestReport {
public:
    // Names and values travel as two parallel lists closed with "^": {a, nein}, {b, x} gives
    // "a^b^" and "nein^x^". A "^" inside a value would shift the ones after it.
    TestReport(const QList<std::pair<QString, QString>>& cover, const QList<PartReport>& parts)
    {
        QString symbols, values;
        for (const auto& [s, v] : cover) {
            symbols += s + u'^';
            values += v + u'^';
        }
        m_symbols->setQuellstring(symbols);
        zarp.csvSym(m_symbols);
        zarp.setDataString(values);
        int16_t n = 0;
        for (const PartReport& p : parts) {
            zarp.AddTeilbericht(++n, p.name);
            model::TeilBericht* tb = zarp.teilBericht(n);
            tb->setSymbols(kColumns.join(u'^') + u'^');
            int16_t k = 0;
            for (const Line& line : p.lines) {
                QString data;
                // A column the line lacks is written as an empty field, so the data keeps its 12
                // places; a key outside kColumns is dropped without notice.
                for (const QString& c : kColumns)
                    data += (line.count(c) ? line.at(c) : QString()) + u'^';
                tb->AddMerkStr(++k, data);
            }
        }
    }
    model::Zarp zarp;

private:
    std::shared_ptr<common::csvSep> m_symbols = std::make_shared<common::csvSep>();
};

/// Mapping rows from host lines ("0#tag#symbol#type#length#occurrence#level#value#description").
inline QList<IqsMappingRow> mapping(const QStringList& lines)
{
    QList<IqsMappingRow> rows;
    for (const QString& l : lines) {
        const auto row = model::IQSData::fromHostText(l);
        EXPECT_TRUE(row.has_value()) << l.toStdString();
        // A line that cannot be read fails the test but is left out, so the rows after it move up
        // by one.
        if (row)
            rows << IqsMappingRow::from(*row);
    }
    return rows;
}

/// A host line of a row.
inline QString row(const QString& tag, const QString& symbol, const QString& level, const QString& occurrence = {},
                   const QString& type = {}, const QString& value = {})
{
    // The arguments are filled in together, so a "%" inside a symbol list such as "a%b%" is not
    // taken for a place marker. row("VDA", "vda", "1.1") gives "0#VDA#vda##10##1.1##".
    return QStringLiteral("0#%1#%2#%3#10#%4#%5#%6#").arg(tag, symbol, type, occurrence, level, value);
}

/// The document without its declaration and without indentation.
inline QString compact(const IqsExportInput& input)
{
    IqsExportWalk walk(input);
    QString xml;
    QTextStream out(&xml);
    walk.run().documentElement().save(out, -1);
    out.flush();
    return xml.trimmed();
}

class IqsExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        foundation::resetLibraryState();
        model::resetModelState();
        platform::ownStringTable().LangNr = 1033;
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        foundation::resetLibraryState();
        model::resetModelState();
    }
    static IqsExportInput input(const QStringList& lines, const TestReport* report = nullptr)
    {
        IqsExportInput in;
        in.rows = mapping(lines);
        in.zarp = report ? &report->zarp : nullptr;
        // A fixed day keeps expected export dates stable.
        in.today = QDate(2026, 12, 14);
        return in;
    }
};

}  // namespace zarp::iqs::testenv
