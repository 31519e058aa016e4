/*
 * Turns the tables of a Word document into characteristic lines of a part report.
 * ImportWordTabelle finds the part report by name, wraps each table in a Tabelle that fetches its
 * cells on demand, and hands the list to Zeilen, which only builds records and touches no report.
 * The records then go one by one to the file engine as "MERK=" lines, before ZeigeImport closes
 * the import.
 */
#include "reportlib/formats/word/WordTabellenImport.h"

#include "common/CommonState.h"
#include "platform/office/WordDocument.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/formats/ImportFrame.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"

namespace zarp::wordimport {

// The frame every import into a part report shares.
using import::Busy;
using import::kTextImportError;
using import::kTextPartMissing;
using import::teilberichtNr;

// A table row becomes a line as a measuring protocol's record does.
using protocol::MessProtokollImport;
using protocol::ProtocolRecord;

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

const QChar kCr(13);
const QChar kEndMark(7);
const QChar kPlusMinus(0x00B1);

QString punkt(QString s) { return s.replace(u',', u'.'); }

}  // namespace

QList<ProtocolRecord> WordTabellen::Zeilen(const QList<Tabelle>& tabellen)
{
    QList<ProtocolRecord> out;
    int k = 1;
    for (int i = 1; i <= tabellen.size(); ++i) {
        // k counts the tables taken so far plus one: table 3 matches k = 1, then k = 2 waits for
        // table 6. Of seven tables, 3 and 6 are read.
        if (i != 3 * k)
            continue;
        ++k;
        const Tabelle& t = tabellen.at(i - 1);
        // The paragraphs of columns 1 to 5; an empty cell gives no list.
        QList<QStringList> spalten(5);
        QList<bool> da(5, false);
        for (int c = 1; c <= t.cellCount; ++c) {
            // The text is fetched before the column check, so a missing column past 5 throws too
            // and ends the whole import.
            const QString text = t.ersteZelle(c);
            if (c > 5 || text.isEmpty() || text == kCr)
                continue;
            spalten[c - 1] = text.split(kCr);
            da[c - 1] = true;
        }
        // The part after the last CR (the end mark) is never a row of the
        // longest list.
        qsizetype m = 0;
        // "a CR b CR end mark" splits into three parts and so counts as two rows.
        for (int c = 0; c < 5; ++c)
            if (da[c])
                m = std::max(m, spalten[c].size() - 1);
        // In a column shorter than m, r can reach the part holding the end mark, which becomes
        // empty once the mark is removed; past that the value stays empty.
        for (qsizetype r = 0; r < m; ++r) {
            QString v[5];
            for (int c = 0; c < 5; ++c)
                if (da[c] && r < spalten[c].size())
                    v[c] = QString(spalten[c].at(r)).remove(QChar(9)).remove(kEndMark);
            // Evaluation and remark alone do not make a characteristic.
            if (v[0].isEmpty() && v[1].isEmpty() && v[2].isEmpty())
                continue;
            // "10,5±0,1" has pm = 4 and gives nominal value 10.5 and tolerances 0.1 and -0.1.
            // IsNumeric must see the text before punkt changes the comma, since it goes by the
            // user's locale. "x±y" stays a description.
            const qsizetype pm = v[1].indexOf(kPlusMinus);
            const bool toleranz = pm >= 0 && vb::IsNumeric(v[1].left(pm)) && vb::IsNumeric(v[1].mid(pm + 1));
            // Each value goes to its own column, whatever order the part
            // report has.
            ProtocolRecord z;
            z.set(QStringLiteral("pos"), v[0]);
            if (toleranz) {
                z.set(QStringLiteral("sollwert"), punkt(v[1].left(pm)));
                z.set(QStringLiteral("ot"), punkt(v[1].mid(pm + 1)));
                z.set(QStringLiteral("ut"), u'-' + punkt(v[1].mid(pm + 1)));
            } else {
                z.set(QStringLiteral("merkbez"), v[1]);
            }
            z.set(QStringLiteral("ist1"), punkt(v[2]));
            // The evaluation and the remark belong to a characteristic with
            // a position number only.
            if (!v[0].isEmpty()) {
                z.set(QStringLiteral("ok"), v[3]);
                z.set(QStringLiteral("bem1"), v[4]);
            }
            out << z;
        }
    }
    return out;
}

void WordTabellenImport::ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportWordTabelle \"") + sPfad + QStringLiteral("\", \"") + sTeilbericht + u'"');
    auto tell = [this](const QString& text, Prompter::Icon icon) {
        m_file.prompter().message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
    };
    model::Bericht* bericht = m_typ.bericht();
    // No open report also gives 0 and so ends like an unknown name.
    const int16_t n = bericht && bericht->zrpZarp() ? teilberichtNr(*bericht->zrpZarp(), sTeilbericht) : int16_t(0);
    if (!n) {
        m_file.reader().setPosition(0, 1);
        tell(u'\'' + sTeilbericht + QStringLiteral("' ") + ResText(kTextPartMissing), Prompter::Icon::Information);
        tell(ResText(kTextImportError), Prompter::Icon::Critical);
        return;
    }
    const model::TeilBericht& tb = *bericht->zrpZarp()->teilBericht(n);
    const QString symbole = tb.Symbols();
    QList<ProtocolRecord> zeilen;
    {
        Busy busy(m_host);
        // New lines go behind the present ones: with 12 lines the position is 13.
        m_file.reader().setPosition(n, int16_t(tb.anzmerk() + 1));
        try {
            const platform::office::WordDocument doc = platform::office::WordDocument::open(sPfad);
            QList<WordTabellen::Tabelle> tabellen;
            // The lambda refers to the table instead of copying it, so the table has to live until
            // Zeilen has run.
            for (const platform::office::WordTable& t : doc.tables())
                tabellen.append({t.cellCount(), [&t](int c) { return t.firstCellOfColumn(c); }});
            zeilen = WordTabellen::Zeilen(tabellen);
        } catch (const std::exception&) {
            // Nothing is written before every table was read.
            tell(ResText(kTextImportError), Prompter::Icon::Critical);
            return;
        }
        for (const ProtocolRecord& z : std::as_const(zeilen)) {
            QString line = QStringLiteral("MERK=") + model::ReportFileEngine::MapSymOrder(MessProtokollImport::zeile(tb, z), symbole);
            m_file.TransData(line);
        }
    }
    // An empty list is no error: it gets here with false, and the user is told that no data was
    // found.
    m_file.import().ZeigeImport(n, !zeilen.isEmpty());
}

}  // namespace zarp::wordimport
