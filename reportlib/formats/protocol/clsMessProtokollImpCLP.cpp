/*
 * Turns a tab-separated table into "^"-separated characteristic lines. Import first resolves each
 * map entry of the "*.clp" type to its header columns and a symbol position, then collects the
 * values of each accepted row by symbol and appends one line. Lines accumulate over successive
 * calls, and a call that fails takes back only its own.
 */
#include "reportlib/formats/protocol/clsMessProtokollImpCLP.h"
#include "platform/vb/Conversions.h"

#include "reportlib/model/MessProtokollDefinitionen.h"

#include <QStringList>

#include <vector>

namespace zarp::protocol {

bool clsMessProtokollImpCLP::Import(const QString& sFile, const QString& m_sTbSymzeile)
{
    m_status = ProtocolStatus::Ok;
    const int16_t typPos = m_definitionen.findeMuster(u"*.clp");
    if (typPos < 0) {
        m_status = ProtocolStatus::NoProtocolType;
        return false;
    }
    m_iAktProtokoll = typPos;
    const auto typ = m_definitionen.Typ(typPos);

    QStringList zeilen;
    m_status = ProtocolFile::readLines(sFile, zeilen);
    if (m_status != ProtocolStatus::Ok)
        return false;
    // An empty file counts as a successful import that adds no lines.
    if (zeilen.isEmpty())
        return true;

    // "pos^ist1^" splits into "pos", "ist1" and an empty piece; the last must go, or every line
    // would gain an extra column.
    QStringList symbole = m_sTbSymzeile.split(u'^');
    if (!symbole.isEmpty() && symbole.last().isEmpty())
        symbole.removeLast();
    const QStringList kopf = zeilen.first().split(u'\t');

    // Where each map entry reads from and writes to, fixed for the file.
    struct Eintrag {
        std::vector<qsizetype> spalten;  // header columns of the source name, left to right
        qsizetype ziel = -1;             // symbol position
    };
    std::vector<Eintrag> eintraege;
    for (int16_t i = 0; i < typ->UboundMessProtData(); ++i) {
        const auto data = typ->GetMessProtData(i);
        Eintrag e;
        for (qsizetype c = 0; c < kopf.size(); ++c)
            if (kopf[c] == data->m_strSourceCol)
                e.spalten.push_back(c);
        // A symbol the part report lacks gives -1, and the row loop skips that entry.
        e.ziel = symbole.indexOf(data->m_strDestinationCol);
        eintraege.push_back(std::move(e));
    }

    // Modes 3, 4 and 6 take every row; the others the first measured part:
    // the rows whose first field is that of the first row with one.
    const QString& modus = typ->m_sWriteMode;
    const bool alleZeilen = modus == u"3" || modus == u"4" || modus == u"6";
    bool teilGefunden = false;
    QString teil;

    const qsizetype vorher = m_lines.size();
    int laufNr = 0;
    for (qsizetype z = 1; z < zeilen.size(); ++z) {
        const QString& zeile = zeilen[z];
        if (zeile.isEmpty())
            continue;
        const QStringList felder = zeile.split(u'\t');
        // With first fields "", "A", "", "B", "A", the first, second and fifth rows pass: rows
        // ahead of the first named part are taken too, later blank ones are not.
        if (!alleZeilen) {
            if (teilGefunden) {
                if (felder.first() != teil)
                    continue;
            } else if (!felder.first().isEmpty()) {
                teil = felder.first();
                teilGefunden = true;
            }
        }

        std::vector<QString> sammler(symbole.size());
        bool beigetragen = false;
        for (const Eintrag& e : eintraege) {
            if (e.ziel < 0)
                continue;
            for (qsizetype c : e.spalten) {
                if (c >= felder.size())
                    continue;
                // The whole value, however long: a cut tolerance or nominal
                // would be a different number.
                QString wert = vb::Trim(felder[c]);
                wert.replace(u',', u'.');
                // The blank separates values when several entries share a symbol: "M8" and "x"
                // collect as "M8 x ". It also leaves the collector non-empty for a blank cell,
                // which the numbering below relies on.
                sammler[e.ziel] += wert + u' ';
                beigetragen = true;
                break;
            }
        }
        if (!beigetragen)
            continue;

        // Rows that contribute nothing are not counted, so the running numbers have no gaps.
        ++laufNr;
        QString line;
        for (size_t p = 0; p < sammler.size(); ++p) {
            // The running number stands in only when no entry wrote to the first symbol; a blank
            // cell there stays blank.
            if (p == 0 && sammler[p].isEmpty()) {
                line += QString::number(laufNr);
            } else {
                QString wert = sammler[p];
                // A "^" inside a value would shift all following columns.
                wert.replace(u'^', u'_');
                // Removes the blank that follows the last collected value.
                wert.chop(1);
                line += wert;
            }
            line += u'^';
        }
        if (!m_lines.add(line)) {
            m_lines.truncate(vorher);
            m_status = ProtocolStatus::TooLarge;
            return false;
        }
    }
    return true;
}

}  // namespace zarp::protocol
