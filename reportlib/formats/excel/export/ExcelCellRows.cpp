// Rows that write cell by cell: a cover-sheet value (empty kind), the
// characteristic columns by position (kind 1) and composed cells with check
// boxes, limits and marks (kind 2).

#include "common/CommonState.h"
#include "common/LeadingNumber.h"
#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "reportlib/formats/excel/export/ExcelExportWriter.h"
#include "reportlib/model/Zarp.h"

#include <algorithm>

namespace zarp::excelexport {

using namespace rowfields;
using platform::office::CheckState;

// Writes one value of the report to one place. "ROW=auftrag:B3:1" looks up the symbol "auftrag"
// and writes it to B3 on sheet 1. rowLine adds an empty last field, so the size test asks for
// three real ones.
void ExcelExportWriter::plainRow(int16_t i)
{
    const RowLine line = rowLine(i);
    if (line.f.size() - 1 < 3)
        return;
    const QString symbol = line.f[0].mid(4);
    const QString& target = line.f[1];
    const QString value = m_zarp.VariSym(symbol);
    // A target starting with "Rectangle" names a drawn shape and not a cell. It gets an X for
    // "ja"; with any other value the template's shape text stays.
    if (target.left(9) == u"Rectangle") {
        if (value == u"ja")
            m_wb->setShapeText(sheetNumber(line.f[2]), target, QStringLiteral("X"));
        return;
    }
    // An empty value leaves the cell as the template has it.
    if (!value.isEmpty())
        guardedWrite(sheetNumber(line.f[2]), line.f[2], target, value);
}

// Writes a part report as a block, one worksheet row per characteristic. Fields from the 5th on
// are column letters, and the letter at k takes value k - 4 of the line: with start row 10 and
// columns A and C, the first two values go to A10 and C10.
void ExcelExportWriter::columnsRow(int16_t i)
{
    const std::optional<TableRow> t = tableRow(i);
    if (!t)
        return;
    const auto& [line, tb, firstRow, sheetField, sheet] = *t;
    int row = firstRow;
    // The evaluation column written as 0 (good) or 1 (anything else).
    const int evaluation = m_schema.TransArrayWertArt() == u"1" ? tb.SymPosi(m_schema.TransArrayWertArtFeld()) : -2;
    // One buffer for every cell's address, one for every line's values.
    QString address;
    QList<QStringView> values;
    for (int16_t j = 1; j <= tb.anzmerk(); ++j) {
        const QString lineText = tb.MerkStr(j);
        values.clear();
        // Splits by hand into views on lineText, which saves a string per value. The views are
        // valid only while lineText lives, so they are cleared for each line.
        for (qsizetype start = 0;;) {
            const qsizetype end = lineText.indexOf(u'^', start);
            values.append(QStringView(lineText).mid(start, end < 0 ? -1 : end - start));
            if (end < 0)
                break;
            start = end + 1;
        }
        const QString rowText = QString::number(row);
        for (qsizetype k = 4; k <= line.lastEntry(); ++k) {
            // The piece after the last "^" does not count as a value. "a^b^" splits into three
            // pieces, of which only "a" and "b" can be written.
            if (values.size() - 1 < k - 3)
                continue;
            const QStringView value = values[k - 4];
            // Truncating keeps the allocated memory for the next address.
            address.truncate(0);
            address.append(line.f[k]).append(rowText);
            // An empty evaluation leaves its cell alone. These writes do not go through
            // guardedWrite, so a failure ends the export, whereas in the other columns it is
            // reported and passed over.
            if (k - 4 == evaluation) {
                if (isOk(value.toString()))
                    writeValue(sheet, address, QStringLiteral("0"));
                else if (!value.isEmpty())
                    writeValue(sheet, address, QStringLiteral("1"));
            } else {
                guardedWrite(sheet, sheetField, address, value);
            }
        }
        row = nextRow(row);
    }
}

// Writes cells put together from several values. An entry reads
// symbols$column$separator$mode$box$condition, with the symbols joined by "+". "ot+ut$D$/" with
// 0.1 and -0.1 gives "0.1/-0.1" in column D.
void ExcelExportWriter::composedRow(int16_t i)
{
    const std::optional<TableRow> t = tableRow(i);
    if (!t)
        return;
    const auto& [line, tb, firstRow, sheetField, sheet] = *t;
    int row = firstRow;
    const bool evaluationKind = m_schema.TransArrayWertArt() == u"1";
    const QString evaluationField = m_schema.TransArrayWertArtFeld();
    const QStringList symbols = tb.Symbols().split(u'^');

    // The entries split once: symbol list, column, separator, mode and its parts.
    struct Entry {
        QStringList parts;
        QStringList symbols;
        QString separator;
    };
    QList<Entry> entries;
    for (qsizetype k = 4; k <= line.lastEntry(); ++k) {
        Entry e;
        // The added "$" guarantees at least two parts, so the column can be read below even from
        // an entry without any "$".
        e.parts = (line.f[k] + u'$').split(u'$');
        e.separator = e.parts.size() >= 3 ? e.parts[2] : QString();
        e.symbols = (e.parts[0] + u'+').split(u'+');
        e.symbols.removeLast();
        entries << e;
    }

    for (int16_t j = 1; j <= tb.anzmerk(); ++j) {
        const QStringList values = tb.MerkStr(j).split(u'^');
        // The limits come from this line's own nominal and deviations,
        // wherever their columns stand (their leading numbers: "62 H7" is 62;
        // 0 when the part report lacks one).
        double nominal = 0, upper = 0, lower = 0;
        // The symbol list ends with an empty piece after its last "^", hence the - 1 here and
        // below.
        for (qsizetype m = 0; m < symbols.size() - 1; ++m) {
            if (symbols[m] == u"sollwert")
                nominal = common::leadingNumber(at(values, m)).value;
            else if (symbols[m] == u"ot")
                upper = common::leadingNumber(at(values, m)).value;
            else if (symbols[m] == u"ut")
                lower = common::leadingNumber(at(values, m)).value;
        }
        const QString rowText = QString::number(row);
        for (const Entry& e : entries) {
            QString text;
            // The outer loop runs over the table's symbols, so the parts of a text follow the
            // table's order, not the order within the entry.
            for (qsizetype m = 0; m < symbols.size() - 1; ++m) {
                for (const QString& item : e.symbols) {
                    if (item != symbols[m])
                        continue;
                    const QString& value = at(values, m);
                    // The evaluation column comes before the mode: it is written as 0 or 1
                    // whatever mode the entry has.
                    if (evaluationKind && evaluationField == symbols[m]) {
                        if (isOk(value))
                            text += u'0' + e.separator;
                        else if (!value.isEmpty())
                            text += u'1' + e.separator;
                    } else if (e.parts.size() >= 4) {
                        const QString& mode = e.parts[3];
                        if (mode == u"1") {
                            const QString& when = at(e.parts, 5);
                            const common::Verdict verdict = common::verdictOf(value);
                            // Boxes are only ever checked, never unchecked, and add nothing to the
                            // text. The verdict alone counts here; the short answers such as "j"
                            // or "n" are accepted in mode 4 only.
                            if ((when == u"is_ok" && verdict == common::Verdict::Pass) || (when == u"is_nok" && verdict == common::Verdict::Fail)) {
                                const QString box = vb::formatNumber(vb::Val(at(e.parts, 4)) + m_checkBoxOffset);
                                m_wb->setCheckBox(sheet, QStringLiteral("Kontrollk\u00e4stchen ") + box, CheckState::Checked);
                            }
                        } else if (mode == u"2" || mode == u"3") {
                            // The number's shortest text after rounding off the noise of
                            // the sum, with "." whatever the user's decimal sign.
                            const double limit = nominal + (mode == u"2" ? lower : upper);
                            text += common::MessModule::KommaZuPunkt(vb::formatNumber(common::MessModule::Runden(limit, 5))) + e.separator;
                        } else if (mode == u"4") {
                            const QString& when = at(e.parts, 5);
                            if ((when == u"is_ok" && isOk(value)) || (when == u"is_nok" && isNotOk(value)))
                                text += u'x' + e.separator;
                        } else {
                            text += value + e.separator;
                        }
                    } else {
                        text += value + e.separator;
                    }
                }
            }
            // Each part brought its separator along, so the last one is cut: "5/" becomes "5".
            if (!e.separator.isEmpty() && text.size() > e.separator.size())
                text.chop(e.separator.size());
            // Unlike in plainRow, an empty text is written too.
            guardedWrite(sheet, sheetField, at(e.parts, 1) + rowText, text);
        }
        row = nextRow(row);
        // Each characteristic moves the check boxes on by two: an entry with box 1 addresses boxes
        // 1, 3, 5. The offset runs on into later rows of this kind and is reset only by run.
        m_checkBoxOffset += 2;
    }
}

}  // namespace zarp::excelexport
