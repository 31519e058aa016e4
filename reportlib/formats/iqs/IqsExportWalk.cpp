/*
 * Turns a report into the IQS XML document by running the mapping rows like a small program: run
 * takes one row at a time, and the row's level picks the method that handles it and returns the
 * next row. A group row writes an empty container and notes its own position, the id row below it
 * advances a counter, and a later row jumps back until the counter passes its end and the surplus
 * container is removed. Characteristics, nests and samples are such loops, one inside the other,
 * sharing counters, flags and the latest element of each level through members.
 */
#include "reportlib/formats/iqs/IqsExportWalk.h"

#include "common/LeadingNumber.h"
#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/iqs/IqsTexts.h"
#include "reportlib/formats/iqs/IqsXmlEncoding.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>

#include <algorithm>

namespace zarp::iqs {

using common::MessModule::eitherDecimal;

namespace {

// Compared exactly, case included: characteristicStart uses it to step over that part report,
// equipmentList to recognise it.
const QString kEquipmentPart = QStringLiteral("Prüfmittelliste");

QString quoted(const QString& s) { return u'\'' + s + u'\''; }

/// dd.mm.yy (exactly 8 characters, dots at 3 and 6) as 'yyyy/mm/dd'; a year
/// above 50 lies in the 1900s. Nothing for any other form.
std::optional<QString> iqsDate(const QString& s)
{
    if (s.size() != 8 || s[2] != u'.' || s[5] != u'.')
        return std::nullopt;
    const QString yy = s.mid(6, 2);
    if (!yy[0].isDigit() || !yy[1].isDigit())
        return std::nullopt;
    // The limit itself counts as 20xx: "05.03.24" becomes '2024/03/05', a year of 50 gives 2050
    // and one of 51 gives 1951.
    const QString century = yy.toInt() > 50 ? QStringLiteral("19") : QStringLiteral("20");
    return quoted(century + yy + u'/' + s.mid(3, 2) + u'/' + s.left(2));
}

bool isNumeric(const QString& s) { return vb::IsNumeric(s, QLocale()); }

// The nominal value and the tolerances: a number stays as the report shows
// it; a text that begins with one ("62 H7", "10 mm", "54,5" where "," is no
// decimal sign) travels as that number, as the limits are computed from it.
// One that begins with none ("M8") has no number to travel.
std::optional<QString> limitText(const QString& v)
{
    if (isNumeric(v))
        return v;
    if (const common::LeadingNumber n = common::leadingNumber(v); n.found)
        return n.text;
    return std::nullopt;
}

/// The number a nominal value or a tolerance stands for, "." and "," both
/// read as the decimal sign.
std::optional<double> limitNumber(const QString& v)
{
    if (const auto d = eitherDecimal(v))
        return d;
    if (const common::LeadingNumber n = common::leadingNumber(v); n.found)
        return n.value;
    return std::nullopt;
}

/// Position of the first "*" from the second character on: the end of a
/// nest header ("*3/2*").
qsizetype headerEnd(const QString& s) { return s.indexOf(u'*', 1); }

// An evaluation can be neither positive nor negative, as an empty cell is. "i.O." must match in
// case, the one-letter forms need not.
bool positive(const QString& ok)
{
    const QString lower = ok.toLower();
    return ok == u"i.O." || lower == u"j" || lower == u"i" || lower == u"y";
}

bool negative(const QString& ok) { return ok == u"n" || ok == u"n.i.O."; }

bool validTagCharacter(QChar c, bool first)
{
    if (c.isLetter() || c == u'_')
        return true;
    // The first character is held to a stricter rule: "Nr2" passes, "2Nr" does not.
    return !first && (c.isDigit() || c == u'-' || c == u'.');
}

/// Element names go into the file as they stand: a name XML cannot carry,
/// or one with a letter the code page lacks, would spoil the whole file.
bool validTag(const QString& tag)
{
    if (tag.isEmpty())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i)
        if (!validTagCharacter(tag[i], i == 0) || (tag[i].unicode() >= 0x80 && !IqsXmlEncoding::holds(tag[i])))
            return false;
    return true;
}

// Geometric characteristics in the order their markers are tried, with the
// code each gives (text numbers of their names).
struct GeometricCode {
    int text;
    const char16_t* code;
};
constexpr GeometricCode kGeometric[] = {
    {2151, u"'a'"}, {2152, u"'c'"}, {2154, u"'l'"}, {2157, u"'n'"}, {2158, u"'d'"}, {2159, u"'f'"}, {2155, u"'h'"},
    {2156, u"'k'"}, {2162, u"'m'"}, {2163, u"'o'"}, {2150, u"'b'"}, {2153, u"'e'"}, {2160, u"'g'"}, {2161, u"'j'"},
};

std::optional<QString> geometricCode(const QString& description)
{
    // The first hit wins, so the order of the table decides when a description holds several
    // markers. "~2159~" gives 'f'.
    for (const GeometricCode& g : kGeometric) {
        // Reports keep the marker in its number form ("~2159~"); a text in
        // the current language ("~Position~") counts as well.
        const QString byNumber = u'~' + QString::number(g.text) + u'~';
        // A text number without a text must not be tried, since the search would then be for "~~".
        const QString name = platform::ResourceModule::ResText(g.text);
        if (description.contains(byNumber) || (!name.isEmpty() && description.contains(u'~' + name + u'~')))
            return QString::fromUtf16(g.code);
    }
    if (description.contains(u'ø'))
        return QStringLiteral("'ø'");
    return std::nullopt;
}

QString safetyClass(const QString& v)
{
    if (v == u"<S/C>")
        return QStringLiteral("CC/SC");
    if (v == u"<D>")
        return QStringLiteral("SC");
    if (v == u"<P>")
        return QStringLiteral("CC");
    if (v == u"<F/F>")
        return QStringLiteral("PP");
    // Any other text passes through, so a cell that already holds "SC" stays "SC".
    return v;
}

// An int16_t counter stepped with plain arithmetic would turn from 32767 to -32768, and uses such
// as m_fileNr - 1 would then index before the start of a list. The addition is therefore left to
// vb::addInteger.
int16_t next(int16_t n) { return vb::addInteger(n, 1); }

}  // namespace

IqsExportWalk::IqsExportWalk(const IqsExportInput& input) : m_in(input) {}

QDomDocument IqsExportWalk::run()
{
    if (auto refusal = checkMapping(m_in.rows))
        throw IqsExportError{refusal->textNumber, refusal->args, {}};
    m_doc = QDomDocument();
    // One state per mapping row: 0 is unchecked, 1 usable, 2 unusable. A row inside a loop writes
    // many elements, so the verdict is kept.
    m_tagChecked.assign(size_t(m_in.rows.size()), 0);
    m_doc.appendChild(m_doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"windows-1250\"")));
    // Every jump back starts a further item of a group, and every group has
    // at most 32767 items of a kind: a walk far beyond that goes round in
    // circles on a table no host means.
    const qint64 budget = (qint64(m_in.rows.size()) + 2) * 6 * 32768;
    // With 100 rows the limit is 102 * 6 * 32768 = 20,054,016 steps.
    qint64 steps = 0;
    try {
        // The loop has no increment of its own: handle returns the next row, which lies before i
        // when a group has a further item.
        for (int i = 0; i < m_in.rows.size();) {
            if (++steps > budget)
                throw IqsExportError{kTextEndless, {}, {}};
            i = handle(i);
        }
    } catch (const vb::VbError& e) {
        // Text number 0 goes with an error that brings its own description in place of a numbered
        // text.
        throw IqsExportError{0, {}, e.description()};
    }
    return m_doc;
}

int IqsExportWalk::handle(int i)
{
    switch (m_in.rows[i].level) {
    case 1: {
        // The root has no parent element and so does not go through addElement; its name has to be
        // checked here.
        if (!validTag(m_in.rows[i].tag))
            throw IqsExportError{kTextBadTag, {m_in.rows[i].tag, QString::number(i + 1)}, {}};
        QDomElement root = m_doc.createElement(m_in.rows[i].tag);
        m_doc.appendChild(root);
        m_level[1] = root;
        return i + 1;
    }
    case 2: return level2(i);
    case 3: return level3(i);
    case 4: return level4(i);
    default: return level5(i);
    }
}

// --- writing ------------------------------------------------------------------

QDomElement IqsExportWalk::addElement(int level, int row, const QString& text, bool hasText)
{
    // The new element hangs below the latest one of the level above and becomes the latest of its
    // own level. Once a level 2 container is written, the level 3 rows after it fill it without
    // having to name it.
    const QString& tag = m_in.rows[row].tag;
    // Each row's name is checked once, when it first writes.
    if (m_tagChecked[size_t(row)] == 0)
        m_tagChecked[size_t(row)] = validTag(tag) ? 1 : 2;
    if (m_tagChecked[size_t(row)] == 2)
        throw IqsExportError{kTextBadTag, {tag, QString::number(row + 1)}, {}};
    QDomElement& parent = m_level[size_t(level - 1)];
    // Reached when a row comes up before any row of the level above has written an element.
    if (parent.isNull())
        throw IqsExportError{kTextNoParent, {QString::number(row + 1)}, {}};
    QDomElement e = m_doc.createElement(tag);
    if (hasText && !text.isEmpty())
        e.appendChild(m_doc.createTextNode(text));
    parent.appendChild(e);
    m_level[size_t(level)] = e;
    return e;
}

// Unlike addElement this leaves m_level alone, so several sub-elements can be added while one row
// is handled without moving the place where the following rows write.
QDomElement IqsExportWalk::addChild(QDomElement& parent, const QString& tag, const QString& text)
{
    QDomElement e = m_doc.createElement(tag);
    if (!text.isEmpty())
        e.appendChild(m_doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

// Takes an element out of the document, while m_level may still hold it: whatever is written below
// it afterwards lands in a detached branch and not in the file. An element without a parent is
// left as it is, so removing one twice does no harm.
void IqsExportWalk::removeFromParent(const QDomElement& e)
{
    QDomNode parent = e.parentNode();
    if (!parent.isNull())
        parent.removeChild(e);
}

// --- report reading -------------------------------------------------------------

QString IqsExportWalk::cover(const QString& symbol) const { return m_in.zarp ? m_in.zarp->VariSym(symbol) : QString(); }

// Part reports count from 1. A number outside the report gives null, which linesOf and cell turn
// into 0 lines and an empty string, so their callers need no check of their own.
const model::TeilBericht* IqsExportWalk::part(int16_t n) const
{
    if (!m_in.zarp || n < 1 || n > m_in.zarp->m_nAnzTeilberichte || n > m_in.zarp->capacity())
        return nullptr;
    return m_in.zarp->teilBericht(n);
}

int16_t IqsExportWalk::linesOf(int16_t n) const
{
    const model::TeilBericht* tb = part(n);
    return tb ? tb->anzmerk() : 0;
}

QString IqsExportWalk::cell(const QString& column) const
{
    const model::TeilBericht* tb = part(m_partNr);
    return tb ? tb->GetSymString(m_lineNr, column) : QString();
}

bool IqsExportWalk::drawingRecordsInUse() const { return m_in.records.size() >= 2; }

// A record belongs to the line by its part report and its place among that
// part report's records: report loading appends one per line, in file order.
const model::clsMerkmalData* IqsExportWalk::drawingRecord() const
{
    // With records of the part reports 1, 1, 2, 2 the second line of part report 2 gets the fourth
    // record.
    int16_t seen = 0;
    for (const auto& r : m_in.records) {
        if (!r || r->TeilberichtNr != m_partNr)
            continue;
        if (++seen == m_lineNr)
            return r.get();
    }
    return nullptr;
}

// Whatever follows the first "^" is not looked at: "1=ja^0=nein" gives 1 for "ja" and nothing for
// "nein". An entry without "=" is itself the code and fits any value.
std::optional<QString> IqsExportWalk::firstEntry(const QString& valueList, const QString& value) const
{
    const QString e = valueList.section(u'^', 0, 0);
    const qsizetype eq = e.indexOf(u'=');
    if (eq >= 0)
        return value == e.mid(eq + 1) ? std::optional<QString>(e.left(eq)) : std::nullopt;
    return e.isEmpty() ? std::nullopt : std::optional<QString>(e);
}

// --- level 2: the report header and the group rows ----------------------------

int IqsExportWalk::level2(int i)
{
    // While a group has items left, the next level-2 row sends the walk back
    // to the group row, once per pass.
    if ((m_partNr > 0 || m_nestListNr > 0 || m_fileNr > 0) && m_groupActive && m_groupPassed) {
        // Cleared before the jump because the group row is a level 2 row too: with the flag still
        // set it would be sent back to itself instead of starting the next item.
        m_groupPassed = false;
        return jumpTo(m_returnRow, i + 1);
    }
    coverRow(i);
    return i + 1;
}

void IqsExportWalk::coverRow(int i)
{
    const IqsMappingRow& r = m_in.rows[i];
    const QString& s = r.symbol;
    if (s.isEmpty()) {
        if (r.mandatory)
            addElement(2, i, r.value);
        return;
    }
    if (s.contains(u'^'))
        return choiceList(i);
    if (s.contains(u'$')) {
        // Each name is closed by "$", and the piece after the last one is not looked up: "a$b$"
        // reads a and b, "a$b" only a. One filled field other than "nein" is enough.
        const QStringList parts = s.split(u'$');
        for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
            const QString v = cover(parts[k]);
            if (!v.isEmpty() && v != u"nein") {
                addElement(2, i, QStringLiteral("1"));
                return;
            }
        }
        return;
    }
    if (s.contains(u'%')) {
        const QStringList parts = s.split(u'%');
        // The first filled field decides alone. When its value does not fit the first entry of the
        // value list, no element is written and the later fields are not tried.
        for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
            const QString v = cover(parts[k]);
            if (v.isEmpty())
                continue;
            if (r.value.isEmpty())
                addElement(2, i, quoted(v));
            else if (auto code = firstEntry(r.value, v))
                addElement(2, i, *code);
            return;
        }
        return;
    }
    if (s == u"id")
        return void(addElement(2, i, reportId()));
    if (s == u"export_datum")
        return void(addElement(2, i, quoted(m_in.today.toString(QStringLiteral("yyyy/MM/dd")))));
    if (s == u"vda")
        return void(addElement(2, i, m_in.reportType.toLower().contains(QStringLiteral("vda")) ? QStringLiteral("4") : QStringLiteral("3")));
    if (s == u"ausfertigung")
        return void(addElement(2, i, QStringLiteral("1")));
    // With a_bok empty the row falls through and is read like an ordinary field named a_bok_text.
    if (s == u"a_bok_text" && !cover(QStringLiteral("a_bok")).isEmpty())
        return void(addElement(2, i, QStringLiteral("1")));
    // The five symbols share one cover field: when it holds "Level 3", the level3 row writes 1
    // here and the other four go on to the rules below.
    if (s.size() == 6 && s.startsWith(QStringLiteral("level")) && s[5] >= u'1' && s[5] <= u'5' &&
        cover(QStringLiteral("level")) == QStringLiteral("Level ") + s[5])
        return void(addElement(2, i, QStringLiteral("1")));
    if (s == u"a_bok" && !cover(s).isEmpty())
        return void(addElement(2, i, quoted(cover(s))));
    if (const QString v = cover(s); !v.isEmpty()) {
        // A value list outranks the data type, so a char row that has one writes the bare code
        // without quotes.
        if (!r.value.isEmpty()) {
            if (auto code = firstEntry(r.value, v))
                addElement(2, i, *code);
        } else if (r.dataType == u"char") {
            addElement(2, i, quoted(v));
        } else if (r.dataType == u"date") {
            if (auto d = iqsDate(v))
                addElement(2, i, *d);
        } else if (isNumeric(v)) {
            addElement(2, i, v);
        } else {
            // No element, as for any numeric row without a number; but the
            // user has filled the field and is told it did not go out.
            m_leftOut.append({0, 0, IqsLeftOut::What::Cover, i});
        }
        return;
    }
    // Reached only when the cover sheet has no value under this symbol. Noting the row and setting
    // the flag is what brings the next level 2 row back here while the group is active.
    if (r.repeated) {
        addElement(2, i, QString(), false);
        m_returnRow = i;
        m_groupPassed = true;
    }
}

void IqsExportWalk::choiceList(int i)
{
    const IqsMappingRow& r = m_in.rows[i];
    // The added "^" guarantees a last piece that can be dropped: "a^b" gives a and b. Values
    // belong to symbols by position, and a missing value reads as empty.
    QStringList symbols = (r.symbol + u'^').split(u'^');
    symbols.removeLast();
    const QStringList values = (r.value + u'^').split(u'^');
    for (qsizetype k = 0; k < symbols.size(); ++k) {
        const QString& s = symbols[k];
        const QString v = cover(s);
        // These two are written as text and do not end the search, so a later symbol can still add
        // an element of its own.
        if (s == u"agrund" || s == u"b_art7") {
            if (!v.isEmpty())
                addElement(2, i, quoted(v));
            continue;
        }
        // Joined with the field of the second symbol: "A" and "B" give 'A B'. When this field is
        // empty the search simply goes on.
        if (s == u"a_name2" && symbols.size() >= 2) {
            if (v.isEmpty())
                continue;
            addElement(2, i, quoted(v + u' ' + cover(symbols[1])));
            return;
        }
        // The first "ja" ends the search. For the symbols "a^b" with the values "1=x^2=y", a "ja"
        // in b writes 2.
        if (v == u"ja") {
            const QString entry = values.value(k);
            if (const qsizetype eq = entry.indexOf(u'='); eq >= 0)
                addElement(2, i, entry.left(eq));
            return;
        }
    }
}

// --- level 3: nest list, files and characteristics -----------------------------

int IqsExportWalk::level3(int i)
{
    // A finished sample or nest sends the walk back to its group row first.
    if (m_sampleNr > 0 && m_sampleStarted && m_actualPassed) {
        // Samples are the innermost loop and have to run out before the nest is left, so this test
        // comes before the one for nests. m_nestPassed stays set and takes effect once the samples
        // are done.
        m_samplesSplit = false;
        m_actualPassed = false;
        return jumpTo(m_actualReturnRow, i + 1);
    }
    if (m_nestNr > 0 && m_nestStarted && m_nestPassed) {
        m_nestPassed = false;
        m_samplesSplit = false;  // the list is made anew for the next nest
        return jumpTo(m_nestReturnRow, i + 1);
    }
    const QString& s = m_in.rows[i].symbol;
    if (s.isEmpty())
        return i + 1;
    // This row selects the line, so it has to come before the other rows of its group: as long as
    // no line is set, they are taken for nest list or file rows. After the last line both numbers
    // are 0 again and the same applies.
    if (s == u"merkmal_id")
        characteristicStart(i);
    else if (m_partNr != 0 && m_lineNr != 0)
        characteristicRow(i);
    else
        nestAndFileRow(i);
    return i + 1;
}

void IqsExportWalk::nestAndFileRow(int i)
{
    const QString& s = m_in.rows[i].symbol;
    if (s == u"nestliste_id") {
        m_nestListNr = next(m_nestListNr);
        m_groupActive = true;
        // m_highestNest grows in level4, so the list covers the nests of the characteristics
        // walked before it. With a highest nest of 3 the fourth pass ends the group and takes its
        // own empty container out.
        if (m_nestListNr > m_highestNest) {
            m_nestListNr = 0;
            m_groupActive = false;
            removeFromParent(m_level[2]);
        } else {
            addElement(3, i, QString::number(m_nestListNr));
        }
        return;
    }
    if (m_nestListNr != 0) {
        if (s == u"nestliste_zarp_id")
            addElement(3, i, reportId());
        else if (s == u"nestlite_nest_nr")
            addElement(3, i, QString::number(m_nestListNr));
        return;
    }
    if (s == u"datei_id") {
        m_fileNr = next(m_fileNr);
        m_groupActive = true;
        if (m_fileNr > m_in.attachments.size()) {
            m_fileNr = 0;
            m_groupActive = false;
            removeFromParent(m_level[2]);
            return;
        }
        const QString& p = m_in.attachments[m_fileNr - 1];
        if (!p.contains(QStringLiteral("igs")) && !p.contains(QStringLiteral("cal"))) {
            // Only drawings and calibration files travel; the group stays
            // active, so the next attachment follows.
            removeFromParent(m_level[2]);
            // Keeps fileRow from running for the rest of this pass, whose container has just left
            // the document.
            m_fileIncluded = false;
        } else {
            addElement(3, i, QString::number(m_fileNr));
            m_fileIncluded = true;
        }
        return;
    }
    if (m_fileNr != 0 && m_fileIncluded)
        fileRow(i);
}

void IqsExportWalk::fileRow(int i)
{
    const QString& s = m_in.rows[i].symbol;
    const QString& p = m_in.attachments[m_fileNr - 1];
    // Asked for only by the rows that need them. A single attachment without facts stops the whole
    // export and is named in the error; with no fileFacts function set, that is the case for every
    // one asked about.
    auto facts = [&] {
        auto f = m_in.fileFacts ? m_in.fileFacts(p) : std::nullopt;
        if (!f)
            throw IqsExportError{kTextNoAttachment, {p}, {}};
        return *f;
    };
    if (s == u"datei_bezug" || s == u"datei_ablage") {
        addElement(3, i, QStringLiteral("1"));
    } else if (s == u"datei_erstelldatum") {
        if (auto d = iqsDate(facts().created.toString(QStringLiteral("dd.MM.yy"))))
            addElement(3, i, *d);
    } else if (s == u"datei_name") {
        addElement(3, i, quoted(facts().name));
    } else if (s == u"id") {
        addElement(3, i, reportId());
    } else if (s == u"datei_zeichnung") {
        const QString lower = p.toLower();
        addElement(3, i, lower.contains(QStringLiteral("cal")) || lower.contains(QStringLiteral("igs")) ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void IqsExportWalk::characteristicStart(int i)
{
    const int16_t parts = m_in.zarp ? m_in.zarp->m_nAnzTeilberichte : 0;
    // Setting both numbers to 0 makes level4 and level5 skip their rows and hands later level 3
    // rows to nestAndFileRow.
    auto usedUp = [&](bool removeContainer) {
        if (removeContainer)
            removeFromParent(m_level[2]);
        m_partNr = 0;
        m_lineNr = 0;
        m_groupActive = false;
    };
    // A second characteristic group finds the lines used up.
    if (m_partNr == 0)
        return usedUp(true);
    m_lineNr = next(m_lineNr);
    m_groupActive = true;
    if (m_partNr > parts)
        return usedUp(false);
    while (m_lineNr > linesOf(m_partNr)) {
        m_partNr = next(m_partNr);
        if (const model::TeilBericht* tb = part(m_partNr); tb && tb->Name() == kEquipmentPart)
            m_partNr = next(m_partNr);
        if (m_partNr > parts)
            return usedUp(true);
        if (linesOf(m_partNr) >= 1) {
            m_lineNr = 1;
            break;
        }
    }
    // Runs on across the part reports, because nests, actual values and equipment items refer to
    // their characteristic by this number.
    m_charNr = next(m_charNr);
    addElement(3, i, QString::number(m_charNr));
    // Both belong to one line: levels 4 and 5 keep reading m_actual, and a nominal value left from
    // the line before would falsify the absolute limits in generalRule.
    m_actual = cell(QStringLiteral("ist1"));
    m_nominal.clear();
    const QString format = cell(QStringLiteral("format"));
    // Tested in this order, so "#var" wins in a cell that carries several markers.
    if (format.contains(QStringLiteral("#var"))) {
        m_attributive = false;
        m_range = false;
    } else if (format.contains(QStringLiteral("#attr"))) {
        m_attributive = true;
        m_range = false;
    } else if (format.contains(QStringLiteral("#vonbis"))) {
        m_attributive = false;
        m_range = true;
    } else {
        // Only part reports without a "format" column have unmarked lines;
        // they count as variable, not as whatever the line before was.
        m_attributive = false;
        m_range = false;
    }
}

void IqsExportWalk::characteristicRow(int i)
{
    const IqsMappingRow& r = m_in.rows[i];
    const QString& s = r.symbol;
    const QString number = QString::number(m_charNr);
    if (s == u"merkmal_lfd_id" || s == u"merkmal_sort_id" || s == u"merkmal_pos")
        return void(addElement(3, i, number));
    if (s == u"merkmal_attributiv")
        return void(addElement(3, i, m_attributive ? QStringLiteral("2") : m_range ? QStringLiteral("3") : QStringLiteral("1")));
    if (s == u"merkmal_teilbericht") {
        const model::TeilBericht* tb = part(m_partNr);
        return void(addElement(3, i, partReportCode(tb ? tb->Name() : QString())));
    }
    // With fewer than two records the row falls through to the general rule, which reads the
    // column of the same name. With records in use, a line that has none writes nothing.
    if ((s == u"merkmal_xkoordinate" || s == u"merkmal_ykoordinate") && drawingRecordsInUse()) {
        if (const model::clsMerkmalData* rec = drawingRecord()) {
            const QString& v = s == u"merkmal_xkoordinate" ? rec->XCadKoordinate : rec->YCadKoordinate;
            if (!v.isEmpty())
                addElement(3, i, v);
        }
        return;
    }
    if (s == u"merkmal_sicher_merk") {
        if (const QString v = cell(QStringLiteral("sicher_merk")); !v.isEmpty())
            return void(addElement(3, i, safetyClass(v)));
        return generalRule(i);
    }
    if (s == u"merkmal_lagetoleranz") {
        if (auto code = geometricCode(cell(QStringLiteral("merkbez"))))
            addElement(3, i, *code);
        return;
    }
    if (s == u"merkmal_datei_bezug")
        return void(addElement(3, i, QStringLiteral("1")));
    if (s == u"nest" && r.repeated) {
        // Called before the nest container is written so that the equipment stands ahead of it.
        // The walk comes here again for each nest, and equipmentList itself turns the repeated
        // calls away.
        equipmentList();
        addElement(3, i, QString(), false);
        m_nestReturnRow = i;
        m_nestPassed = true;
        return;
    }
    if (s == u"id")
        return void(addElement(3, i, reportId()));
    if (s.contains(u'_'))
        generalRule(i);
}

void IqsExportWalk::generalRule(int i)
{
    const IqsMappingRow& r = m_in.rows[i];
    const QString& s = r.symbol;
    // Only the first "_" separates: merkmal_sicher_merk reads the column sicher_merk.
    const QString column = s.mid(s.indexOf(u'_') + 1);
    // The nominal value is kept for the absolute limits, so its row has to come before theirs.
    // Without a kept value those rows read their own columns, such as ot_absolut, like any other
    // row.
    if (s == u"merkmal_sollwert") {
        if (const auto nominal = limitText(cell(column))) {
            addElement(3, i, *nominal);
            m_nominal = *nominal;
            return;
        }
    }
    if ((s == u"merkmal_ot_absolut" || s == u"merkmal_ut_absolut") && !m_nominal.isEmpty()) {
        // The middle piece of the symbol names the column: merkmal_ot_absolut reads ot.
        const QString tolerance = cell(s.section(u'_', 1, 1));
        if (tolerance.isEmpty())
            return;
        // Both limits are sums, so a lower tolerance has to bring its own minus sign: a nominal
        // value of 10 gives 10.2 with "0,2" and 9.9 with "-0,1".
        const auto a = limitNumber(m_nominal), b = limitNumber(tolerance);
        if (!a || !b)
            return noteLeftOut(IqsLeftOut::What::Limits);
        addElement(3, i, vb::formatNumber(*a + *b, QLocale::c()).replace(u',', u'.'));
        return;
    }
    const QString v = cell(column);
    if (v.isEmpty())
        return;
    QString text;
    if (r.dataType == u"char") {
        text = quoted(v);
    } else if (r.dataType == u"date") {
        text = iqsDate(v).value_or(QString());
    } else if (column == u"sollwert" || column == u"ot" || column == u"ut") {
        // A nominal value such as "M8" also arrives here after the branch above found no number in
        // it. The element is then written empty and the line is noted.
        if (const auto number = limitText(v))
            text = *number;
        else
            noteLeftOut(IqsLeftOut::What::Limits);
    } else if (isNumeric(v)) {
        text = v;
    }
    // The element stands even when the value has the wrong form.
    addElement(3, i, text);
}

void IqsExportWalk::equipmentList()
{
    // The list is read from part report 6; a report of six part reports
    // holds it as well as one of more.
    if (!m_in.zarp || m_in.zarp->m_nAnzTeilberichte < 6 || m_equipmentMark == m_charNr)
        return;
    // The position alone is not enough: a sixth part report with another name holds ordinary
    // characteristics.
    const model::TeilBericht* list = part(6);
    if (!list || list->Name() != kEquipmentPart)
        return;
    QDomElement& container = m_level[2];
    for (int16_t k = 1; k <= list->anzmerk(); ++k) {
        // The list is written anew below each characteristic with fresh ids: with three items, the
        // second characteristic gets 4 to 6.
        m_equipmentNr = next(m_equipmentNr);
        QDomElement item = addChild(container, QStringLiteral("ZARP_PRUEFMITTEL_TMP"), QString());
        addChild(item, QStringLiteral("Pruefmittel_id"), QString::number(m_equipmentNr));
        addChild(item, QStringLiteral("ZARP_Detaills_ID"), QString::number(m_charNr));
        addChild(item, QStringLiteral("Pruefmittel_nr"), quoted(list->GetSymString(k, QStringLiteral("artnummer"))));
        if (const QString pos = list->GetSymString(k, QStringLiteral("pos")); isNumeric(pos))
            addChild(item, QStringLiteral("LFD_Nr"), pos);
        addChild(item, QStringLiteral("Beschreibung"), quoted(list->GetSymString(k, QStringLiteral("artbez"))));
    }
    // Remembers the characteristic just served, so that its second and later nests do not add the
    // list again.
    m_equipmentMark = m_charNr;
}

// --- levels 4 and 5: nests and actual values ----------------------------------

int16_t IqsExportWalk::nestCountOfLine() const
{
    // In "*3/2*" the slash is at position 2 and the closing "*" at 4, which leaves "2" as the
    // count. A line without such a header has one nest.
    const qsizetype star = headerEnd(m_actual);
    const qsizetype slash = m_actual.indexOf(u'/');
    if (star < 0 || slash < 0 || star < slash)
        return 1;
    // A header whose count is no whole number (or none) counts as one nest:
    // the values are still there to be written.
    const QString count = m_actual.mid(slash + 1, star - slash - 1);
    // Digits are tested one by one because toInt would also take a sign or surrounding blanks. A
    // count too large for it clears ok and falls back to 1.
    bool ok = !count.isEmpty();
    for (QChar c : count)
        ok = ok && c.isDigit() && c.unicode() < 0x80;
    const int n = ok ? count.toInt(&ok) : 0;
    return ok && n >= 1 && n <= 32767 ? int16_t(n) : int16_t(1);
}

QString IqsExportWalk::nestItem(int16_t nest, bool* exists) const
{
    // Item k of the sample with ":" added and split at ":"; "*2/" samples
    // hold their mean first and then the nest values.
    const int item = nest + (m_actual.startsWith(QStringLiteral("*2/")) ? 1 : 0);
    // In "*2/2*10:9:11" nest 1 is the second item, "9", and nest 2 is "11". In "*3/2*5,1:5,2" nest
    // 1 is "5,1", once the header in front of it is cut off.
    QStringView rest = m_sampleNr >= 1 && m_sampleNr <= m_samples.size() ? QStringView(m_samples[m_sampleNr - 1]) : QStringView();
    for (int k = 1; k < item; ++k) {
        const qsizetype colon = rest.indexOf(u':');
        // A missing item is not the same as an empty one, and istwert_ist1 treats them
        // differently: "5,1" has no second item, "5,1:" has an empty one.
        if (colon < 0) {
            *exists = false;
            return {};
        }
        rest = rest.mid(colon + 1);
    }
    *exists = true;
    const qsizetype colon = rest.indexOf(u':');
    const QStringView value = colon < 0 ? rest : rest.left(colon);
    const qsizetype star = value.indexOf(u'*', 1);
    return (star >= 0 ? value.mid(star + 1) : value).toString();
}

int IqsExportWalk::level4(int i)
{
    if (m_partNr == 0 || m_lineNr == 0)
        return i + 1;
    if (m_sampleNr > 0 && m_sampleStarted && m_actualPassed) {
        // The same return as in level3, for a level 4 row that follows the sample rows directly.
        m_samplesSplit = false;
        m_actualPassed = false;
        return jumpTo(m_actualReturnRow, i + 1);
    }
    // Ends the nests of this line. The surplus container goes, the state is cleared so that the
    // next line counts its nests afresh, and the walk returns to the group row, where level2
    // starts the next characteristic.
    auto nestsDone = [&] {
        removeFromParent(m_level[3]);
        m_nestNr = 0;
        m_nestStarted = false;
        m_nestCountKnown = false;
        m_samplesSplit = false;
        m_sampleNr = 0;
        return jumpTo(m_returnRow, i + 1);
    };
    // A line without actual values gets no nest at all: the container written just before is taken
    // out again.
    if (m_actual.isEmpty()) {
        m_nestPassed = false;
        return nestsDone();
    }
    if (!m_nestCountKnown) {
        m_nestCount = nestCountOfLine();
        m_nestCountKnown = true;
    }
    const IqsMappingRow& r = m_in.rows[i];
    const QString& s = r.symbol;
    if (s.isEmpty())
        return i + 1;
    if (s == u"nest_id") {
        m_nestStarted = true;
        m_nestNr = next(m_nestNr);
        if (m_nestNr > m_nestCount)
            return nestsDone();
        m_highestNest = std::max(m_highestNest, m_nestNr);
        // m_nestNr starts again with each line, while m_nestId runs on through the file and is
        // what the actual values use to point to their nest.
        m_nestId = next(m_nestId);
        addElement(4, i, QString::number(m_nestId));
        return i + 1;
    }
    if (m_nestNr == 0)
        return i + 1;
    if (s == u"nest_merkmal_id") {
        addElement(4, i, QString::number(m_charNr));
    } else if (s == u"nest_nr") {
        addElement(4, i, QString::number(m_nestNr));
    } else if (r.repeated) {
        addElement(4, i, QString(), false);
        m_actualReturnRow = i;
        m_actualPassed = true;
    }
    return i + 1;
}

int IqsExportWalk::level5(int i)
{
    if (m_partNr == 0 || m_lineNr == 0)
        return i + 1;
    // Ends the samples of this nest and goes back to the nest row. With m_sampleNr at 0 the sample
    // test in level3 no longer applies there, so its nest test decides what follows.
    auto samplesDone = [&] {
        removeFromParent(m_level[4]);
        m_sampleNr = 0;
        m_sampleStarted = false;
        m_samplesSplit = false;
        return jumpTo(m_nestReturnRow, i + 1);
    };
    if (m_actual.isEmpty())
        return samplesDone();
    if (!m_samplesSplit) {
        // The list is made again for every sample and nest of a line; the
        // line's string is split only once.
        if (!m_samplesOf.isSharedWith(m_actual) || m_samples.isEmpty()) {
            // "5,1;5,2" gives two samples; the added ";" only produces the empty last piece that
            // is dropped. m_samplesOf shares the string's buffer and keeps it alive, so a
            // different text can never sit in that buffer and the test by sharing is reliable.
            m_samples = (m_actual + u';').split(u';');
            m_samples.removeLast();
            m_samplesOf = m_actual;
        }
        m_sampleCount = int16_t(std::min<qsizetype>(m_samples.size(), 32767));
        m_samplesSplit = true;
    }
    const QString& s = m_in.rows[i].symbol;
    if (s.isEmpty())
        return i + 1;
    if (s == u"istwert_id") {
        m_sampleStarted = true;
        m_sampleNr = next(m_sampleNr);
        if (m_sampleNr > m_sampleCount)
            return samplesDone();
        // Counts through the whole file, unlike m_sampleNr, which starts again with each nest.
        m_actualId = next(m_actualId);
        addElement(5, i, QString::number(m_actualId));
        return i + 1;
    }
    if (m_sampleNr != 0)
        actualValueRow(i);
    return i + 1;
}

void IqsExportWalk::actualValueRow(int i)
{
    const IqsMappingRow& r = m_in.rows[i];
    const QString& s = r.symbol;
    // The line's evaluation, read where a row needs it.
    const auto ok = [this] { return cell(QStringLiteral("ok")); };
    if (s == u"istwert_nest_id") {
        addElement(5, i, QString::number(m_nestId));
    } else if (s == u"istwert_merkmal_id") {
        addElement(5, i, QString::number(m_charNr));
    } else if (s == u"istwert_ist1") {
        if (m_attributive || m_range)
            return;
        QDomElement e = addElement(5, i, QString());
        bool exists = false;
        const QString value = nestItem(m_nestNr, &exists);
        // A missing item leaves the empty element in the file, an empty item takes it out.
        if (!exists)
            return;
        if (value.isEmpty())
            return removeFromParent(e);
        const QString format = cell(QStringLiteral("format"));
        if (format.contains(QStringLiteral("#var"))) {
            e.appendChild(m_doc.createTextNode(QString(value).replace(u',', u'.').trimmed()));
        } else if (format.contains(QStringLiteral("#attr"))) {
            removeFromParent(e);
            // The attributive rows below clear this flag while they write a sample. Setting it
            // again here lets the next sample of the line be written as well, which needs this row
            // to come before them in the table.
            m_attributive = true;
        } else {
            // The element stays empty: the value is not exported, and the
            // user is told which line lacks its marking.
            noteLeftOut(IqsLeftOut::What::Values);
        }
    } else if (s == u"istwert_attributiv_l") {
        if (m_attributive) {
            bool exists = false;
            const QString value = nestItem(m_nestNr, &exists);
            addElement(5, i, exists ? quoted(value) : QString());
        }
        // Without an evaluation neither the ok row nor the nok row would clear the flag, so it is
        // done here.
        if (ok().isEmpty())
            m_attributive = false;
    } else if (s == u"istwert_attributiv_ok") {
        if (m_attributive && positive(ok())) {
            addElement(5, i, QStringLiteral("1"));
            m_attributive = false;
        }
    } else if (s == u"istwert_attributiv_nok") {
        if (m_attributive && negative(ok())) {
            addElement(5, i, QStringLiteral("1"));
            m_attributive = false;
        }
    } else if (s == u"istwert_kleinswert_l" || s == u"istwert_groestwert_l") {
        if (!m_range)
            return;
        const QString sample = m_samples.value(m_sampleNr - 1);
        const qsizetype dash = sample.indexOf(u'-');
        if (dash < 0)
            return;
        // The ends may come in either order: "5-7" and "7-5" both give 5 as the smallest and 7 as
        // the greatest value. Unless a number stands on both sides of the first "-", no element is
        // written.
        const auto a = vb::parseLocaleNumber(sample.left(dash)), b = vb::parseLocaleNumber(sample.mid(dash + 1));
        if (!a || !b)
            return;
        const double v = s == u"istwert_kleinswert_l" ? std::min(*a, *b) : std::max(*a, *b);
        addElement(5, i, vb::formatNumber(v));
    } else if (s == u"istwert_kleinswert_l_ok" || s == u"istwert_groestwert_l_ok") {
        if (m_range) {
            const QString v = ok();
            // 2 covers every evaluation that is neither positive nor negative, an empty one
            // included.
            addElement(5, i, positive(v) ? QStringLiteral("1") : negative(v) ? QStringLiteral("0") : QStringLiteral("2"));
        }
    } else if (s == u"istwert_ok" || s == u"istwert_bewertung") {
        const bool bewertung = s == u"istwert_bewertung";
        if (!bewertung && m_attributive)
            return;
        const QString okValue = ok();
        if (okValue.isEmpty())
            return;
        // With "1=i.O.^0=n.i.O." an evaluation of "n.i.O." writes 0, in quotes for
        // istwert_bewertung. An entry without "=" ends the search, so entries after it are not
        // reached.
        for (const QString& entry : r.value.split(u'^')) {
            const qsizetype eq = entry.indexOf(u'=');
            if (entry.isEmpty() || eq < 0)
                return;
            if (QStringView(entry).mid(eq + 1) == okValue && (!bewertung || eq > 0))
                return void(addElement(5, i, bewertung ? quoted(entry.left(eq)) : entry.left(eq)));
        }
    }
}

void IqsExportWalk::noteLeftOut(IqsLeftOut::What what)
{
    // The rows of a line are passed once per sample and nest, so the same gap would otherwise be
    // listed many times. Different kinds of gap in one line are kept apart.
    const bool noted = std::any_of(m_leftOut.cbegin(), m_leftOut.cend(), [&](const IqsLeftOut& l) {
        return l.what == what && l.part == m_partNr && l.line == m_lineNr;
    });
    if (!noted)
        m_leftOut.append({m_partNr, m_lineNr, what});
}

QByteArray exportIqsXml(const IqsExportInput& input, QList<IqsLeftOut>* leftOut)
{
    IqsExportWalk walk(input);
    const QDomDocument doc = walk.run();
    // Handed over before the encoding, so the caller has the list even when a character the file
    // cannot hold makes the function throw.
    if (leftOut)
        *leftOut = walk.leftOut();
    QString bad;
    QByteArray bytes = IqsXmlEncoding::write(doc, &bad);
    if (!bad.isEmpty())
        throw IqsExportError{kTextBadCharacter, {bad}, {}};
    return bytes;
}

}  // namespace zarp::iqs
