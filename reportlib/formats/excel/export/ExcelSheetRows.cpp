// Rows that copy sheets: kind 4 pages the lines over a table sheet and its
// companion, kind 5 gives every line a sheet (or a pair) of its own.

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/excel/export/ExcelExportWriter.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"

namespace zarp::excelexport {

using namespace rowfields;

namespace {

/// The value of a record field by its column symbol; empty for a symbol the
/// row kind does not take.
QString pagedValue(const model::clsMerkmalData& r, const QString& symbol)
{
    if (symbol == u"pos")
        return r.nr;
    if (symbol == u"merkbez")
        return r.Bezeichnung;
    if (symbol == u"sollwert")
        return r.sollwert;
    if (symbol == u"ot")
        return r.ot;
    if (symbol == u"ut")
        return r.ut;
    if (symbol == u"ist1")
        return r.Istwert;
    if (symbol == u"ok")
        return r.ok;
    if (symbol == u"xmin")
        return r.xmin;
    if (symbol == u"xmax")
        return r.xmax;
    if (symbol == u"xq")
        return r.xq;
    if (symbol == u"spalte1")
        return r.spalte1;
    if (symbol == u"spalte2")
        return r.spalte2;
    if (symbol == u"spalte3")
        return r.spalte3;
    return {};
}

QString perLineValue(const model::clsMerkmalData& r, const QString& symbol)
{
    if (symbol == u"sollwert")
        return r.sollwert;
    if (symbol == u"ot")
        return r.ot;
    if (symbol == u"ut")
        return r.ut;
    if (symbol == u"ogw")
        return r.ogw;
    if (symbol == u"ugw")
        return r.ugw;
    if (symbol == u"spalte1")
        return r.spalte1;
    if (symbol == u"ist1")
        return r.Istwert;
    return {};
}

/// The values of one sample without its mean in the mean-first form.
QStringList sampleValues(const QString& sample, bool meanFirst)
{
    QStringList values = (sample + u':').split(u':');
    values.removeLast();
    if (meanFirst && !values.isEmpty())
        values.removeFirst();
    return values;
}

}  // namespace

void ExcelExportWriter::pagedRow(int16_t i)
{
    const std::optional<TableRow> t = tableRow(i);
    if (!t) {
        clearRecords();
        return;
    }
    const auto& [line, tb, start, sheetField, first] = *t;
    int row = start;
    const auto perSheetValue = vb::parseLocaleNumber(line.f[2]);
    if (!perSheetValue)
        throw vb::VbError::typeMismatch();
    const int perSheet = vb::CInt(*perSheetValue);
    const int lines = tb.anzmerk();
    fillRecords(tb);
    if (lines > 0 && perSheet <= 0)
        throw vb::VbError(11, QStringLiteral("Division by zero"));

    // Pages of this row alone: as many copies as the lines need beyond the
    // first sheet, and line k on the sheet (k - 1) div lines-per-sheet.
    const int copies = lines > perSheet ? (lines + perSheet - 1) / perSheet - 1 : 0;
    for (int c = 0; c < copies; ++c) {
        m_wb->copySheetAfter(first + c, first + c);
        m_wb->copySheetAfter(first + c + 2, first + c + 2);
    }
    const bool valueColumns = m_partReport == 1;
    const auto& records = model::modelState().MerkmalDaten;
    int offset = 0;
    for (int k = 1; k <= lines; ++k) {
        const model::clsMerkmalData& rec = *records[k - 1];
        const bool meanFirst = rec.Istwert.startsWith(u"*2/");
        if (perSheet * (offset + 1) < k) {
            offset = (k - 1) / perSheet;
            row = start;
        }
        const int sheet = first + offset;
        const int secondSheet = first + 1 + copies + offset;
        const QString rowText = QString::number(row);
        bool rowCopied = false;
        for (qsizetype e = 4; e <= line.lastEntry(); ++e) {
            const QStringList parts = line.f[e].split(u'$');
            const QString value = pagedValue(rec, parts[0]);
            if (value.isEmpty())
                continue;
            const QString& column = at(parts, 1);
            if (parts[0] != u"ist1" || !valueColumns) {
                guardedWrite(sheet, sheetField, column + rowText, value);
                continue;
            }
            QStringList columns = column.split(u'=');
            if (columns.size() < 5)
                continue;
            columns.removeLast();
            const QStringList samples = (value + u';').split(u';');
            // The first sample on the table sheet, the second on its companion.
            for (qsizetype t = 0; t < qMin<qsizetype>(2, samples.size() - 1); ++t) {
                const QStringList values = sampleValues(samples[t], meanFirst);
                for (qsizetype p = 0; p < values.size() && p < columns.size(); ++p) {
                    const QString v = sampleValue(values[p]);
                    if (t == 0) {
                        guardedWrite(sheet, sheetField, columns[p] + rowText, v);
                        continue;
                    }
                    if (!rowCopied) {
                        // The companion's row starts as the table's row stands now.
                        try {
                            m_wb->copyRow(sheet, row, secondSheet, row);
                        } catch (const vb::VbError&) {
                        }
                        rowCopied = true;
                    }
                    guardedWrite(secondSheet, QString::number(secondSheet), columns[p] + rowText, v);
                }
            }
        }
        row = nextRow(row);
    }
    clearRecords();
}

void ExcelExportWriter::perLineRow(int16_t i)
{
    const std::optional<TableRow> t = tableRow(i);
    if (!t) {
        clearRecords();
        return;
    }
    const auto& [line, tb, start, sheetField, base] = *t;
    const double limit = vb::Val(line.f[2]);
    const int lines = tb.anzmerk();
    fillRecords(tb);
    const auto& records = model::modelState().MerkmalDaten;

    // A pair of sheets per line when the first line has five to eight nests
    // (the template's second sheet takes nests 5 to 8); else one sheet per
    // line, each copy right behind the one before. Decided per row.
    bool pairs = false;
    for (int m = 1; m <= lines; ++m) {
        const model::clsMerkmalData& rec = *records[m - 1];
        const Nests n = nests(rec.Istwert);
        if (m == 1) {
            pairs = n.count > 4 && n.count < 9;
            for (int j = 2; j <= lines; ++j) {
                if (pairs) {
                    m_wb->copySheetAfter(base, base + 2 * (j - 1) - 1);
                    m_wb->copySheetAfter(base + 1, base + 2 * (j - 1));
                } else {
                    m_wb->copySheetAfter(base, base + j - 2);
                }
            }
        }
        const int sheet = pairs ? base + 2 * (m - 1) : base + m - 1;
        const int secondSheet = pairs ? sheet + 1 : 0;
        const QString sheetText = QString::number(sheet);
        const QString secondText = QString::number(secondSheet);
        bool lineEnded = false;
        for (qsizetype e = 4; e <= line.lastEntry() && !lineEnded; ++e) {
            const QStringList parts = (line.f[e] + u'$').split(u'$');
            const QString value = perLineValue(rec, parts[0]);
            if (value.isEmpty())
                continue;
            const QString& cell = parts[1];
            if (parts[0] != u"ist1") {
                guardedWrite(sheet, sheetText, cell, value);
                if (pairs)
                    guardedWrite(secondSheet, secondText, cell, value);
                continue;
            }
            const QStringList columns = cell.split(u'=');
            if (columns.size() < 5)
                continue;
            int row = start;
            const QStringList samples = (value + u';').split(u';');
            for (qsizetype s = 0; s < samples.size() - 1; ++s) {
                if (double(s) > limit) {
                    lineEnded = true;
                    break;
                }
                const QStringList values = sampleValues(samples[s], n.meanFirst);
                const QString rowText = QString::number(row);
                // Nests 1 to 4 on the line's sheet, 5 to 8 on its pair's
                // second sheet; a single sheet has room for four.
                for (qsizetype p = 0; p < values.size() && p < 8; ++p) {
                    if (p >= 4 && !pairs)
                        break;
                    const bool second = p >= 4;
                    guardedWrite(second ? secondSheet : sheet, second ? secondText : sheetText, columns[p % 4] + rowText,
                                 sampleValue(values[p]));
                }
                row = nextRow(row);
            }
        }
    }
    clearRecords();
}

}  // namespace zarp::excelexport
