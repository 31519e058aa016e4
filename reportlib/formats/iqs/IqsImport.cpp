/*
 * Reads an IQS XML file into a newly started report, with a table of mapping rows deciding which
 * element feeds which symbol. run() sends the attachments, parses a cleaned copy of the text and
 * goes through the root's children: characteristics become MERK= lines as they are met, while
 * cover fields gather in m_kopfWerte and go out as one KOPFDATA= line at the end. Within a
 * characteristic, nests and actual values collect in m_nester and the "ok" columns before the line
 * is built. setCurrentPart() sets where sent lines go, so a detour to another part report restores
 * it afterwards. A failure is thrown and ends in run().
 */
#include "reportlib/formats/iqs/IqsImport.h"

#include "common/CommonState.h"
#include "common/MessModuleValues.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/iqs/IqsMappingRow.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/Zarp.h"

#include <QDir>
#include <QDomDocument>
#include <QLocale>
#include <QTemporaryFile>

#include <cmath>
#include <stdexcept>

namespace zarp::iqs {

using common::commonState;
using common::MessModule::eitherDecimal;
using common::MessModule::Runden;
using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextImported = 2068;     // "Data imported successfully."
constexpr int kTextNoSemantics = 2067;  // "Semantics not found."
constexpr int kTextIqsError = 2083;     // "Error while importing the IQS XML-file."
constexpr int kTextAttachment = 2168;   // "Attachment"
constexpr int kTextDocument = 2190;
constexpr int kTextDocuments = 2188;
/// Nest numbers are 16-bit in the report; a larger one is refused.
constexpr int kMaxNest = 32767;

// Level codes of the mapping rows, compared as whole strings. A deeper code begins with the code
// of the level above it, so a comparison by prefix would take a nest for a characteristic.
const QString kRoot = QStringLiteral("1");
const QString kCharacteristic = QStringLiteral("1.127");
const QString kNest = QStringLiteral("1.127.35");
const QString kActualValue = QStringLiteral("1.127.35.7");
const QString kTestEquipment = QStringLiteral("1.127.36");
const QString kTestEquipmentPart = QStringLiteral("Prüfmittelliste");

/// Ends the import through its error exit.
struct ImportFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The element's name without a namespace prefix.
QString localName(const QDomElement& e)
{
    const QString tag = e.tagName();
    const qsizetype colon = tag.indexOf(u':');
    return colon < 0 ? tag : tag.mid(colon + 1);
}

bool matches(const QDomElement& e, const model::IQSData& row)
{
    // The prefix is dropped on the element's side only: with a row tag "wert", both "Wert" and
    // "x:WERT" match, while a row tag that holds a prefix itself would match nothing.
    return localName(e).compare(row.m_sIQS_Tag, Qt::CaseInsensitive) == 0;
}

/// The text of an element and its descendants, as the IQS system means
/// it: the layout's line breaks and indentation around values are no part
/// of it.
void collectText(const QDomNode& n, QStringList& parts)
{
    for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isText() || c.isCDATASection()) {
            // Text that is blank after trimming is layout and adds no part; otherwise the join in
            // elementText() would put stray blanks between the values.
            const QString t = c.nodeValue().trimmed();
            if (!t.isEmpty())
                parts << t;
        } else if (c.isElement()) {
            collectText(c, parts);
        }
    }
}

QString elementText(const QDomElement& e)
{
    QStringList parts;
    collectText(e, parts);
    // Texts of nested elements are joined in document order with one blank: "12" followed by a
    // child holding "mm" gives "12 mm".
    return parts.join(u' ');
}

QList<QDomElement> childElements(const QDomElement& e)
{
    QList<QDomElement> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << c;
    return out;
}

/// The child elements with their texts; an element with an empty text is
/// skipped at every level.
QList<std::pair<QDomElement, QString>> textChildren(const QDomElement& parent)
{
    QList<std::pair<QDomElement, QString>> out;
    for (const QDomElement& e : childElements(parent))
        if (QString t = elementText(e); !t.isEmpty())
            out.append({e, std::move(t)});
    return out;
}

/// The value after the first "=" of the first entry of w (entries split
/// at "^") whose code before it equals t; nothing when none does.
std::optional<QString> nachSchluessel(const QString& w, const QString& t)
{
    // The appended "^" only adds an empty entry, which has no "=" and so cannot match. With w
    // "1=A^2=B=C" and t "2" the result is "B=C", since the entry is cut at its first "=".
    for (const QString& entry : (w + u'^').split(u'^')) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq >= 1 && entry.left(eq) == t)
            return entry.mid(eq + 1);
    }
    return std::nullopt;
}

/// "2004/05/17" and "2004-05-17" alike: only the positions count.
QString datumsForm(const QString& c) { return c.mid(8, 2) + u'.' + c.mid(5, 2) + u'.' + c.mid(2, 2); }

// The codes are compared with their apostrophes, so the raw element text has to be passed, not the
// result of IqsTextBereinigen(). An unknown code leaves the present value as it is.
QString sicherMerk(const QString& t, const QString& bisher)
{
    if (t == u"'CC/SC'")
        return QStringLiteral("<S/C>");
    if (t == u"'SC'")
        return QStringLiteral("<D>");
    if (t == u"'CC'")
        return QStringLiteral("<P>");
    if (t == u"'PP'")
        return QStringLiteral("<F/F>");
    return bisher;
}

/// The text number of a form or position tolerance code, 0 for none.
int toleranzText(const QString& t)
{
    // The keys include the apostrophes, as in sicherMerk(), so lookups need the raw text. The
    // table is built on the first call and kept.
    static const QHash<QString, int> codes = {
        {QStringLiteral("'a'"), 2151}, {QStringLiteral("'b'"), 2150}, {QStringLiteral("'c'"), 2152}, {QStringLiteral("'d'"), 2158},
        {QStringLiteral("'e'"), 2153}, {QStringLiteral("'f'"), 2159}, {QStringLiteral("'g'"), 2160}, {QStringLiteral("'h'"), 2155},
        {QStringLiteral("'j'"), 2161}, {QStringLiteral("'k'"), 2156}, {QStringLiteral("'l'"), 2154}, {QStringLiteral("'m'"), 2162},
        {QStringLiteral("'n'"), 2157}, {QStringLiteral("'o'"), 2163},
    };
    return codes.value(t, 0);
}

void tell(Prompter& prompter, const QString& text, Prompter::Icon icon, const QString& title = commonState().AppTitle)
{
    prompter.message(text, title, Prompter::Buttons::OkOnly, icon);
}

}  // namespace

// One characteristic while it is being read, as two parallel lists: werte[i] belongs to
// spalten[i], so both must keep the same length. A symbol may occur more than once, which the "ok"
// columns make use of.
struct IqsImport::Characteristic {
    QStringList spalten;  ///< the part report's symbols; the last entry is empty
    QStringList werte;    ///< one value per symbol

    // Compares with case and gives the first column of that symbol, or -1; callers test for -1
    // before they index werte.
    qsizetype spalte(QStringView sym) const { return spalten.indexOf(sym); }
    void setFirst(QStringView sym, const QString& value)
    {
        if (const qsizetype i = spalte(sym); i >= 0)
            werte[i] = value;
    }
    /// The first "ok" column that is still empty, or -1.
    qsizetype firstEmptyOk() const
    {
        // Repeated "ok" columns are filled from left to right, one verdict each: with two of them,
        // the first verdict goes to the first column and the next to the second.
        for (qsizetype i = 0; i < spalten.size(); ++i)
            if (spalten.at(i) == u"ok" && werte.at(i).isEmpty())
                return i;
        return -1;
    }
};

// The mask comes as a function, not a pointer, because it is asked for again at each use and may
// be null at that time.
IqsImport::IqsImport(model::ReportFileEngine& file, model::BerichtstypEngine& typ, model::IReportFileHost& host,
                     std::function<model::IMaskControl*()> mask, QList<model::IQSData> rows)
    : m_file(file), m_typ(typ), m_host(host), m_mask(std::move(mask)), m_rows(std::move(rows))
{
}

QString IqsImport::IqsTextBereinigen(const QString& text)
{
    // A report line holds no line break: every line feed and every carriage
    // return becomes a blank.
    QString t = text;
    // Each sign is replaced by itself, so a "\r\n" pair becomes two blanks. This comes before the
    // test for apostrophes, which looks at the outermost characters.
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    // Only a quoted text loses its ends: an apostrophe inside a text is
    // part of it.
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        t = t.mid(1, t.size() - 2);
    return t;
}

QString IqsImport::tempCopyText(const QString& fileText)
{
    if (fileText.isEmpty())
        return {};
    // A closing line feed leaves an empty last piece, which would become an additional blank line
    // in the copy.
    QStringList lines = fileText.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n");
    for (QString line : std::as_const(lines)) {
        // The carriage return has to go before the tag test, which expects ">" as the very last
        // character of the line.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The IQS system writes every tag on a line of its own and every
        // value on a line between; on any other line a "<" or ">" is a
        // comparison sign of a value and must not break the document.
        const bool tagLine = line.startsWith(u'<') && line.indexOf(u'>') == line.size() - 1;
        // A tag counts as such only if "<" is the first character and the first ">" is the last
        // one. "<nr>" stays, "<5" becomes " kleiner als 5", and an indented tag or "<nr>5</nr>" on
        // one line is treated as a value.
        if (!tagLine) {
            line.replace(u'<', QStringLiteral(" kleiner als "));
            line.replace(u'>', QStringLiteral(" groesser als "));
        }
        out += line + QStringLiteral("\r\n");
    }
    return out;
}

std::optional<QString> IqsImport::dezimalWert(const QString& text)
{
    const auto v = eitherDecimal(text);
    if (!v)
        return std::nullopt;
    // Four decimals at most, written with as few digits as needed: "12.50" gives "12.5". The
    // comparison with 0 also catches a negative zero, which would otherwise be written as "-0".
    const double r = Runden(*v, 4);
    return QString::number(r == 0 ? 0.0 : r, 'f', QLocale::FloatingPointShortest);
}

// Returns the rows of this name on all levels, in table order. Callers must pick by m_sEbene or
// m_sHx_Symantik themselves.
QList<model::IQSData> IqsImport::rowsNamed(const QDomElement& e) const
{
    QList<model::IQSData> out;
    for (const model::IQSData& row : m_rows)
        if (matches(e, row))
            out << row;
    return out;
}

model::TeilBericht* IqsImport::teil(int16_t n) const
{
    // Part numbers run from 1 to m_nAnzTeilberichte. Anything outside, 0 included, gives null, as
    // does a missing report, so callers can pass a number unchecked but must test the result.
    model::Bericht* b = m_typ.bericht();
    if (!b || !b->zrpZarp() || n < 1 || n > b->zrpZarp()->m_nAnzTeilberichte)
        return nullptr;
    return b->zrpZarp()->teilBericht(n);
}

void IqsImport::setCurrentPart(int16_t n)
{
    m_current = n < 1 ? 0 : n;
    const model::TeilBericht* tb = teil(m_current);
    m_file.reader().setPosition(m_current, int16_t(tb ? tb->anzmerk() + 1 : 1));
}

// All lines of the import pass through here, so that m_lines counts the characteristic lines;
// run() uses the count to tell whether anything was imported.
void IqsImport::send(const QString& line)
{
    if (line.startsWith(QStringLiteral("MERK=")))
        ++m_lines;
    // TransData() gets a copy of its own, so the caller's line stays unchanged whatever happens to
    // it there.
    QString l = line;
    m_file.TransData(l);
}

void IqsImport::run(const QString& sFile, int16_t nTeil, const QString& sFolder)
{
    m_host.setBusy(true);
    // The temporary copy is a new file of a unique name, created only for
    // this user (never an existing file or a link planted in the shared
    // folder), and removed when the import ends.
    QTemporaryFile temp(platform::PathHelper::toSlashes(foundation::lib<foundation::LibraryPaths>().LogPfad) + QStringLiteral("iqstemp-XXXXXX.xml"));
    m_routed.clear();
    m_lines = 0;
    try {
        setCurrentPart(nTeil);
        const model::TeilBericht* ziel = teil(nTeil);
        // The symbols are copied before NewZarp() starts the new report, and ziel is not used
        // after that. Without a target part the string stays empty; IqsMerkmal() then throws if
        // its target part is still absent.
        QString symbolLine = ziel ? ziel->Symbols() : QString();
        m_host.NewZarp();
        m_file.reader().beginLines();
        // A new report carries none of the documents of the one before.
        if (model::Bericht* b = m_typ.bericht()) {
            b->ole().Clear();
            m_host.clearAttachmentMenu();
            m_host.setAttachmentLabel(QString());
        }

        // Attachments: the drawings and calibration files kept with the archive.
        if (!sFolder.isEmpty()) {
            // Sorted by name, so the order of the attachments does not depend on the file system.
            // The stored path is sFolder and the name put together without a separator, so sFolder
            // has to end with one.
            const QDir folder(platform::PathHelper::toSlashes(sFolder));
            const QStringList names = folder.entryList(QDir::Files, QDir::Name);
            for (const QString& name : names) {
                const QString lower = name.right(4).toLower();
                if (lower == u".cal" || lower == u".igs")
                    send(QStringLiteral("OLE=") + sFolder + name);
            }
        }

        const auto text = platform::TextFile::read(platform::PathHelper::toSlashes(sFile));
        if (!text)
            throw ImportFailed("file not readable");
        // Read as the system's text files are, line by line into the copy.
        const QString copy = tempCopyText(*text);
        // The flush belongs to the check: writing only fills a buffer, and a full disk may show no
        // sooner than here.
        if (!temp.open() || temp.write(platform::TextFile::encodeRaw(copy, platform::TextEncoding::Ansi)) < 0 || !temp.flush())
            throw ImportFailed("temporary copy not written");

        QDomDocument doc;
        QString reason;
        int line = 0, column = 0;
        // The copy is parsed as the text it was written from. No namespace
        // processing; Qt's parser resolves no external entity.
        if (!doc.setContent(copy, false, &reason, &line, &column)) {
            // The parser counts lines from 1, the list from 0. value() gives an empty string if
            // the number lies outside the copy, so the message appears in that case too.
            const QString source = copy.split(QStringLiteral("\r\n")).value(line - 1);
            tell(m_file.prompter(), reason + u'\'' + source + QStringLiteral("   Zeile: ") + QString::number(line),
                 Prompter::Icon::Critical, QStringLiteral("XML-Fehler"));
            throw ImportFailed("not well-formed");
        }

        // Set a second time because the reader's place was worked out from the report before
        // NewZarp(); the count of lines now comes from the new one.
        setCurrentPart(nTeil);
        // Entry 0 is a placeholder, so that a nest number is directly its index and size() - 1 is
        // the number of nests.
        m_nester = QStringList{QString()};
        const model::Bericht* b = m_typ.bericht();
        if (!b || !b->zrpZarp())
            throw ImportFailed("no report");
        // The added "^" makes sure that the last entry is empty. The loops over the cover symbols
        // leave that entry out by running while i + 1 is below the size.
        m_kopfSymbole = (b->zrpZarp()->SymString() + u'^').split(u'^');
        m_kopfWerte = QStringList(m_kopfSymbole.size());

        const QDomElement root = doc.documentElement();
        const bool rootKnown = std::any_of(m_rows.cbegin(), m_rows.cend(),
                                           [&](const model::IQSData& r) { return r.m_sEbene == kRoot && matches(root, r); });
        if (root.isNull() || !rootKnown)
            throw ImportFailed("root element not in the mapping");
        for (const QDomElement& child : childElements(root)) {
            const QString t = elementText(child);
            if (t.isEmpty())
                continue;
            // The first row with this name and a non-empty m_sHx_Symantik decides alone. A
            // characteristic's mapping row therefore needs some text there, although its content
            // is not looked at here.
            const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                          [&](const model::IQSData& r) { return !r.m_sHx_Symantik.isEmpty() && matches(child, r); });
            if (row == m_rows.cend())
                continue;
            if (row->m_sEbene == kCharacteristic)
                IqsMerkmal(child, symbolLine, nTeil);
            else
                readCoverField(t, *row);
        }

        // A file of which nothing reached the report was not imported.
        if (m_lines == 0 && std::all_of(m_kopfWerte.cbegin(), m_kopfWerte.cend(), [](const QString& v) { return v.isEmpty(); }))
            throw ImportFailed("nothing imported");
        QString kopf;
        // Each value is closed by "^", an empty one too, so the fields keep their places: "x" and
        // an empty value give "x^^".
        for (qsizetype i = 0; i + 1 < m_kopfWerte.size(); ++i)
            kopf += m_kopfWerte.at(i) + u'^';
        send(QStringLiteral("KOPFDATA=") + kopf);
        m_host.LocFormular(1);
        if (model::IMaskControl* m = m_mask()) {
            for (int16_t k : std::as_const(m_routed))
                m->GridEnable(k, true);
            // The target part is enabled even if no line was routed to it; the test keeps it from
            // being enabled twice.
            if (!m_routed.contains(nTeil) && nTeil >= 1)
                m->GridEnable(nTeil, true);
        }
        m_routed.clear();
        // The busy state ends before the message, so that it does not last while the user reads
        // it.
        m_host.setBusy(false);
        tell(m_file.prompter(), ResText(kTextImported), Prompter::Icon::Information);
        if (model::IMaskControl* m = m_mask())
            m->tabStrip_Click();
    } catch (const std::exception&) {
        // All failures arrive here, and the exception's own text is not shown. NewZarp() is called
        // again so that a half-filled report does not stay open; should that throw as well, the
        // inner catch still lets the busy state end and the message appear.
        m_routed.clear();
        try {
            m_host.NewZarp();
        } catch (const std::exception&) {
        }
        m_host.setBusy(false);
        tell(m_file.prompter(), ResText(kTextIqsError), Prompter::Icon::Critical);
    }
}

void IqsImport::readCoverField(const QString& t, const model::IQSData& row)
{
    const QString c = IqsTextBereinigen(t);
    const QString& s = row.m_sHx_Symantik;
    const QString& w = row.m_sValue;
    // With a value list, the raw text t is looked up, apostrophes included, and a code not in the
    // list leaves the old value. Without one, the cleaned text is taken, rearranged if the row is
    // a date: "2004-05-17" gives "17.05.04".
    auto plainValue = [&](QString& value) {
        if (!w.isEmpty()) {
            if (const auto v = nachSchluessel(w, t))
                value = *v;
        } else {
            value = row.m_sDatenTyp == u"date" ? datumsForm(c) : c;
        }
    };
    for (qsizetype i = 0; i + 1 < m_kopfSymbole.size(); ++i) {
        const QString& sym = m_kopfSymbole.at(i);
        auto same = [&](const QString& other) { return sym.compare(other, Qt::CaseInsensitive) == 0; };
        // The separator in s selects the kind of row, tested in the order "^", "$", "%" and plain.
        // Here s names several symbols and t is a position in the list, not a code: with w
        // "5=A^7=B", "2" gives "B".
        if (s.contains(u'^')) {
            const QStringList items = s.split(u'^');
            if (!std::any_of(items.cbegin(), items.cend(), same))
                continue;
            const auto n = eitherDecimal(t);
            if (!n)
                throw ImportFailed("choice list position is no number");
            QStringList entries = w.split(u'^');
            if (!entries.isEmpty() && entries.last().isEmpty())
                entries.removeLast();
            for (qsizetype k = 0; k < entries.size(); ++k) {
                const qsizetype eq = entries.at(k).indexOf(u'=');
                // A position that is past the end, below 1 or not whole equals no k + 1, so the
                // field keeps its value.
                if (double(k + 1) == *n && eq >= 1) {
                    m_kopfWerte[i] = entries.at(k).mid(eq + 1);
                    break;
                }
            }
        } else if (s.contains(u'$')) {
            // Only the part before the first "$" is the symbol; the value must come from the list.
            if (same(s.section(u'$', 0, 0)))
                if (const auto v = nachSchluessel(w, t))
                    m_kopfWerte[i] = *v;
        } else if (s.contains(u'%')) {
            // Each symbol is closed by "%", so what follows the last one is dropped: "a%b%" names
            // a and b, "a%b" only a.
            QStringList items = s.split(u'%');
            items.removeLast();
            if (std::any_of(items.cbegin(), items.cend(), same))
                plainValue(m_kopfWerte[i]);
        } else if (same(s)) {
            plainValue(m_kopfWerte[i]);
            // A plain row fills the first symbol of that name and stops, whereas the three kinds
            // above go on and fill all that match.
            return;
        }
    }
}

// Gathers one characteristic by symbol, then writes it in the column order of the part report it
// goes to. symbolLine is the caller's and is exchanged during a detour, so it must hold the target
// part's symbols again on return.
void IqsImport::IqsMerkmal(const QDomElement& element, QString& symbolLine, int16_t nTeil)
{
    const model::TeilBericht* tb = teil(nTeil);
    if (!tb)
        throw ImportFailed("no target part report");
    const model::Bericht* b = m_typ.bericht();
    const int16_t parts = b->zrpZarp()->m_nAnzTeilberichte;
    Characteristic c;
    c.spalten = tb->Symbols().split(u'^');
    // The empty piece after the closing "^" has to go before ownColumns is taken, or it would
    // count as a column.
    if (!c.spalten.isEmpty() && c.spalten.last().isEmpty())
        c.spalten.removeLast();
    // The target part report's columns, then those only other part reports
    // have: a characteristic routed to another part report keeps what only
    // that one holds (a function's requirement, a material's test method).
    const qsizetype ownColumns = c.spalten.size();
    // Only new symbols are added: "pos^merkbez" and another part's "pos^ok" give pos, merkbez, ok,
    // and then the empty entry.
    for (int16_t k = 1; k <= parts; ++k)
        if (const model::TeilBericht* other = teil(k))
            for (const QString& sym : other->Symbols().split(u'^', Qt::SkipEmptyParts))
                if (!c.spalten.contains(sym))
                    c.spalten << sym;
    c.spalten << QString();
    c.werte = QStringList(c.spalten.size());
    QString route;  // the part-report code the file names

    for (const auto& [e, t] : textChildren(element)) {
        const QString clean = IqsTextBereinigen(t);
        // One element may have several rows and so fill several columns; the loop goes on to the
        // next row unless a nest or a test-equipment list was read.
        for (const model::IQSData& row : rowsNamed(e)) {
            if (row.m_sEbene == kNest) {
                IqsNest(e, c);
                break;
            }
            if (row.m_sEbene == kTestEquipment) {
                // Six part reports are enough for the test-equipment list in
                // the sixth; the export writes it from there too.
                const model::TeilBericht* sechs = teil(6);
                if (parts >= 6 && sechs && sechs->Name() == kTestEquipmentPart) {
                    // This sends its own line to part 6 at once, so the equipment comes before the
                    // line of the characteristic it belongs to.
                    IqsPruefmittel(e);
                    break;
                }
                continue;
            }
            const QString& s = row.m_sHx_Symantik;
            const qsizetype us = s.indexOf(u'_');
            if (us < 0)
                continue;
            if (s == u"merkmal_attributiv") {
                if (t == u"1")
                    c.setFirst(u"format", QStringLiteral("#var"));
                else if (t == u"2")
                    c.setFirst(u"format", QStringLiteral("#attr"));
                else if (t == u"3")
                    c.setFirst(u"format", QStringLiteral("#vonbis"));
            } else if (s == u"merkmal_teilbericht") {
                route = t;
            } else if (s == u"merkmal_sicher_merk") {
                if (const qsizetype i = c.spalte(u"sicher_merk"); i >= 0)
                    c.werte[i] = sicherMerk(t, c.werte.at(i));
            } else if (s == u"merkmal_lagetoleranz") {
                // The tolerance is appended to the name already read. The name's element must come
                // first in the file, since reading it later would overwrite the addition.
                if (const qsizetype i = c.spalte(u"merkbez"); i >= 0) {
                    QString& v = c.werte[i];
                    if (const int id = toleranzText(t))
                        v += QStringLiteral(" ~") + ResText(id) + u'~';
                    else if (t == u"'ø'")
                        v += QStringLiteral(" ø");
                }
            } else if (s.left(us) == u"merkmal") {
                // The column is everything after the first "_", so "merkmal_a_b" means column
                // "a_b". Symbols that no part report has are passed over.
                const qsizetype i = c.spalte(s.mid(us + 1));
                if (i < 0)
                    continue;
                if (row.m_sDatenTyp == u"float") {
                    const auto v = dezimalWert(t);
                    // One unreadable number ends the whole import, not just this characteristic.
                    if (!v)
                        throw ImportFailed("float value is no number");
                    c.werte[i] = *v;
                } else if (!clean.isEmpty()) {
                    c.werte[i] = clean;
                }
            }
        }
    }

    // The nests' values into "ist1".
    const qsizetype n = m_nester.size() - 1;
    if (const qsizetype ist = c.spalte(u"ist1"); ist >= 0) {
        // With nest 1 "1:2:" and nest 2 "3:4:" the result is "*3/2*1:3;2:4": samples split by ";",
        // the nests within one by ":". Nest 1 sets the number of samples, and a nest with fewer
        // values gives empty places. Without nests, "ist1" keeps what a row wrote there.
        if (n >= 2) {
            QList<QStringList> nests;
            for (qsizetype h = 1; h <= n; ++h) {
                QStringList v = m_nester.at(h).split(u':');
                v.removeLast();
                nests << v;
            }
            // Samples are separated, not closed, by ";": a closing one would
            // read as one more, empty sample.
            QStringList samples;
            for (qsizetype i = 0; i < nests.first().size(); ++i) {
                QStringList group;
                for (const QStringList& nest : std::as_const(nests))
                    group << nest.value(i);
                samples << group.join(u':');
            }
            c.werte[ist] = QStringLiteral("*3/") + QString::number(n) + u'*' + samples.join(u';');
        } else if (n == 1) {
            // The nest's own closing ":" goes first, then "1:2:" becomes "1;2". Only one is cut,
            // so an empty last sample remains: "1::" becomes "1;".
            QString values = m_nester.at(1);
            if (values.endsWith(u':'))
                values.chop(1);
            c.werte[ist] = values.replace(u':', u';');
        }
    }
    // The nests belong to one characteristic; without this reset the next one would take over
    // their values.
    m_nester = QStringList{QString()};

    QString line;
    for (qsizetype i = 0; i < ownColumns; ++i)
        line += c.werte.at(i) + u'^';

    const QString savedLine = symbolLine;
    const int16_t savedPart = m_current;
    bool routed = false;
    if (!route.isEmpty()) {
        // The first part report whose name fits the code gets the line. If none fits, the line
        // stays as built above and goes to the current part.
        for (int16_t k = 1; k <= parts; ++k) {
            const model::TeilBericht* r = teil(k);
            if (!r || !routesTo(route, r->Name()))
                continue;
            if (!m_routed.contains(k))
                m_routed << k;
            symbolLine = r->Symbols();
            // Each value goes to its own symbol's column of the part report
            // it is routed to, whatever that part report's column order.
            const QStringList ziel = (symbolLine + u'^').split(u'^');
            line.clear();
            for (qsizetype j = 0; j + 1 < ziel.size(); ++j) {
                const qsizetype from = c.spalte(ziel.at(j));
                // Symbols the characteristic lacks become empty fields, so the number of fields
                // matches the routed part. The second condition leaves out the empty closing
                // entry.
                line += (from >= 0 && from + 1 < c.werte.size() ? c.werte.at(from) : QString()) + u'^';
            }
            setCurrentPart(k);
            routed = true;
            break;
        }
    }
    // Without symbols the values cannot be assigned to columns; the user is told and the import
    // goes on with the next element, this line not being counted.
    if (!symbolLine.isEmpty())
        send(QStringLiteral("MERK=") + model::ReportFileEngine::MapSymOrder(line, symbolLine));
    else
        tell(m_file.prompter(), ResText(kTextNoSemantics), Prompter::Icon::Critical);
    if (routed) {
        symbolLine = savedLine;
        setCurrentPart(savedPart);
    }
}

void IqsImport::IqsNest(const QDomElement& element, Characteristic& c)
{
    // Values are added to the last entry of m_nester, so the nest's number must precede its values
    // in the file, and the nests must come in rising order.
    for (const auto& [e, t] : textChildren(element)) {
        for (const model::IQSData& row : rowsNamed(e)) {
            if (row.m_sEbene == kActualValue) {
                // Every actual value takes its place in the nest, one without
                // a value too (a sample that lacks this nest's value): the
                // values after it stay in their samples. A range or a text is
                // closed by ":" as a number is.
                m_nester.last() += IqsIstwert(e, c) + u':';
                break;
            }
            if (row.m_sHx_Symantik == u"nest_nr") {
                const auto n = eitherDecimal(t);
                // The limit is tested before the list grows, so a huge number cannot fill memory
                // with empty nests.
                if (!n || *n > kMaxNest)
                    throw ImportFailed("nest number is no number");
                const int nr = qRound(*n);
                // Skipped numbers get empty nests: 3 after nest 1 adds entries 2 and 3. A number
                // already reached adds nothing.
                while (m_nester.size() - 1 < nr)
                    m_nester << QString();
                break;
            }
        }
    }
}

// Returns the value as text and writes the verdicts straight into c. The result is empty if no
// value was found, and the caller still gives it a place.
QString IqsImport::IqsIstwert(const QDomElement& element, Characteristic& c)
{
    QString v;
    // The branches using this write only while the first "ok" column is empty, so the verdict that
    // comes first in the file stands.
    auto firstOk = [&]() -> qsizetype { return c.spalte(u"ok"); };
    for (const auto& [e, t] : textChildren(element)) {
        const QString clean = IqsTextBereinigen(t);
        for (const model::IQSData& row : rowsNamed(e)) {
            const QString& s = row.m_sHx_Symantik;
            if (s == u"istwert_ist1") {
                const auto d = dezimalWert(clean);
                v = d ? *d : clean;
            } else if (s == u"istwert_attributiv_l") {
                v = clean;
            } else if (s == u"istwert_kleinswert_l") {
                // The lower value starts the text and the upper one is appended: "1.2" and "1.5"
                // give "1.2 - 1.5". This needs the lower one first in the file, as it replaces
                // what v held.
                v = clean + QStringLiteral(" - ");
            } else if (s == u"istwert_groestwert_l") {
                v += clean;
            } else if (s == u"istwert_attributiv_ok") {
                if (const qsizetype i = c.firstEmptyOk(); i >= 0 && t == u"1")
                    c.werte[i] = QStringLiteral("i.O.");
            } else if (s == u"istwert_ok") {
                // Texts other than "0" and "1" leave the column empty, so it remains free for the
                // next verdict.
                if (const qsizetype i = c.firstEmptyOk(); i >= 0) {
                    if (t == u"0")
                        c.werte[i] = QStringLiteral("n.i.O.");
                    else if (t == u"1")
                        c.werte[i] = QStringLiteral("i.O.");
                }
            } else if (s == u"istwert_attributiv_nok" || s == u"istwert_groestwert_l_ok") {
                if (const qsizetype i = firstOk(); i >= 0 && c.werte.at(i).isEmpty() && t == u"1")
                    c.werte[i] = QStringLiteral("n.i.O.");
            } else if (s == u"istwert_kleinswert_l_ok") {
                if (const qsizetype i = firstOk(); i >= 0 && c.werte.at(i).isEmpty()) {
                    if (t == u"0")
                        c.werte[i] = QStringLiteral("n.i.O.");
                    else if (t == u"1")
                        c.werte[i] = QStringLiteral("i.O.");
                }
            }
        }
    }
    return v;
}

void IqsImport::IqsPruefmittel(const QDomElement& element)
{
    QString line;
    // The fields are lined up in file order, without a note of which element they came from; the
    // steps below go by place alone.
    for (const auto& [e, t] : textChildren(element)) {
        for (const model::IQSData& row : rowsNamed(e)) {
            const QString& s = row.m_sHx_Symantik;
            if (s == u"pruefmittel_pos") {
                line += t + u'^';
                break;
            }
            if (s == u"pruefmittel_artnummer" || s == u"pruefmittel_artbez") {
                line += IqsTextBereinigen(t) + u'^';
                break;
            }
        }
    }
    const model::TeilBericht* sechs = teil(6);
    if (!sechs)
        throw ImportFailed("no test-equipment part report");
    QStringList werte = line.split(u'^');
    werte.removeLast();
    // The position is expected as the second field and moved to the front: "A7^3^X^" becomes
    // "3^A7^X^", and fields after the third are dropped. Shorter lines are neither checked nor
    // rearranged.
    if (werte.size() >= 3) {
        // Several characteristics may name the same equipment; a position already in part 6 is not
        // entered again.
        for (int16_t b = 1; b <= sechs->anzmerk(); ++b)
            if (sechs->GetSymString(b, QStringLiteral("pos")) == werte.at(1))
                return;
        line = werte.at(1) + u'^' + werte.at(0) + u'^' + werte.at(2) + u'^';
    }
    line = model::ReportFileEngine::MapSymOrder(line, sechs->Symbols());
    // The characteristic being read still has to be sent to its own part, so the current part is
    // put back after this line.
    const int16_t saved = m_current;
    setCurrentPart(6);
    send(QStringLiteral("MERK=") + line);
    setCurrentPart(saved);
}

}  // namespace zarp::iqs
