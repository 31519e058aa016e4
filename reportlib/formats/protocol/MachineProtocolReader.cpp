#include "reportlib/formats/protocol/MachineProtocolReader.h"

#include "common/MessModuleValues.h"
#include "platform/vb/Conversions.h"

#include <QLocale>
#include <QSet>

#include <optional>

namespace zarp::protocol {

namespace {

const QString kPos = QStringLiteral("pos");
const QString kBez = QStringLiteral("merkbez");
const QString kSoll = QStringLiteral("sollwert");
const QString kOt = QStringLiteral("ot");
const QString kUt = QStringLiteral("ut");
const QString kIst = QStringLiteral("ist1");
const QString kMass = QStringLiteral("mass");
const QString kSpez = QStringLiteral("spezifikation");
const QString kFormat = QStringLiteral("format");
constexpr QChar kGrad = QChar(0x00B0);

/// The lines of a protocol: CR LF, a lone CR and a lone LF each end one; a
/// last line without its end counts, an end at the file's end opens none.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

/// Columns a to b (from 1, both included) of a line.
QString cols(const QString& l, qsizetype a, qsizetype b) { return b < a ? QString() : l.mid(a - 1, b - a + 1); }

QString ohneGrad(QString s)
{
    if (s.endsWith(kGrad))
        s.chop(1);
    return s;
}

QString orDefault(const QString& s, const QString& fallback) { return s.isEmpty() ? fallback : s; }

bool isNumber(const QString& s) { return vb::IsNumeric(s, QLocale()); }

/// Lines of five blanks, a position from column 6 and from column 27 the
/// actual value, the nominal value and the tolerances as words.
void readZei(const QStringList& lines, const ProtocolOptions& o, QList<ProtocolRecord>& out)
{
    for (const QString& l : lines) {
        if (l.size() < 6 || !l.startsWith(QStringLiteral("     ")) || l[5] == u' ')
            continue;
        const qsizetype blank = l.indexOf(u' ', 5);
        const QString pos = blank < 0 ? l.mid(5) : l.mid(5, blank - 5);
        // A word counts only once a blank closes it.
        QStringList words;
        qsizetype start = -1;
        for (qsizetype i = 26; i < l.size() && words.size() < 4; ++i) {
            if (l[i] != u' ') {
                if (start < 0)
                    start = i;
            } else if (start >= 0) {
                words << l.mid(start, i - start);
                start = -1;
            }
        }
        ProtocolRecord r;
        r.set(kPos, pos);
        r.set(kSoll, orDefault(words.value(1), QStringLiteral("0")));
        r.set(kOt, orDefault(words.value(2), QStringLiteral("0")));
        r.set(kUt, orDefault(words.value(3), QStringLiteral("-0")));
        r.set(kIst, words.value(0));
        if (o.formatVorgabe)
            r.set(kFormat, DefaultWerteFormat());
        out << r;
    }
}

/// A description in the first three columns, then words classified by the
/// column after their closing blank: actual value, nominal value, upper and
/// lower tolerance, and a text from column 80 on.
void readVid(const QStringList& lines, const ProtocolOptions& o, QList<ProtocolRecord>& out)
{
    const QString typ = o.berichtstyp.toLower();
    const bool textInBez = typ == u"qs9000te" || typ == u"qs9000fe";
    int laufNr = 0;
    for (const QString& l : lines) {
        const QString bez = l.left(3).trimmed();
        QString ist, soll, ot, ut, text;
        bool erkannt = false;
        qsizetype s = 0, e = 0;  // columns from 1; 0 is unset
        auto word = [&] { return l.mid(s - 1, e - s).trimmed(); };
        for (qsizetype c = 4; c <= l.size(); ++c) {
            const QChar ch = l[c - 1];
            std::optional<QString*> into;
            if (s == 0 && ch != u' ') {
                s = c;
            } else if (s != 0 && e == 0 && ch == u' ') {
                e = c;
            } else if (s && e && c < 18) {
                into = &ist;
            } else if (s && e && c > 18 && c < 29) {
                into = &soll;
            } else if (s && e && c > 29 && c < 40) {
                into = &ot;
            } else if (s && e && c > 40 && c < 51) {
                into = &ut;
            } else if (text.isEmpty() && c >= 80) {
                text = l.mid(c - 1).trimmed();
                s = e = 0;
                erkannt = true;
            }
            if (into) {
                **into = word();
                s = e = 0;
                erkannt = true;
            }
        }
        if (!erkannt)
            continue;
        QString mass;
        if (soll.endsWith(kGrad)) {
            soll.chop(1);
            mass = kGrad;
        }
        ProtocolRecord r;
        r.set(kPos, QString::number(++laufNr));
        if (textInBez) {
            r.set(kBez, bez + u' ' + text);
        } else {
            r.set(kBez, bez);
            r.set(kSpez, text);
        }
        r.set(kSoll, soll);
        r.set(kOt, ohneGrad(ot));
        r.set(kUt, ohneGrad(ut));
        r.set(kMass, mass);
        r.set(kIst, ohneGrad(ist));
        out << r;
    }
}

/// "^" fields: the position in field 6 (or that of the line before), the
/// nest values from field 12 on.
void readWrt(const QStringList& lines, QList<ProtocolRecord>& out)
{
    QString pos;
    for (const QString& l : lines) {
        const QStringList f = l.split(u'^');
        if (f.size() >= 7)
            pos = f.at(6);
        ProtocolRecord r;
        r.set(kPos, pos);
        for (qsizetype i = 12; i < f.size(); ++i)
            if (!f.at(i).isEmpty())
                r.nestWerte << f.at(i);
        out << r;
    }
}

/// Measurement lines named in their first three columns; words taken by
/// the column of their closing blank; the position from column 82 on.
/// Returns false for a measurement line too short to hold its position.
bool readWer(const QStringList& lines, QList<ProtocolRecord>& out)
{
    static const QSet<QString> kNamen{QStringLiteral("X"),   QStringLiteral("Y"),   QStringLiteral("Z"),  QStringLiteral("phi"),
                                      QStringLiteral("the"), QStringLiteral("D"),   QStringLiteral("R"),  QStringLiteral("Dst"),
                                      QStringLiteral("Wkl"), QStringLiteral("A"),   QStringLiteral("LT"), QStringLiteral("FT")};
    static constexpr qsizetype kMinSpalte[] = {14, 25, 37, 48};
    for (const QString& l : lines) {
        if (!kNamen.contains(l.left(3).trimmed()))
            continue;
        if (l.size() < 81)
            return false;
        QString v[4];
        int next = 0;
        qsizetype start = -1;
        for (qsizetype i = 0; i < l.size() && next < 4; ++i) {
            if (l[i] != u' ') {
                if (start < 0)
                    start = i;
                continue;
            }
            if (start < 0)
                continue;
            // The blank closing the word stands in column i + 1.
            if (i + 1 >= kMinSpalte[next])
                v[next++] = l.mid(start, i - start);
            start = -1;
        }
        ProtocolRecord r;
        r.set(kPos, l.mid(81));
        r.set(kSoll, orDefault(ohneGrad(v[1]), QStringLiteral("0")));
        r.set(kOt, orDefault(ohneGrad(v[2]), QStringLiteral("0")));
        r.set(kUt, orDefault(ohneGrad(v[3]), QStringLiteral("0")));
        r.set(kIst, ohneGrad(v[0]));
        out << r;
    }
    return true;
}

/// The column layout shared by ".3dz" and ".prn" after nine head lines.
void readSpalten(const QStringList& lines, bool prn, QList<ProtocolRecord>& out)
{
    const QString blank = QStringLiteral(" ");
    std::optional<QString> symmetrPos;  // ".prn": the next line's position
    for (qsizetype n = 9; n < lines.size(); ++n) {
        const QString& l = lines.at(n);
        if (l.isEmpty() || l[0] == QChar(12) || l[0] == QChar(27))
            continue;
        if (!symmetrPos && !isNumber(l.left(3)))
            continue;
        const qsizetype len = l.size();
        QString ist, soll = blank, ot = blank, ut = blank;
        if (len >= 27)
            ist = cols(l, 23, len <= 33 ? len : 34).trimmed();
        if (len >= 38)
            soll = cols(l, 36, len <= 45 ? len - 2 : 45).trimmed();
        if (len >= 49)
            ot = cols(l, 45, len <= 55 ? len - 2 : 55).trimmed();
        if (len >= 56)
            ut = cols(l, 55, len <= 65 ? len - 2 : 65).trimmed();
        for (QString* v : {&soll, &ot, &ut})
            if (v->isEmpty())
                *v = blank;
        const QString code = cols(l, 1, 3).trimmed();
        const QString name = cols(l, 5, 12).trimmed();
        const QString nameKlein = name.toLower();
        QString pos = prn ? code : name;
        if (prn && symmetrPos) {
            pos = *symmetrPos;
            symmetrPos.reset();
        }
        if (prn && nameKlein == u"symmetr") {
            symmetrPos = QString::number(qint64(vb::Fix(vb::Val(code))));
            continue;
        }
        if (nameKlein != u"winkel" && !isNumber(ut)) {
            if (isNumber(ot)) {
                ut = blank;
            } else if (isNumber(soll)) {
                ot = ut = blank;
            } else if (isNumber(ist)) {
                soll = ot = ut = QString();
            } else {
                pos = ist = soll = ot = ut = QString();
            }
        }
        for (QString* v : {&soll, &ot, &ut})
            if (*v == blank)
                *v = QStringLiteral("0");
        ProtocolRecord r;
        r.set(kPos, pos);
        if (prn) {
            if (nameKlein == u"winkel")
                if (const QString grad = WinkelDezimal(ist); grad != u"-1")
                    ist = grad;
        } else {
            r.set(kSoll, soll);
            r.set(kOt, ot);
            r.set(kUt, ut);
        }
        r.set(kIst, ist);
        out << r;
    }
}

/// Records after the second dash line, read character by character: words
/// split by blanks or line feeds; the rest of a record's line is skipped.
bool readMyc(const QString& text, QList<ProtocolRecord>& out)
{
    qsizetype i = 0;
    int striche = 0;
    int strichZeilen = 0;
    for (; i < text.size() && strichZeilen < 2; ++i) {
        if (text[i] == u'-') {
            ++striche;
        } else if (text[i] == u'\n' && striche >= 10) {
            ++strichZeilen;
            striche = 0;
        }
    }
    if (strichZeilen < 2)
        return false;
    auto trenner = [](QChar c) { return c == u' ' || c == u'\n'; };
    while (i < text.size()) {
        QStringList words;
        bool zeilenEnde = false;  // the last word was closed by a line feed
        while (words.size() < 5) {
            while (i < text.size() && trenner(text[i]))
                ++i;
            if (i >= text.size())
                return true;  // the file ends inside the record: it is dropped
            const qsizetype start = i;
            while (i < text.size() && !trenner(text[i]))
                ++i;
            QString w = text.mid(start, i - start);
            zeilenEnde = i < text.size() && text[i] == u'\n';
            // A carriage return before the line feed ends the line, not the word.
            if (zeilenEnde && w.endsWith(u'\r'))
                w.chop(1);
            words << w;
            if (i < text.size())
                ++i;
        }
        // Further columns after the lower tolerance are skipped up to the
        // line's end; a record whose line ends with it skips nothing more,
        // so the next line is the next record.
        if (!zeilenEnde) {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            ++i;
        }
        ProtocolRecord r;
        r.set(kPos, words.at(0));
        r.set(kSoll, orDefault(words.at(1), QStringLiteral("0")));
        r.set(kOt, orDefault(words.at(3), QStringLiteral("0")));
        r.set(kUt, orDefault(words.at(4), QStringLiteral("0")));
        r.set(kIst, words.at(2));
        out << r;
    }
    return true;
}

/// After the first empty line, every non-empty line is one actual value.
void readErg(const QStringList& lines, QList<ProtocolRecord>& out)
{
    const qsizetype leer = lines.indexOf(QString());
    if (leer < 0)
        return;
    for (qsizetype n = leer + 1; n < lines.size(); ++n) {
        if (lines.at(n).isEmpty())
            continue;
        ProtocolRecord r;
        r.set(kIst, lines.at(n).trimmed().replace(u',', u'.'));
        out << r;
    }
}

}  // namespace

QString ProtocolRecord::value(const QString& sym) const
{
    QString v;
    for (const auto& [s, w] : values)
        if (s == sym)
            v = w;
    return v;
}

MachineFormat FormatVonPfad(const QString& sPfad)
{
    const qsizetype sep = std::max(sPfad.lastIndexOf(u'/'), sPfad.lastIndexOf(u'\\'));
    const QString name = sPfad.mid(sep + 1).toLower();
    static const struct {
        const char16_t* ext;
        MachineFormat f;
    } kFormate[] = {{u".zei", MachineFormat::Zei}, {u".vid", MachineFormat::Vid}, {u".wrt", MachineFormat::Wrt},
                    {u".wer", MachineFormat::Wer}, {u".3dz", MachineFormat::Dz3}, {u".prn", MachineFormat::Prn},
                    {u".myc", MachineFormat::Myc}, {u".erg", MachineFormat::Erg}, {u".clp", MachineFormat::Clp},
                    {u".dfq", MachineFormat::Dfq}, {u".sta", MachineFormat::Sta}};
    for (const auto& k : kFormate)
        if (name.endsWith(QStringView(k.ext)))
            return k.f;
    return MachineFormat::Keins;
}

bool IstMischFormat(MachineFormat f)
{
    switch (f) {
    case MachineFormat::Wrt:
    case MachineFormat::Wer:
    case MachineFormat::Dz3:
    case MachineFormat::Prn:
    case MachineFormat::Clp:
    case MachineFormat::Dfq:
    case MachineFormat::Sta:
        return true;
    default:
        return false;
    }
}

QString DefaultWerteFormat() { return QStringLiteral("XQuer: #xq S: #s\r\nMin: #xmin Max: #xmax"); }

ProtocolReadResult ReadMachineProtocol(MachineFormat f, const QString& text, const ProtocolOptions& options)
{
    ProtocolReadResult result;
    auto& out = result.records;
    switch (f) {
    case MachineFormat::Zei: readZei(splitLines(text), options, out); break;
    case MachineFormat::Vid: readVid(splitLines(text), options, out); break;
    case MachineFormat::Wrt: readWrt(splitLines(text), out); break;
    case MachineFormat::Wer:
        if (!readWer(splitLines(text), out)) {
            out.clear();
            result.formatFehler = true;
        }
        break;
    case MachineFormat::Dz3: readSpalten(splitLines(text), false, out); break;
    case MachineFormat::Prn: readSpalten(splitLines(text), true, out); break;
    case MachineFormat::Myc:
        if (!readMyc(text, out)) {
            out.clear();
            result.formatFehler = true;
        }
        break;
    case MachineFormat::Erg: readErg(splitLines(text), out); break;
    default: break;
    }
    return result;
}

QString WinkelDezimal(const QString& sWinkel)
{
    const qsizetype g = sWinkel.indexOf(QChar(0x00F8));
    const qsizetype m = sWinkel.indexOf(u'\'');
    const qsizetype s = sWinkel.indexOf(u'"');
    if (g < 0 && m < 0 && s < 0)
        return QStringLiteral("-1");
    const QLocale loc;
    bool ok = true;
    // A part between two marks; a mark before its start leaves no part.
    auto part = [&](qsizetype from, qsizetype to) {
        if (to < from) {
            ok = false;
            return 0.0;
        }
        const auto v = vb::parseLocaleNumber(sWinkel.mid(from, to - from), loc);
        ok = ok && v.has_value();
        return v.value_or(0.0);
    };
    double wert = 0;
    if (g >= 0) {
        wert = part(0, g);
        if (m >= 0) {
            wert += part(g + 1, m) / 60;
            if (s >= 0)
                wert += part(m + 1, s) / 3600;
        }
    } else if (m >= 0) {
        wert = part(0, m) / 60;
        if (s >= 0)
            wert += part(m + 1, s) / 3600;
    } else {
        wert = part(0, s) / 3600;
    }
    if (!ok)
        return QStringLiteral("-1");
    return vb::formatNumber(common::MessModule::Runden(wert, 3), loc).replace(u',', u'.');
}

}  // namespace zarp::protocol
