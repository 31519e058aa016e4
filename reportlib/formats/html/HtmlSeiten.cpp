/*
 * Turns the data of a report into HTML pages. The start page, the navigation and one form of the
 * part report are built from fixed lines, the banner is copied, and the cover sheet and the other
 * form of the part report come from templates filled line by line. Page text goes through
 * schreibe(), which chooses the encoding and throws on failure. The page methods turn that into
 * false or an empty path, except HtmlTeilberichtVorlage, which lets it reach the caller. File
 * names and links both come from HtmlNamen, so they agree.
 */
#include "reportlib/formats/html/HtmlSeiten.h"

#include "common/CommonState.h"
#include "common/modTextFile.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace zarp::htmlexport {

namespace {

constexpr int kTextKopfFehlt = 2075;
constexpr int kTextExported = 2077;

// The head is left open: each page adds what it needs and then its own closing tag. Callers append
// to a copy, as the list itself is shared.
const QStringList& kopfZeilen()
{
    static const QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head>"),
                                   QStringLiteral("<META NAME=\"GENERATOR\" Content=\"Tessaro 9000\">"),
                                   QStringLiteral("<title>Tarvenwerk</title>")};
    return lines;
}

/// The page declaring UTF-8: its charset declaration changed, or one put
/// at the start of its head when it has none.
QString alsUtf8(QString text)
{
    // The first group runs up to the charset name, including an opening quote, so both the short
    // form and the one inside a content attribute match. The search cannot leave the tag, because
    // ">" is excluded.
    static const QRegularExpression declared(QStringLiteral("(<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?)[A-Za-z0-9_:.-]+"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only the name is exchanged: in "charset=windows-1252" the twelve characters after the equals
    // sign become "utf-8", and quotes and other attributes stay.
    if (const QRegularExpressionMatch m = declared.match(text); m.hasMatch())
        return text.replace(m.capturedEnd(1), m.capturedEnd() - m.capturedEnd(1), QStringLiteral("utf-8"));
    static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(text);
    // A text without a head tag gets the declaration at its very start.
    return text.insert(m.hasMatch() ? m.capturedEnd() : 0, QStringLiteral("<meta charset=\"utf-8\">"));
}

/// Writes the text as one page in one go (encoding line by line costs
/// more than the page itself); throws when the page cannot be written.
/// A page with characters the code page lacks is written as UTF-8 and says
/// so, as the report files switch to Unicode for them; with Unicode files
/// switched on, every page is UTF-16 with its byte order mark.
void schreibe(const QString& path, const QString& text)
{
    // The text is tested for characters outside the code page only when Unicode files are off,
    // since UTF-16 can hold them anyway. In this branch the declaration must be changed along with
    // the bytes, or a browser would read the page in the wrong encoding.
    if (!common::commonState().UnicodeDateien && !platform::TextFile::notInAnsi(text).isEmpty()) {
        QString error;
        if (!platform::AtomicFile::write(common::modTextFile::nativePath(path), alsUtf8(text).toUtf8(), &error))
            throw std::runtime_error(error.toStdString());
        return;
    }
    auto out = common::modTextFile::CreateTextFile(path);
    out->Write(text);
    out->Close();
}

// Every line gets a line end, the last one too, and an empty list gives an empty page.
void schreibe(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    schreibe(path, text);
}

// Only opens the cell; the caller adds the text and the closing tag.
QString bgZelle(const QString& colour, int fontSize)
{
    return QStringLiteral("<td bgcolor=") + colour + QStringLiteral(" align=center valign=top><font face=Arial size=") +
           QString::number(fontSize) + u'>';
}

}  // namespace

// --- names -------------------------------------------------------------------------------

QString HtmlNamen::idTeil(const QString& id)
{
    // Replaces what is not an ASCII letter, digit, "_", "-" or "." by "_", and a dot in first
    // place as well: ".a/b" becomes "_a_b". The result can stand in a file name and in a link
    // without escaping. The length does not change, and text that already fits comes back as it
    // was, which vorlage() uses as a test.
    QString out;
    out.reserve(id.size());
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar ch = id.at(i);
        const bool ok = (ch.isLetterOrNumber() && ch.unicode() < 128) || ch == u'_' || ch == u'-' || (ch == u'.' && i > 0);
        out += ok ? ch : QChar(u'_');
    }
    return out;
}

QString HtmlNamen::kopf(const QString& id) { return QStringLiteral("zarpkopf_") + idTeil(id); }
QString HtmlNamen::navleiste(const QString& id) { return QStringLiteral("navleiste_") + idTeil(id); }
QString HtmlNamen::deckblatt(const QString& id) { return QStringLiteral("deckblatt_") + idTeil(id); }
// The number counts from 1. The navigation and the page writer must pass the same one, or the link
// leads nowhere.
QString HtmlNamen::teilbericht(int n, const QString& id) { return QStringLiteral("teilbericht") + QString::number(n) + u'_' + idTeil(id); }

const QStringList& HtmlNamen::bilder()
{
    // The navigation page names quadrat.gif and nav.jpg without a folder, so a browser looks for
    // them beside that page.
    static const QStringList names{QStringLiteral("quadrat.gif"), QStringLiteral("head.jpg"), QStringLiteral("nav.jpg")};
    return names;
}

void appendEscaped(QString& out, QStringView text)
{
    // Marks where the text not yet copied begins. Stretches without special characters are copied
    // in one piece: for "a<b" the loop adds "a" and "&lt;", and the "b" follows after the loop.
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looking at single UTF-16 units is enough, as the five characters are ASCII and no half
        // of a surrogate pair can equal one of them.
        const char16_t ch = text.at(i).unicode();
        const char16_t* entity = ch == u'<' ? u"&lt;" : ch == u'>' ? u"&gt;" : ch == u'&' ? u"&amp;" : ch == u'"' ? u"&quot;" : ch == u'\'' ? u"&#39;" : nullptr;
        if (!entity)
            continue;
        out += text.mid(done, i - done);
        out += QStringView(entity);
        done = i + 1;
    }
    out += text.mid(done);
}

QString htmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

// Apply this once, and only for display. The second rule's result is the first rule's input, so a
// second pass would turn "Inhaltsstoffe 1" into "Materialdatenblatt". Choosing a template or a
// symbol needs the stored name.
QString htmlAnzeigeName(const QString& name)
{
    if (name == u"Inhaltsstoffe")
        return QStringLiteral("Materialdatenblatt");
    if (name == u"Inhaltsstoffe 1")
        return QStringLiteral("Inhaltsstoffe");
    return name;
}

// --- the pages ---------------------------------------------------------------------------

HtmlSeiten::HtmlSeiten(const model::Zarp& zarp, QString id, QString berTyp, QString datenPfad, ColName colName, platform::Prompter& prompter)
    : m_zarp(zarp),
      m_id(std::move(id)),
      m_berTyp(std::move(berTyp)),
      m_datenPfad(std::move(datenPfad)),
      m_colName(std::move(colName)),
      m_prompter(prompter)
{
}

QString HtmlSeiten::vorlagenOrdner() const
{
    // Empty means that no data path is set. Otherwise the result ends with "/", and callers join a
    // file name to it directly.
    if (m_datenPfad.isEmpty())
        return {};
    QString folder = common::modTextFile::nativePath(m_datenPfad);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("vorlagen/");
}

QString HtmlSeiten::vorlage(const QString& name) const
{
    // Report-type keys come in any case ("VDA25"); the installation's
    // files are found whatever case their names have.
    const QString folder = vorlagenOrdner();
    // A name that idTeil() would change, for example one with a slash or a leading dot, is treated
    // as not found. This matters because the report type becomes part of the name.
    if (folder.isEmpty() || HtmlNamen::idTeil(name) != name)
        return {};
    const auto resolved = platform::PathHelper::resolveInside(folder, name);
    // A folder of that name does not count. Callers need to handle only one case, the empty
    // string.
    return resolved && QFileInfo(*resolved).isFile() ? *resolved : QString();
}

// The value comes back as stored, without escaping; whoever puts it into a page must escape it.
QString HtmlSeiten::wert(const QString& sym) const { return m_zarp.VariSym(sym); }

bool HtmlSeiten::HtmlStart(const QString& path) const
{
    QStringList l = kopfZeilen();
    // The outer frameset gives the banner 88 pixels at the top, the inner one gives the navigation
    // 190 at the left and the rest to the cover sheet. The frame name "Hauptframe" must match the
    // base target of the navigation page, or its links would open elsewhere. The sources begin
    // with "data/", while the links within the navigation have no folder.
    l << QStringLiteral("</head>") << QStringLiteral("<frameset rows=\"88,*\" border=\"0\">")
      << QStringLiteral("<frame name=\"Banner\" scrolling=\"no\" noresize target=\"Inhalt\" src=\"data/") + HtmlNamen::kopf(m_id) + QStringLiteral("\">")
      << QStringLiteral("<frameset cols=\"190,*\">")
      << QStringLiteral("<frame name=\"Inhalt\" target=\"Hauptframe\" src=\"data/") + HtmlNamen::navleiste(m_id) + QStringLiteral("\" Scrolling=\"auto\">")
      << QStringLiteral("<frame name=\"Hauptframe\" target=\"Main\" src=\"data/") + HtmlNamen::deckblatt(m_id) + QStringLiteral("\" Scrolling=\"auto\">")
      << QStringLiteral("</frameset>") << QStringLiteral("<noframes>") << QStringLiteral("<body>")
      << QStringLiteral("<p>Diese Seite verwendet Frames. Frames werden von Ihrem Browser aber nicht unterstützt. </p>")
      << QStringLiteral("</body>") << QStringLiteral("</noframes>") << QStringLiteral("</frameset>") << QStringLiteral("</html>");
    try {
        schreibe(path, l);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool HtmlSeiten::HtmlKopf(const QString& path) const
{
    try {
        if (m_datenPfad.isEmpty()) {
            // An empty page is written even though the result is false, so a failed call can leave
            // a file behind that the caller has to remove.
            schreibe(path, QString());
            return false;
        }
        const QString kopf = vorlage(QStringLiteral("zarpkopf"));
        // A template not found and one that cannot be opened end the same way. Only these two show
        // the message here; a missing data path or a write error gives just false.
        auto in = kopf.isEmpty() ? nullptr : common::modTextFile::OpenTextFileForReading(kopf);
        if (!in) {
            schreibe(path, QString());
            m_prompter.message(platform::ResourceModule::ResText(kTextKopfFehlt), QString(), platform::Prompter::Buttons::OkOnly,
                               platform::Prompter::Icon::Critical);
            return false;
        }
        // Copied by lines, not by bytes: line ends become CR LF and the encoding is chosen anew by
        // schreibe().
        QStringList lines;
        while (!in->AtEndOfStream())
            lines << in->ReadLine();
        schreibe(path, lines);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool HtmlSeiten::HtmlNavleiste(const QString& path) const
{
    static const QString font = QStringLiteral("<font style=\"FONT-WEIGHT: normal; FONT-SIZE: 10px; TEXT-DECORATION: none\" face=verdana>");
    QStringList l = kopfZeilen();
    // The base target sends the links below into the main frame, so that they do not replace the
    // navigation itself.
    l << QStringLiteral("<base target=\"Hauptframe\">") << QStringLiteral("</head>")
      << QStringLiteral("<body style=\"BACKGROUND-IMAGE: url(nav.jpg)\" link=#696969 vlink=#696969 alink=#0a50a1>")
      << QStringLiteral("<P>&nbsp;&nbsp;<font style=\"FONT-WEIGHT: bold; FONT-SIZE: medium; COLOR: white; TEXT-DECORATION: none\" face=verdana>ZARP</font></P>")
      << QStringLiteral("<img src=\"quadrat.gif\">")
      << QStringLiteral("<A href=\"") + HtmlNamen::deckblatt(m_id) + QStringLiteral("\">") + font + QStringLiteral("Deckblatt</font></A><BR>");
    try {
        // Part reports count from 1.
        for (int16_t n = 1; n <= m_zarp.m_nAnzTeilberichte; ++n) {
            const model::TeilBericht* tb = m_zarp.teilBericht(n);
            // A part report that is missing still gets its link, with an empty caption, so the
            // numbers of the later ones do not shift.
            const QString name = tb ? tb->Name() : QString();
            l << QStringLiteral("<img src=\"quadrat.gif\">")
              << QStringLiteral("<A href=\"") + HtmlNamen::teilbericht(n, m_id) + QStringLiteral("\">") + font + htmlEscaped(htmlAnzeigeName(name)) +
                     QStringLiteral("</font></A><BR>");
        }
        l << QStringLiteral("</body>") << QStringLiteral("</html>");
        schreibe(path, l);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool HtmlSeiten::HtmlDeckblatt(const QString& path) const
{
    try {
        // The cover sheet's template is named after the report type alone.
        const QString datei = vorlage(m_berTyp + QStringLiteral(".htm"));
        if (datei.isEmpty()) {
            schreibe(path, QString());
            return false;
        }
        // With the part-report flag off, the part's name and the table are not used and a checkbox
        // is ticked only for "ja".
        return fuelleVorlage(datei, path, QString(), false, nullptr, 0);
    } catch (const std::exception&) {
        return false;
    }
}

QString HtmlSeiten::teilberichtVorlage(const QString& sName) const
{
    if (m_datenPfad.isEmpty())
        return {};
    // The stored part name picks the ending and anything unlisted takes the general one. Type
    // "VDA25" with "Inhaltsstoffe" asks for "VDA25_teilbericht_mat.htm".
    QString suffix = QStringLiteral("_teilbericht.htm");
    if (sName == u"Prozeßfähigkeit")
        suffix = QStringLiteral("_teilbericht_pf.htm");
    else if (sName == u"Inhaltsstoffe")
        suffix = QStringLiteral("_teilbericht_mat.htm");
    else if (sName == u"Inhaltsstoffe 1")
        suffix = QStringLiteral("_teilbericht_in.htm");
    return vorlage(m_berTyp + suffix);
}

bool HtmlSeiten::HtmlTeilberichtVorlage(const QString& path, int16_t n, const QString& sName) const
{
    // Failures come in two forms that a caller must both handle: a missing template gives false
    // and an empty page, while a missing part report, a template that cannot be filled or a write
    // error throws.
    const model::TeilBericht* tb = m_zarp.teilBericht(n);
    if (!tb)
        throw std::runtime_error("no part report");
    const QString datei = teilberichtVorlage(sName);
    if (datei.isEmpty()) {
        schreibe(path, QString());
        return false;
    }
    // Here false means that the template could not be opened or that a line with "id=" has no ">"
    // after it. In both cases the page has not been written.
    if (!fuelleVorlage(datei, path, sName, true, tb, n))
        throw std::runtime_error("template line without \">\"");
    return true;
}

bool HtmlSeiten::fuelleVorlage(const QString& datei, const QString& path, const QString& sName, bool teilbericht,
                               const model::TeilBericht* tb, int16_t n) const
{
    auto in = common::modTextFile::OpenTextFileForReading(datei);
    if (!in)
        return false;
    // The output is gathered first and written after the last template line, so a template that
    // fails half-way leaves an existing page untouched.
    QStringList out;
    while (!in->AtEndOfStream()) {
        if (!fuelle(in->ReadLine(), out, sName, teilbericht, tb, n))
            return false;
    }
    schreibe(path, out);
    return true;
}

QString HtmlSeiten::feldWerte(const QString& key, const QString& sName, bool teilbericht) const
{
    QString text;
    // A key may name several symbols: "l_name1^l_b_nr" gives both values with a blank between
    // them. One without a value gives a non-breaking space, so its place does not collapse.
    for (const QString& symbol : key.split(u'^')) {
        if (teilbericht && symbol == u"teilbericht_name") {
            // This assigns and does not append: the part's name replaces what was gathered before
            // it, and the symbols after it are not looked at.
            text = sName.isEmpty() ? QStringLiteral("&nbsp;") : htmlEscaped(htmlAnzeigeName(sName));
            text += u' ';
            break;
        }
        QString sym = symbol;
        // A symbol ending in "_" is completed with the first two letters of the part's name in
        // lower case: "x_" in the part "Material" reads "x_ma".
        if (teilbericht && sym.endsWith(u'_'))
            sym += sName.left(2).toLower();
        const QString v = wert(sym);
        text += (v.isEmpty() ? QStringLiteral("&nbsp;") : htmlEscaped(v)) + u' ';
    }
    // Takes off the last blank. There is one even for an empty key, because splitting gives at
    // least one piece.
    text.chop(1);
    return text;
}

QString HtmlSeiten::checkboxWert(const QString& key, const QString& sName, bool teilbericht) const
{
    // The two kinds of page differ: the cover sheet ticks only for "ja", a part report for any
    // value except an empty one and "nein".
    if (!teilbericht)
        return wert(key) == u"ja" ? QStringLiteral("checked=true") : QString();
    QString sym = key;
    // These three keys are only the end of a symbol, and the part's name supplies the beginning:
    // "_ok" in "Maßprüfung" reads "Mass_ok". "Werkstoffprüfung" shares that beginning and so the
    // same symbol. In a part not in the table the box stays unticked.
    if (key == u"_bok" || key == u"_ok" || key == u"_nok") {
        static const std::pair<const char16_t*, const char16_t*> prefixes[] = {
            {u"Funktionsprüfung", u"Funktion"}, {u"Maßprüfung", u"Mass"},     {u"Werkstoffprüfung", u"Mass"},
            {u"Zuverlässigkeitsprüfung", u"Zuverl"}, {u"Prüfmittelliste", u"Liste"}, {u"Haptik", u"Haptik"},
            {u"Akustik", u"Akustik"},       {u"Geruch", u"Geruch"},       {u"Erscheinungsbild", u"Erschei"}};
        sym.clear();
        for (const auto& [name, prefix] : prefixes) {
            if (sName == QStringView(name))
                sym = QString::fromUtf16(prefix) + key;
        }
        if (sym.isEmpty())
            return {};
    }
    const QString v = wert(sym);
    return v.isEmpty() || v == u"nein" ? QString() : QStringLiteral("checked=true");
}

bool HtmlSeiten::fuelle(const QString& line, QStringList& out, const QString& sName, bool teilbericht, const model::TeilBericht* tb,
                        int16_t n) const
{
    // A template line holds at most one field, the one at the first "id=" in it. The search is
    // case-sensitive.
    const qsizetype p = line.indexOf(QStringLiteral("id="));
    const bool checkbox = line.contains(QStringLiteral("type=checkbox"));
    if (p >= 0) {
        const qsizetype a = line.indexOf(u'>', p);
        if (a < 0)
            return false;
        // The key is everything between "id=" and the next ">", so in a template the id has to be
        // the last attribute and stand without quotes.
        const QString key = line.mid(p + 3, a - p - 3);
        if (checkbox) {
            // The tick goes in just before the ">" of the tag that holds the id. An unticked box
            // gets only a blank there.
            out << line.left(a) + u' ' + checkboxWert(key, sName, teilbericht) + line.mid(a);
            return true;
        }
        // The values go behind the second tag, not the one with the id: in "<td id=l_zch><font
        // size=2></font></td>" they land between the font tags. Without a second ">" they are put
        // in front of the whole line.
        const qsizetype b = line.indexOf(u'>', a + 1);
        const QString head = b < 0 ? QString() : line.left(b + 1);
        const QString tail = b < 0 ? line : line.mid(b + 1);
        out << head + feldWerte(key, sName, teilbericht) + tail;
        return true;
    }
    // A line with an empty comment marks the place of the table and is replaced as a whole. On the
    // cover sheet it stays as it is.
    if (teilbericht && tb && !checkbox && line.contains(QStringLiteral("<!---->"))) {
        QString table;
        tabelle(table, *tb, n, 1);
        // Removes the table's closing CR LF, as writing the lines adds one.
        table.chop(2);
        out << table;
        return true;
    }
    out << line;
    return true;
}

// Size 1 gives a complete table for a template. Any other size gives only head and rows, and the
// caller must have opened the table and must close it.
void HtmlSeiten::tabelle(QString& out, const model::TeilBericht& tb, int16_t n, int fontSize) const
{
    static const QString crlf = QStringLiteral("\r\n");
    const QStringList symbols = tb.Symbols().split(u'^');
    // "pos^merkbez^ist1^" splits into four pieces and gives two columns. An empty symbol line
    // gives -1, so the loops do not run, and the two places that need a size raise it to a usable
    // value first.
    const qsizetype spalten = symbols.size() - 2;  // the last symbol gets no column, the empty tail none either
    const QString size = QString::number(fontSize);
    const int16_t zeilen = tb.anzmerk();
    // A rough 90 characters per cell, so that a long table does not make the string grow again and
    // again.
    out.reserve(out.size() + qsizetype(zeilen) * std::max<qsizetype>(spalten, 1) * 90);
    if (fontSize == 1)
        out += QStringLiteral("<table width=100% border=1 cellpadding=0 cellspacing=0 bordercolordark=white bordercolorlight=black>\r\n<thead><tr>\r\n");
    else
        out += QStringLiteral("<thead>\r\n<tr>\r\n");
    for (qsizetype k = 1; k <= spalten; ++k) {
        // The caption function is optional; without it the symbol itself is the heading. Columns
        // count from 1, the symbol list from 0.
        const QString caption = m_colName ? m_colName(n, int16_t(k)) : symbols.at(k - 1);
        out += QStringLiteral("<th bgcolor=#B0B0B0 align=center valign=top><font face=Arial size=") + size + u'>' + htmlEscaped(caption) +
               QStringLiteral("</font></th>\r\n");
    }
    out += fontSize == 1 ? QStringLiteral("</tr></thead>\r\n") : QStringLiteral("</tr>\r\n</thead>\r\n");
    const QString grau = bgZelle(QStringLiteral("#B0B0B0"), fontSize);
    const QString weiss = bgZelle(QStringLiteral("white"), fontSize);
    const QString gelb = bgZelle(QStringLiteral("#FFFFC0"), fontSize);
    static const QString leer = QStringLiteral("&nbsp</td>\r\n");
    static const QString ende = QStringLiteral("</td>\r\n");
    static const QString trAuf = QStringLiteral("<tr>\r\n");
    static const QString trZu = QStringLiteral("</tr>\r\n");
    // The stored item of each column's symbol (its first place in the
    // symbol line, as GetSymString finds it), looked up once for all rows.
    std::vector<int16_t> platz(size_t(std::max<qsizetype>(spalten, 0)));
    // A symbol that occurs twice gives both columns the same item, the first one.
    for (qsizetype k = 1; k <= spalten; ++k)
        platz[size_t(k - 1)] = tb.SymPosi(symbols.at(k - 1));
    for (int16_t r = 1; r <= zeilen; ++r) {
        out += trAuf;
        // Odd rows are white and even ones yellow, but the first column stays grey throughout.
        const QString& farbe = (r % 2) ? weiss : gelb;
        // The pieces below only point into this string, so it has to live until the row is
        // finished.
        const QString merkStr = tb.MerkStr(r);
        const QList<QStringView> items = QStringView(merkStr).split(u'^');
        for (qsizetype k = 1; k <= spalten; ++k) {
            const int16_t i = platz[size_t(k - 1)];
            // A symbol without a place, or a row with fewer pieces than the symbol line, gives an
            // empty cell, so the columns stay in line.
            const QStringView v = i < 0 ? QStringView() : items.value(i);
            out += k == 1 ? grau : farbe;
            if (v.isEmpty()) {
                out += leer;
            } else {
                appendEscaped(out, v);
                out += ende;
            }
        }
        out += trZu;
    }
    if (fontSize == 1)
        out += QStringLiteral("</table>") + crlf;
}

QString HtmlSeiten::HtmlTeilbericht(const QString& path, int16_t n, const QString& sKuerzel) const
{
    Q_UNUSED(sKuerzel);  // the contact cells show the report's general contact
    try {
        const model::TeilBericht* tb = m_zarp.teilBericht(n);
        // Like a failed write, a missing part report is told to the caller only by the empty path,
        // without a message.
        if (!tb)
            return {};
        const QString blau = QStringLiteral("<font color=blue size=3>");
        // The value is escaped here; the label is put in as it is and must be valid HTML already.
        auto feld = [&](const QString& label, const QString& sym) {
            return QStringLiteral("<TD style=\"FONT-WEIGHT: bold\"><font color=black size=3>") + label + blau + htmlEscaped(wert(sym)) +
                   QStringLiteral("</TD>");
        };
        // Six empty cells between two fields put the second into the eighth column. The row with
        // only the e-mail starts with seven for the same reason.
        const QString leer6 = QStringLiteral("<TD></TD>").repeated(6);
        QStringList l = kopfZeilen();
        l << QStringLiteral("</head>") << QStringLiteral("<body bgcolor=#C0C0C0>") << QStringLiteral("<!-- generated table from Tessaro -->")
          << QStringLiteral("<font face=Arial size=2>")
          << QStringLiteral("<Center><P style=\"FONT-WEIGHT: bold\"><H2>Erstmusterprüfbericht</H2></P></Center>") << QStringLiteral("</font><br>")
          << QStringLiteral("<TABLE cellpadding=2 cellspacing=0><TR>")
          << feld(QStringLiteral("Prüfberichts-Nr. Lieferant: "), QStringLiteral("l_b_nr")) + leer6 +
                 feld(QStringLiteral("Name:  "), QStringLiteral("l_zch"))
          << QStringLiteral("</TR><TR></TR><TR>")
          << feld(QStringLiteral("Lieferant: "), QStringLiteral("l_name1")) + leer6 + feld(QStringLiteral("Tel. Nr.: "), QStringLiteral("l_abt_tel"))
          << QStringLiteral("</TR><TR></TR><TR>")
          << QStringLiteral("<TD></TD>").repeated(7) + feld(QStringLiteral("E-mail: "), QStringLiteral("l_abt_mail"))
          << QStringLiteral("</TR></TABLE>") << QStringLiteral("<P></P>") << QStringLiteral("<P></P>")
          << QStringLiteral("<center><table width=100% border=1 bgcolor=beige cellpadding=2 cellspacing=0 bordercolordark=white bordercolorlight=black>")
          << QStringLiteral("<caption align=top><h3><font size=4 color=blue> Teilbericht: '") + htmlEscaped(tb->Name()) +
                 QStringLiteral("'</font></h3></caption>");
        QString text = l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        // The lines above opened the table with its own caption, so size 2 is asked for, which
        // adds no table tags; the closing tag follows below.
        tabelle(text, *tb, n, 2);
        l.clear();
        l << QStringLiteral("</table>")
          << QStringLiteral("<br><font size=2>Erstellt mit Tessaro 9000 von <a href=\"https://tarvenwerk.example/\">Tarvenwerk</a></font>")
          << QStringLiteral("<!-- generated table from Tessaro -->") << QStringLiteral("</center>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
        for (const QString& line : l)
            text += line + QStringLiteral("\r\n");
        schreibe(path, text);
    } catch (const std::exception&) {
        return {};
    }
    // Reached only after the page has been written, so the success message cannot follow a
    // failure.
    m_prompter.message(platform::ResourceModule::ResText(kTextExported), QString(), platform::Prompter::Buttons::OkOnly,
                       platform::Prompter::Icon::Information);
    return path;
}

}  // namespace zarp::htmlexport
