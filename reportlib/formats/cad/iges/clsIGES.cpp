/*
 * Reads a drawing as 80-character records and turns its general notes into characteristics.
 * importBytes gives the decoded text to one Import run, which gathers the global section, stores
 * its parameters and the directory lines of notes in the reader, and lets fillNote split a taken
 * note into nominal value and tolerances. Section order matters: a note whose text needs the unit
 * of the drawing fails with a type mismatch while no header is set. Records are committed one by
 * one, so a failure keeps those before it. The remaining members serve the component interface and
 * remove temporary files on release.
 */
#include "reportlib/formats/cad/iges/clsIGES.h"

#include "platform/cad/formats/IgesFormat.h"
#include "platform/com/MemberRows.h"
#include "platform/text/PathHelper.h"
#include "platform/text/StringTable.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/CommonState.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zarp::cadimport {

using vb::Variant;
using vb::VbError;
namespace iges = cad::formats::iges;

namespace {

QString resText(int32_t id) { return platform::ownStringTable().ResText(id); }

// A file that ends where a record is due fails as reading past its end; the
// caller shows the description after "Error while importing data.".
VbError pastEnd() { return {62, QStringLiteral("Input past end of file")}; }

/// Entities whose parameter record arms the taking of the next note: line,
/// the dimensions, flag note, general label and leader. A note never arms
/// the next one.
bool armsNextNote(QStringView record)
{
    // The comma is part of the match, so "110," is not found in a longer number such as "1100,".
    // Nothing is trimmed, so the number has to start in the first column.
    static const char* const triggers[] = {"110,", "202,", "204,", "206,", "208,", "210,",
                                           "214,", "216,", "218,", "220,", "222,"};
    for (const char* t : triggers)
        if (record.startsWith(QLatin1String(t)))
            return true;
    return false;
}

/// The parameter area of a record without the pointer, section letter,
/// sequence number and trailing blanks: walking back from column 73, the
/// first non-blank character after a blank ends it.
QString cutTail(const QString& record)
{
    // For "212,1,4," padded to column 64 and followed by "       3P", the walk passes "P" and "3",
    // then blanks, and stops at the comma at index 7, giving "212,1,4,". If it meets no such
    // character, the record comes back whole.
    bool blankSeen = false;
    for (qsizetype i = std::min<qsizetype>(72, record.size() - 1); i >= 0; --i) {
        if (record[i] == u' ')
            blankSeen = true;
        else if (blankSeen)
            return record.left(i + 1);
    }
    return record;
}

// The runtime's InStr and Mid with 1-based positions, as the note layout
// is counted.
qsizetype inStr(qsizetype start, const QString& s, const QString& what)
{
    // The result 0 means "not found", so callers test for it before they calculate with the
    // position. A start behind the end finds nothing and is no error.
    if (start < 1)
        throw VbError::invalidCall();
    const qsizetype i = s.indexOf(what, start - 1);
    return i < 0 ? 0 : i + 1;
}

QString mid(const QString& s, qsizetype start, qsizetype length)
{
    // Qt reads a length of -1 as "up to the end"; here a negative length, as a negative character
    // count produces, is an error. A length beyond the end is cut to what is there.
    if (start < 1 || length < 0)
        throw VbError::invalidCall();
    return s.mid(start - 1, length);
}

/// A count of characters (NC) as a whole number.
qsizetype characterCount(const QString& nc)
{
    const auto v = iges::real(nc);
    if (!v)
        throw VbError::typeMismatch();
    return vb::CLng(*v);
}

double coordinate(const QString& field)
{
    // Val would turn an unreadable field into 0 and place the note at the origin. Here the import
    // fails instead.
    const auto v = iges::real(field);
    if (!v)
        throw VbError::typeMismatch();
    return *v;
}

}  // namespace

/// One run of IGES_Import over the text of a file.
class clsIGES::Import {
public:
    Import(clsIGES& reader, QString text, QString name) : m_o(reader), m_text(std::move(text)), m_name(std::move(name)) {}

    void run()
    {
        // The loop ends at the terminate record or exactly at the end of the text. A remainder
        // shorter than a record, even a single line end, makes next() throw; leaving at "T" keeps
        // the final line end unread.
        while (!atEnd()) {
            QString rec = next(80);
            // A line end inside the 80 characters: the record starts after
            // it, so shift it back into its own columns.
            if (rec.contains(u'\n')) {
                // In a CRLF file the second read gives CR, LF and 78 characters: two are dropped
                // and two more read, which makes 80 again and leaves the position at the next line
                // end. With LF alone the shift is one. Without line ends this branch is not
                // entered.
                const qsizetype k = rec.contains(u'\r') || rec.count(u'\n') > 1 ? 2 : 1;
                rec = rec.mid(k) + next(k);
            }
            // Whatever its section, a record that reaches this loop can arm by its first
            // characters. The flag then holds over the following records until fillNote clears it.
            if (m_o.m_options.alleTexte || armsNextNote(rec))
                m_o.m_bNotizErwartet = true;
            // A note that is not armed falls through to the section tests and is passed over as a
            // parameter record. After takeNote the position is behind the last record of the note,
            // continuations included.
            if (rec.startsWith(u"212,") && m_o.m_bNotizErwartet) {
                takeNote(rec);
                continue;
            }
            // Column 73 holds the section letter. The index is in range because rec has 80
            // characters even after the shift above.
            const QChar section = rec.at(72);
            if (section == u'T')
                break;
            if (section == u'D')
                directory(rec);
            else if (section == u'G')
                global(rec);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }

    /// The next n characters; a file that ends before them is incomplete.
    QString next(qsizetype n)
    {
        if (m_text.size() - m_pos < n)
            throw pastEnd();
        const QString s = m_text.mid(m_pos, n);
        m_pos += n;
        return s;
    }

    void global(const QString& rec)
    {
        // Data ends at column 72; the letter and sequence number behind it must not get into the
        // parameters. As the text has grown, an earlier split of it no longer holds.
        m_global += vb::Trim(QStringView(rec).left(72));
        m_parsed.reset();
    }

    void directory(const QString& rec)
    {
        // Split at the first directory record and then reused, because an entity has two directory
        // lines and splitting a long global section again for each would cost time.
        if (!m_parsed)
            m_parsed = iges::globalParameters(m_global);
        m_o.m_header = *m_parsed;
        if (rec.startsWith(u"     212")) {
            // The last item is the spare one: it is filled and a new spare follows, so n notes
            // give 2n + 1 items. Both lines of an entity begin with its number, so the same test
            // takes both.
            m_o.m_zeilen.last() = rec;
            m_o.m_zeilen.append(QString());
        }
    }

    void takeNote(const QString& rec)
    {
        // The open record lies behind the committed ones and enters Count only with commit(). Its
        // index is zero-based and goes on from earlier imports.
        clsCADData& r = m_o.m_arrCADData.open();
        const int32_t index = m_o.m_arrCADData.top();
        try {
            fillNote(r, rec);
            // The number and Count are 16-bit.
            if (index + 1 > 32767)
                throw VbError::overflow();
        } catch (...) {
            // What the failed note wrote must not show as the open record.
            r = clsCADData{};
            throw;
        }
        // With three records already there, index is 3 and the note gets number 4.
        r.CharacteristicNumber = int16_t(index + 1);
        m_o.m_arrCADData.commit();
    }

    QString noteParameters(const QString& rec)
    {
        // If the first record has a ";", it is kept to its end, because fillNote takes texts by
        // their count. A text such as "3H7;5" is then read whole although it contains the
        // delimiter.
        QString p = rec;
        if (p.contains(u';'))
            return p;
        p = cutTail(p);
        // Only the record just added can bring the ";", so only it is looked at.
        bool ended = p.contains(u';');
        while (!ended && !atEnd()) {
            QString c = next(80);
            if (c.contains(QLatin1String("\r\n")))
                c = c.mid(2) + next(2);
            else if (c.contains(u'\n') || c.contains(u'\r'))
                c = c.mid(1) + next(1);
            const qsizetype semi = c.indexOf(u';');
            const QString added = semi >= 0 ? c.left(semi + 1) : cutTail(c);
            ended = added.contains(u';');
            p += added;
        }
        // Reached when the text ends exactly on a record boundary. A partial record has already
        // failed in next().
        if (!ended)  // the file ended inside the note
            throw pastEnd();
        return p;
    }

    void fillNote(clsCADData& r, const QString& rec)
    {
        // Columns 65 to 72 point to the directory entry of the note. Stempeln compares this number
        // with the sequence numbers in m_zeilen.
        r.EntityNumber = vb::Trim(QStringView(rec).mid(64, 8));
        // Cleared before the parameters are read, so a note that fails has used up its trigger as
        // well.
        m_o.m_bNotizErwartet = false;
        const QString p = noteParameters(rec);
        // noteParameters has made sure that a ";" is present. The list serves only for the number
        // of strings and the first character count; value() gives an empty text where one is
        // missing.
        const QStringList l = (p.left(p.indexOf(u';')) + u',').split(u',');
        const QString ns = l.value(1);
        QString nc = l.value(2);
        const auto strings = iges::real(ns);
        if (!strings)
            throw VbError::typeMismatch();

        // The strings: each is its eleven fields and a Hollerith text, which
        // may hold "," (kept as "^" until the text is read).
        QStringList parts;
        // For "212,1,1,8.,3.5,1,0.,0.,0,0,1.,2.,0.,1H5;" the search for "1H" gives at = 37, so t0
        // = 39, e = 40 and the text is "5". A number of strings that is too high does no harm,
        // since the loop stops when no further count is found.
        qsizetype s0 = 1;
        for (double i = 1; i <= *strings; ++i) {
            // Without its count the string adds nothing, and neither would
            // any later one, since nothing moves on.
            if (nc.isEmpty())
                break;
            const qsizetype at = inStr(s0, p, nc + u'H');
            if (at == 0)
                break;
            const qsizetype t0 = at + nc.size() + 1;
            const qsizetype e = t0 + characterCount(nc);
            const QString text = mid(p, t0, e - t0).replace(u',', u'^');
            // Before the first string stand "212,", ns and a comma: with ns "1" its fields begin
            // at position 7, with "12" at 8. Later strings begin at s0.
            const qsizetype fieldsFrom = i == 1 ? ns.size() + 6 : s0;
            parts.append(mid(p, fieldsFrom, t0 - fieldsFrom) + text);
            // In "5H25.4,1," the count takes in the comma, so e already stands on the next string
            // and s0 = e. With "4H25.4,1," e stands on the comma and s0 = e + 1.
            const bool delimiterAtEnd = e >= 1 && e <= p.size() && p[e - 1] == u',';
            // A count that swallowed the delimiter leaves the next string
            // right at the end of the text.
            s0 = !delimiterAtEnd && text.endsWith(u'^') ? e : e + 1;
            if (const qsizetype comma = inStr(s0, p, QStringLiteral(",")); comma > 0)
                nc = mid(p, s0, comma - s0);
        }

        // These values last over all strings of the note: a string without the full set of fields
        // is read with the font of the one before.
        QString font;
        bool symmetric = false;
        bool sort = false;
        std::vector<double> keys;
        QStringList tagged;
        QString accumulated;
        for (qsizetype j = 0; j < parts.size(); ++j) {
            const QString& part = parts[j];
            const QStringList f = (part + u',').split(u',');
            // The added comma makes a complete string 13 items long, f[0] to f[11] and an empty
            // one. Box widths are joined over the strings, while height, font and rotation stay as
            // the last complete string has them.
            if (f.size() > 12) {
                r.boxwidth += f[1].left(6);
                r.boxheight = f[2].left(6);
                r.Fontcode = f[3];
                font = f[3];
                const double x = coordinate(f[8]);
                const double y = coordinate(f[9]);
                r.Rotation = vb::Val(f[5]);
                r.Fontgroesse = f[11].left(f[11].indexOf(u'H') + 1);
                // Rotation in radians: strictly between 0 and 2 the text runs upwards.
                const bool vertical = r.Rotation > 0 && r.Rotation < 2;
                // The first string sets the anchor. A later one moves only the coordinate along
                // the text direction: with "x 1.25" at 50 and then "M8" at 40, X becomes 40 and Y
                // stays. If none lies before the anchor, file order is kept.
                if (j == 0) {
                    r.XKoordinate = iges::numberText(x);
                    r.YKoordinate = iges::numberText(y);
                } else if (!vertical && vb::Val(r.XKoordinate) > x) {
                    r.XKoordinate = iges::numberText(x);
                    sort = true;
                } else if (vertical && vb::Val(r.YKoordinate) > y) {
                    r.YKoordinate = iges::numberText(y);
                    sort = true;
                }
                keys.push_back(vertical ? y : x);
                r.ZKoordinate = vb::Trim(QStringView(f[10]).left(5));
            }

            const QString& count = f[0];
            if (count.isEmpty())
                continue;
            const qsizetype at = part.indexOf(count + u'H');
            if (at < 0)
                continue;
            QString t = part.mid(at + count.size() + 1, characterCount(count)).replace(u'^', u',');
            // Font 1002 writes a degree value with "$".
            if (font == u"1002" && t.contains(u'$')) {
                t.remove(u'$');
                r.Einheit = QStringLiteral("°");
            } else {
                // Set again for each string that gets this far, so the last one decides: "45$"
                // followed by a string in font 1 ends with the unit of the drawing.
                r.Einheit = m_o.GesamtEinheit();
            }
            if (t.isEmpty())
                continue;

            // The symmetric-tolerance sign: "#" in font 1002, the grave accent in 1003.
            const bool sign1002 = font == u"1002" && t.contains(u'#');
            const bool sign1003 = font == u"1003" && t.contains(u'`');
            const QString trimmed = vb::Trim(t);
            // A sign standing alone makes the strings after it symmetric tolerances: "20", "#",
            // "0.1" gives nominal 20, upper 0.1 and lower -0.1.
            if ((font == u"1002" && t == u"#") || (font == u"1003" && t == u"`")) {
                symmetric = true;
                tagged.append(QStringLiteral("n$") + trimmed);
            } else if (!symmetric && !sign1002 && !sign1003) {
                if (t.startsWith(u'+')) {
                    r.ot = vb::Trim(QStringView(t).mid(1));
                    tagged.append(QStringLiteral("n$") + trimmed);
                } else if (trimmed == u"0" || t.startsWith(u'-')) {
                    r.ut = trimmed;
                    tagged.append(QStringLiteral("n$") + trimmed);
                } else {
                    tagged.append(QStringLiteral("v$") + trimmed);
                    accumulated += trimmed + u' ';
                }
            } else {
                if (t.contains(u'\'') || t.contains(u'#')) {
                    t = vb::Trim(t.remove(u'#'));
                    t = vb::Trim(t.remove(u'\''));
                }
                if (font == u"1003" && t.contains(u'`'))
                    t.remove(u'`');
                // "#0.05" arrives here as "0.05" and sets the upper value to 0.05 and the lower to
                // -0.05.
                r.ot = vb::Trim(t);
                r.ut = u'-' + r.ot;
                tagged.append(QStringLiteral("n$") + vb::Trim(t));
            }
        }

        QString nominal;
        if (sort) {
            // Pairs of key and entry from the left (or bottom) up; only
            // entries that have a key take part.
            const size_t n = std::min(keys.size(), size_t(tagged.size()));
            // Keys 50 and 40 give the order 1, 0, so "x 1.25" and "M8" become "M8 x 1.25". The
            // stable sort leaves strings with equal keys in file order.
            std::vector<size_t> order(n);
            std::iota(order.begin(), order.end(), size_t(0));
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
            QStringList sorted = tagged;
            for (size_t k = 0; k < n; ++k)
                sorted[qsizetype(k)] = tagged[qsizetype(order[k])];
            QStringList values;
            // Tolerances were tagged "n$" and sorted along so that keys and entries stay in step;
            // here they drop out.
            for (const QString& entry : std::as_const(sorted))
                if (entry.startsWith(u"v$"))
                    values.append(entry.mid(2).section(u'$', 0, 0));
            nominal = values.join(u' ');
        } else {
            // Removes the blank after the last value. With nothing gathered the length is -1, for
            // which left() returns the whole, here empty, text.
            nominal = accumulated.left(accumulated.size() - 1);
        }
        if (const QString v = vb::Trim(nominal); !v.isEmpty())
            r.sollwert = v;
    }

    // Results go straight into the reader, which must outlive the run. That is how finished
    // records survive an exception.
    clsIGES& m_o;
    QString m_text;
    QString m_name;
    qsizetype m_pos = 0;
    QString m_global;
    std::optional<QStringList> m_parsed;  ///< m_global split, until a G record changes it
};

const com::ClassInfo& clsIGES::staticClassInfo()
{
    // Static because info keeps a pointer to it. Readers made by the factory below get the default
    // options, so they take notes only behind a trigger.
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        using com::byRef;
        using com::byVal;
        const auto item = byVal("nItem", vb::VarType::Variant);
        com::RowList all{
            rows.property<&clsIGES::Headerarray, &clsIGES::letHeaderarray>("Headerarray", dispid::FirstOwn),
            rows.property<&clsIGES::Zeilenarray, &clsIGES::letZeilenarray>("Zeilenarray", dispid::FirstOwn + 1),
            rows.method<&clsIGES::Clear>("Clear", dispid::Clear),
            rows.property<&clsIGES::KoordinatenSystemTyp>("KoordinatenSystemTyp", dispid::KoordinatenSystemTyp),
            rows.property<&clsIGES::ZKoordinate>("ZKoordinate", dispid::ZKoordinate, item),
            rows.property<&clsIGES::GesamtEinheit>("GesamtEinheit", dispid::GesamtEinheit),
            rows.property<&clsIGES::IgesVersion>("IgesVersion", dispid::FirstOwn + 2),
            rows.method<&clsIGES::AddCADMerkmal>("AddCADMerkmal", dispid::AddCADMerkmal, byRef("strMerkmal", vb::VarType::String)),
            rows.method<&clsIGES::OpenTempFiles>("OpenTempFiles", dispid::FirstOwn + 3),
            rows.method<&clsIGES::IGES_Import>("IGES_Import", dispid::Import, byVal("File", vb::VarType::Variant)),
            rows.method<&clsIGES::Stempeln>("Stempeln", dispid::FirstOwn + 4, byVal("MerkmalNr")),
            rows.method<&clsIGES::WriteEnd>("WriteEnd", dispid::FirstOwn + 5),
        };
        for (com::MemberRow& row : commonRows())
            all.push_back(std::move(row));
        return com::MemberTable::fromRows(all);
    }();
    static const com::ClassInfo info{QStringLiteral("clsIGES"),
                                     QStringLiteral("HxZarp.clsIGES.1"),
                                     QStringLiteral("HxZarp.clsIGES"),
                                     QStringLiteral("clsIGES Class"),
                                     QUuid::fromString(u"{76584683-1BF7-43CC-9F84-4395EC7A79D1}"),
                                     QUuid::fromString(u"{F38FBDAE-1509-4AA4-8CB6-0C3E99EE643A}"),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<clsIGES>(platform::Prompter::installed())); }};
    return info;
}

clsIGES::clsIGES(platform::Prompter& prompter, IgesImportOptions options) : m_prompter(prompter), m_options(options) {}

clsIGES::~clsIGES()
{
    // An exception leaving a destructor would end the program, so a failed cleanup is dropped.
    try {
        TempDateienLoeschen();
    } catch (...) {
    }
}

namespace {

Variant textArray(const QStringList& items)
{
    vb::VariantArray a(0, int(items.size()) - 1);
    for (qsizetype i = 0; i < items.size(); ++i)
        a[int(i)] = Variant(items[i]);
    return Variant(std::move(a));
}

QStringList texts(const Variant& value)
{
    if (!value.isArray())
        throw VbError::typeMismatch();
    QStringList out;
    for (const Variant& v : value.array().values())
        out.append(v.toString());
    return out;
}

}  // namespace

Variant clsIGES::Headerarray() const { return m_header ? textArray(*m_header) : Variant(); }

void clsIGES::letHeaderarray(const Variant& value)
{
    if (value.isEmpty())
        m_header.reset();
    else
        m_header = texts(value);
}

Variant clsIGES::Zeilenarray() const { return textArray(m_zeilen); }

void clsIGES::letZeilenarray(const Variant& value)
{
    // A value that is no array throws before the assignment and leaves the old lines. The list
    // must not become empty, since directory() writes to its last item.
    m_zeilen = texts(value);
    if (m_zeilen.isEmpty())
        m_zeilen.append(QString());
}

const QStringList& clsIGES::header() const
{
    if (!m_header)
        throw VbError::typeMismatch();
    return *m_header;
}

QString clsIGES::unitOf(const QString& flag) const
{
    // Flags are compared as text. A flag not listed, such as "4", gives no unit, which Stempeln
    // reports.
    if (flag == u"1")
        return QStringLiteral("INCH");
    if (flag == u"2")
        return QStringLiteral("mm");
    if (flag == u"6")
        return QStringLiteral("m");
    if (flag == u"10")
        return QStringLiteral("cm");
    return {};
}

QString clsIGES::GesamtEinheit() const
{
    const QStringList& h = header();
    return h.size() < 14 ? QString() : unitOf(h[13]);
}

QString clsIGES::IgesVersion() const
{
    const QStringList& h = header();
    return h.size() < 23 ? QString() : h[22];
}

bool clsIGES::IGES_Import(const Variant& File) { return importFile(File.toString()); }

bool clsIGES::importFile(const QString& path)
{
    const QByteArray bytes = readDrawingFile(path);
    return importBytes(bytes, path);
}

bool clsIGES::importBytes(const QByteArray& bytes, const QString& name)
{
    Import(*this, platform::TextFile::decodeAnsi(bytes), name).run();
    return true;
}

bool clsIGES::OpenTempFiles()
{
    // No file is opened in between, so both get the same number: the
    // first free one.
    m_vDateiNr1 = Variant(int16_t(1));
    // A number that is not Empty is what allows TempDateienLoeschen to delete the files.
    m_vDateiNr2 = m_vDateiNr1;
    return true;
}

int16_t clsIGES::Stempeln(int16_t MerkmalNr)
{
    const QStringList& h = header();
    if (h.size() > 14 && unitOf(h[13]).isEmpty()) {
        m_prompter.message(resText(2202), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly);
        TempDateienLoeschen();
        return -1;
    }
    // MerkmalNr counts from 1. A record without an entity number gives 0 here and so matches no
    // directory line with a positive sequence number.
    const double entity = vb::Val(m_arrCADData.at(int32_t(MerkmalNr) - 1).EntityNumber);
    // Lines come in pairs and the first carries the number of the entry in columns 74 to 80. The
    // condition i + 1 < size keeps the spare item out: with seven items i takes 0, 2 and 4.
    for (qsizetype i = 0; i + 1 < m_zeilen.size(); i += 2)
        if (vb::Val(vb::Trim(QStringView(m_zeilen[i]).mid(73, 7))) == entity)
            return 1;
    return 0;
}

void clsIGES::TempDateienLoeschen()
{
    const QString folder = platform::PathHelper::toSlashes(foundation::lib<foundation::LibraryPaths>().LogPfad);
    if (folder.isEmpty())
        return;
    const Variant* numbers[] = {&m_vDateiNr1, &m_vDateiNr2};
    const char* names[] = {"teil1.tmp", "teil2.tmp"};
    for (int i = 0; i < 2; ++i) {
        const QString path = folder + QLatin1String(names[i]);
        // Checked before the file number, so releasing a reader stays silent when no temporary
        // file exists.
        if (!QFileInfo::exists(path))
            continue;
        // Files this reader never opened are not its own to delete.
        if (numbers[i]->isEmpty()) {
            m_prompter.message(QStringLiteral("Bad file name or number"), common::commonState().AppTitle,
                               platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
            return;
        }
        QFile::remove(path);
    }
}

}  // namespace zarp::cadimport
