// Kind 3: one worksheet row per characteristic line and nest, fixed
// columns for the line's fields and the samples side by side.

#include "platform/vb/VbError.h"
#include "reportlib/formats/excel/export/ExcelExportWriter.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"

namespace zarp::excelexport {

using namespace rowfields;

namespace {

/// Where the samples of an "ist1" entry go: from the entry's letter to Z,
/// then AA to AZ, then BA onwards; beyond that (or past 51 samples) the
/// sheet has no room the schema could mean.
class SampleColumns {
public:
    explicit SampleColumns(const QString& columnText) : m_first(columnText.isEmpty() ? QChar() : columnText.at(0)) {}

    // Calls must come with sample counting up from 0 and one next() after each, because the column
    // is derived from m_offset and sample serves only the limit check. From D, samples 0 to 22
    // fill D to Z, 23 to 48 fill AA to AZ, 49 and 50 fill BA and BB, and 51 throws.
    QString address(int sample, int row)
    {
        const QString r = QString::number(row);
        if (m_prefix.isNull()) {
            const QChar letter(char16_t(m_first.unicode() + m_offset));
            // '[' follows 'Z' in Unicode, so reaching it means the letters have run out. The
            // offset restarts at 0 for AA, and the caller's next() then leads on to AB.
            if (letter != u'[')
                return QString(letter) + r;
            m_offset = 0;
            m_prefix = u'A';
            return QStringLiteral("AA") + r;
        }
        const QChar second(char16_t(u'A' + m_offset));
        if (m_prefix == u'A') {
            if (second != u'[')
                return QStringLiteral("A") + second + r;
            m_offset = 0;
            m_prefix = u'B';
        }
        const QChar b(char16_t(u'A' + m_offset));
        // The count is tested in this last stage alone: from A, 52 samples end exactly at AZ and
        // pass, while from B the 52nd would need BA and throws.
        if (b == u'[' || sample > 50)
            throw vb::VbError(1004, QStringLiteral("Mehr als 50 Strichproben f\u00fcr den Export gefunden"));
        return QStringLiteral("B") + b + r;
    }
    void next() { ++m_offset; }

private:
    QChar m_first;
    QChar m_prefix;
    int m_offset = 0;
};

}  // namespace

void ExcelExportWriter::samplesRow(int16_t i)
{
    const std::optional<TableRow> t = tableRow(i);
    if (!t)
        return;
    // The names are references into t, which therefore has to outlive the loops. The start row is
    // copied because it counts on.
    const auto& [line, tb, firstRow, sheetField, sheet] = *t;
    int row = firstRow;
    fillRecords(tb);
    const auto& records = model::modelState().MerkmalDaten;

    struct Entry {
        QString symbol, column;
    };
    QList<Entry> entries;
    for (qsizetype k = 4; k <= line.lastEntry(); ++k) {
        // The added "$" guarantees a second part, so an entry without a column gets an empty one
        // instead of failing.
        const QStringList parts = (line.f[k] + u'$').split(u'$');
        entries << Entry{parts[0], parts.value(1)};
    }

    for (int16_t j = 1; j <= tb.anzmerk(); ++j) {
        const model::clsMerkmalData& rec = *records[j - 1];
        const Nests n = nests(rec.Istwert);
        for (int nest = 0; nest < n.count; ++nest) {
            const QString rowText = QString::number(row);
            for (const Entry& e : entries) {
                if (e.symbol == u"ist1") {
                    if (rec.Istwert.isEmpty())
                        continue;
                    // Built anew for each nest, so every nest's row starts again at the entry's
                    // own column.
                    SampleColumns columns(e.column);
                    const QStringList samples = (rec.Istwert + u';').split(u';');
                    for (qsizetype s = 0; s < samples.size() - 1; ++s) {
                        const QString address = columns.address(int(s), row);
                        const QStringList values = (samples[s] + u':').split(u':');
                        // In the mean-first form index 0 is the mean: of "*2/2*5.5:5.4:5.6" nest 0
                        // takes 5.4 and nest 1 takes 5.6.
                        const qsizetype at = nest + (n.meanFirst ? 1 : 0);
                        if (at < values.size() - 1)
                            guardedWrite(sheet, sheetField, address, sampleValue(values[at]));
                        // The column moves on even when this sample lacks the nest, which keeps
                        // later samples under their own column.
                        columns.next();
                    }
                    continue;
                }
                QString value;
                if (e.symbol == u"pos")
                    value = rec.nr;
                else if (e.symbol == u"merkbez")
                    value = rec.Bezeichnung;
                else if (e.symbol == u"sollwert")
                    value = rec.sollwert;
                else if (e.symbol == u"ot")
                    value = rec.ot;
                else if (e.symbol == u"ut")
                    value = rec.ut;
                else if (e.symbol == u"mass")
                    value = rec.Einheit;
                else if (e.symbol == u"spezifikation")
                    value = rec.Bemerkung;
                else if (e.symbol == u"cavitynr")
                    value = QString::number(nest + 1);
                if (!value.isEmpty())
                    guardedWrite(sheet, sheetField, e.column + rowText, value);
            }
            // Advances per nest, so a line with two nests takes two rows and the next line starts
            // below both.
            row = nextRow(row);
        }
    }
    clearRecords();
}

}  // namespace zarp::excelexport
