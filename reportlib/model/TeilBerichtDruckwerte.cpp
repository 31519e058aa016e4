// Print values of the lines of a part report: what forms, the header display
// and the exports print for a symbol of a characteristic line.
#include "reportlib/model/TeilBericht.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/HostModes.h"
#include "common/CommonState.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/PrintNumbers.h"

#include <QVarLengthArray>

#include <algorithm>
#include <iterator>

namespace zarp::model {

namespace {

constexpr QChar kCr = u'\r';
// What a sample column of a cell without samples prints.
const QString kSampleError = QStringLiteral("Err");

// A list split from text with the separator appended, as the cells are read.
common::csvSep valueList(const QString& text, const QString& sep)
{
    common::csvSep list;
    list.setTrenner(sep);
    list.setQuellstring(text + sep);
    return list;
}

// Appends one result of a line or sample: a CR goes before it once the
// output holds something.
void appendLine(QString& out, const QString& result)
{
    if (!out.isEmpty())
        out += kCr;
    out += result;
}

// A number text with its decimal sign read back as ".".
QString withPoint(const QString& text) { return PrintNumbers::withPointSign(text); }

// How GetSymValue prints a symbol.
enum class SymKind { Number, Samples, Measured, Document, Limit, Tolerance, AsHeld };

SymKind symKind(QStringView sym)
{
    // Asked for every cell of every page: the first letter tells the
    // names and prefixes apart before any text is compared.
    const auto startsWith = [sym](QStringView prefix) { return sym.size() >= prefix.size() && sym.first(prefix.size()) == prefix; };
    switch (sym.isEmpty() ? char16_t(0) : sym.front().unicode()) {
    case u'n':
        return sym == u"nr" ? SymKind::Number : SymKind::AsHeld;
    case u's':
        return startsWith(u"stp") ? SymKind::Samples : sym == u"sollwert" ? SymKind::Limit : SymKind::AsHeld;
    case u'i':
        return startsWith(u"ist") ? SymKind::Measured : SymKind::AsHeld;
    case u'd':
        return startsWith(u"doku") ? SymKind::Document : SymKind::AsHeld;
    case u'o':
        return sym == u"ot" ? SymKind::Limit : SymKind::AsHeld;
    case u'u':
        return sym == u"ut" ? SymKind::Limit : SymKind::AsHeld;
    case u't':
        return sym == u"tol" ? SymKind::Tolerance : SymKind::AsHeld;
    default:
        return SymKind::AsHeld;
    }
}

}  // namespace

QString TeilBericht::GetSymValue(int16_t row, const QString& sym, const QString& analyse)
{
    QString result;
    switch (symKind(sym)) {
    case SymKind::Number:
        result = QString::number(row);
        break;
    case SymKind::Samples: {
        const QString samples = StichprobeSpalte(row, sym);
        if (samples == kSampleError)
            result = samples;  // a marker, not a value to judge
        else if (samples != QString(kCr))
            result = WertZelle(row, QStringLiteral("#wert"), samples, analyse);
        break;
    }
    case SymKind::Measured: {
        const qsizetype hash = sym.indexOf(u'#', 1);
        if (hash > 0)
            result = WertZelle(row, sym.mid(hash), GetSymString(row, sym.left(hash)), QString());
        else
            result = FormatZelle(row, GetSymString(row, sym), analyse);
        break;
    }
    case SymKind::Document:
        if (common::MessModule::IstJa(GetSymString(row, QStringLiteral("dteil"))))
            result = sym.mid(5);
        break;
    case SymKind::Limit:
        // A number with the line's decimals; any other text as typed, so
        // that paper never shows a blank where the line holds a limit.
        result = PrintNumbers::printed(GetSymString(row, sym));
        break;
    case SymKind::Tolerance:
        result = Toleranz();
        break;
    case SymKind::AsHeld:
        result = GetSymString(row, sym);
        break;
    }
    return vb::Trim(result);
}

void TeilBericht::appendSymValue(int16_t row, const QString& sym, QString& out, qsizetype room)
{
    const SymKind kind = symKind(sym);
    if (kind != SymKind::AsHeld && kind != SymKind::Limit) {
        out += GetSymValue(row, sym, QString());
        return;
    }
    // GetSymString's item, trimmed as vb::Trim trims it.
    if (row > m_anzMerk)
        return;
    const int16_t i = SymPosi(sym);
    if (i < 0)
        return;
    const qsizetype start = out.size();
    lineAt(row).DatenText().appendSection(u'^', i, out, room);
    const qsizetype held = out.size();
    qsizetype end = held;
    while (end > start && out.at(end - 1) == u' ')
        --end;
    out.truncate(end);
    qsizetype first = start;
    while (first < end && out.at(first) == u' ')
        ++first;
    if (first > start)
        out.remove(start, first - start);
    // A limit held as a plain decimal without blanks, nearly every one,
    // prints as it is held; any other goes through the full rules.
    if (kind == SymKind::Limit && (out.size() != held || !PrintNumbers::printsAsWritten(QStringView(out).sliced(start)))) {
        out.truncate(start);
        out += GetSymValue(row, sym, QString());
    }
}

QString TeilBericht::GetVari(int16_t row, const QString& syms)
{
    static const QString kEnd = QStringLiteral("§°");
    // Most columns show one symbol: no list to split. The symbols are a few
    // characters, searched inline.
    if (std::find(syms.cbegin(), syms.cend(), u'+') == syms.cend()) {
        QString v;
        appendSymValue(row, syms, v, kEnd.size());
        if (v.isEmpty())
            return QString();
        v += kEnd;  // in place: mostly no second string
        return v;
    }
    QString out;
    bool any = false;
    for (const QString& sym : syms.split(u'+')) {
        const qsizetype before = out.size();
        appendSymValue(row, sym, out, kEnd.size());
        any = any || out.size() > before;
        out += kEnd;
    }
    return any ? out : QString();
}

QString TeilBericht::Toleranz() const
{
    if (m_bOtOffen && m_bUtOffen)
        return QString();
    const QString upperRaw = m_bOtOffen ? QString() : m_otText;
    const QString lowerRaw = m_bUtOffen ? QString() : m_utText;
    auto unsigned_ = [](const QString& t) {
        return t.startsWith(u'-') || t.startsWith(u'+') ? t.mid(1) : t;
    };
    auto sign = [](const QString& t) { return t.startsWith(u'-') ? QStringLiteral("-") : QStringLiteral("+"); };
    const int32_t d = PrintNumbers::decimals();
    // Written with the line's decimals by the formatting alone.
    auto prepared = [d](const QString& t) {
        if (d < 0 || !PrintNumbers::isNumber(t))
            return withPoint(t);
        return common::MessModule::FormatWert(PrintNumbers::numberValue(t), PrintNumbers::decimalsPattern(d));
    };
    const QString o = unsigned_(upperRaw);
    const QString u = unsigned_(lowerRaw);
    const bool oNumber = !o.isEmpty() && PrintNumbers::isNumber(o);
    const bool uNumber = !u.isEmpty() && PrintNumbers::isNumber(u);
    if (lowerRaw.startsWith(u'-') && !upperRaw.startsWith(u'-') && oNumber && uNumber &&
        PrintNumbers::numberValue(o) == PrintNumbers::numberValue(u))
        return QStringLiteral("\u00b1") + prepared(o);
    QString out;
    if (oNumber)
        out = sign(upperRaw) + prepared(o);
    if (uNumber)
        out += u'/' + sign(lowerRaw) + prepared(u);
    return out;
}

QString TeilBericht::FormatZelle(int16_t row, const QString& cell, const QString& analyse)
{
    // An empty cell prints nothing whatever its format says.
    if (cell.isEmpty())
        return QString();
    // The line's format is read into a buffer kept for the next cell, and
    // the usual ones are named by a constant: no text made per cell.
    static const QString kFormat = QStringLiteral("format");
    static const QString kWert = QStringLiteral("#wert");
    thread_local QString held;
    held.truncate(0);
    if (row <= m_anzMerk)
        if (const int16_t i = SymPosi(kFormat); i >= 0)
            lineAt(row).DatenText().appendSection(u'^', i, held);
    QStringView trimmed = held;
    while (!trimmed.isEmpty() && trimmed.front() == u' ')
        trimmed = trimmed.sliced(1);
    while (!trimmed.isEmpty() && trimmed.back() == u' ')
        trimmed.chop(1);
    const bool usual = trimmed.isEmpty() || trimmed == u"#wert" || trimmed == u"#attr" || trimmed == u"#var" || trimmed == u"#vonbis";
    const QString format = usual ? kWert : trimmed.toString();
    MathInit(row);
    // The usual format is one key: its value, without taking it apart.
    if (format.startsWith(u'#') && !format.contains(u' ') && !format.contains(u'\n') && !format.contains(u'\f'))
        return WertZelle(row, format, cell, analyse);

    // Formats hold blanks and line breaks; a break is LF, or form feed in
    // formats without LF, and a CR or vertical tab paired with it anywhere
    // is cut from the token before every break.
    const QChar lineBreak = format.contains(u'\n') ? QChar(u'\n') : QChar(u'\f');
    const bool pairedBreaks = format.contains(QStringLiteral("\r\n")) || format.contains(QStringLiteral("\v\f"));

    QString out;
    bool lastKeyBroke = false;   // the last key printed ended a line
    bool literalBroke = false;   // a literal since the last key ended a line
    QString rest = format;
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        const qsizetype brk = rest.indexOf(lineBreak);
        QString token;
        bool endedByBreak = false;
        if (blank >= 0 && (brk < 0 || blank < brk)) {
            token = rest.left(blank);
            rest = rest.mid(blank + 1);
        } else if (brk >= 0) {
            token = rest.left(std::max<qsizetype>(0, brk - (pairedBreaks ? 1 : 0)));
            rest = rest.mid(brk + 1);
            endedByBreak = true;
        } else {
            token = rest;
            rest.clear();
        }
        if (!out.isEmpty() && !lastKeyBroke)
            out += u' ';
        if (!token.startsWith(u'#')) {
            out += token;
            literalBroke = literalBroke || endedByBreak;
            continue;
        }
        if (endedByBreak || literalBroke) {
            out += WertZelle(row, token, cell, QString()) + QStringLiteral("\r\n");
            lastKeyBroke = true;
        } else {
            out += WertZelle(row, token, cell, analyse);
            lastKeyBroke = false;
        }
        literalBroke = false;
    }
    return out;
}

QString TeilBericht::WertZelle(int16_t row, const QString& key, const QString& cell, const QString& analyse)
{
    // The values printed as they are judged, the usual key, read from views
    // of the text instead of a list of owned items: the items between the
    // separators and the empty one after the final separator, as the list
    // of the text with the separator appended holds them.
    const bool judged = QStringView(key).sliced(key.startsWith(u'#') ? 1 : 0) == u"wert";
    const auto judgedItems = [&](QStringView text, char16_t sep, int16_t mode, const QString& withAnalyse) {
        QVarLengthArray<QStringView, 64> items;
        for (QStringView item : text.tokenize(sep))
            items.append(item);
        items.append(QStringView());
        return vb::Trim(bewerte(items.constData(), items.size(), QStringView(&sep, 1), mode, withAnalyse));
    };
    // One item of the cell: a line or a nest sample, its values split at ":".
    const auto printed = [&](QStringView item, int16_t mode) {
        if (judged)
            return judgedItems(item, u':', mode, analyse);
        const QString text = item.toString();
        return DruckWert(valueList(text, QStringLiteral(":")), text, key, mode, row, analyse);
    };

    if (!cell.startsWith(u'*')) {
        if (!cell.contains(kCr)) {
            if (cell.isEmpty())
                return QString();
            if (judged)
                return judgedItems(cell, u';', kListe, QString());
            return DruckWert(valueList(cell, QStringLiteral(";")), cell, key, kListe, row, QString());
        }
        QString out;
        for (QStringView line : QStringView(cell).tokenize(kCr))
            appendLine(out, printed(line, kListe));
        return out;
    }

    // Nest cell "*<mode>/<nests>*" + samples; in nest mode 2 each sample
    // starts with its x-bar value, printed in the standard format.
    const int16_t mode = vb::Val(cell.mid(1)) == 2 ? kListeStandard : kListe;
    const QStringView body = QStringView(cell).sliced(cell.indexOf(u'*', 1) + 1);
    // A sample rated with a verdict word prints no value; the words of
    // every language count (the session's and the report type's among
    // them), so that a sample rated in a session of another language is
    // still recognised.
    // Copies: the second look-up may move the cache that holds the first.
    const QStringList passes = common::textInEveryLanguage(kTextInOrder);
    const QStringList failures = common::textInEveryLanguage(kTextNotInOrder);
    const auto rated = [&](QStringView sample) {
        // Samples are mostly numbers: a word whose first letter they lack
        // is ruled out without a text search.
        const auto in = [&](const QString& word) {
            return (word.isEmpty() || sample.contains(word.front())) && sample.contains(word);
        };
        return std::any_of(passes.cbegin(), passes.cend(), in) || std::any_of(failures.cbegin(), failures.cend(), in);
    };
    QString out;
    for (QStringView sample : body.tokenize(u';'))
        appendLine(out, rated(sample) ? QString() : printed(sample, mode));
    return out;
}

QString TeilBericht::DruckWert(const common::csvSep& list, const QString& itemText, const QString& key,
                               int16_t mode, int16_t row, const QString& analyse)
{
    const QStringView k = key.startsWith(u'#') ? QStringView(key).mid(1) : QStringView(key);
    // A single statistic judged like a one-value list.
    auto judged = [&](const QString& value) { return BewerteWerte(valueList(value, list.trenner()), mode, QString()); };
    QString result;
    if (k == u"wert")
        result = BewerteWerte(list, mode, analyse);
    else if (k == u"xq")
        result = judged(Mittelwert(list));
    else if (k == u"einheit") {
        result = GetSymString(row, QStringLiteral("eh"));
        if (result.isEmpty())
            result = GetSymString(row, QStringLiteral("mass"));
    } else if (k == u"xmin")
        result = judged(Minimum(list));
    else if (k == u"xmax")
        result = judged(Maximum(list));
    else if (k == u"r")
        result = Spannweite(list);
    else if (k == u"anz")
        result = QString::number(list.items().size() - 1);
    else if (k == u"cmk")
        result = Cmk(list, 1);
    else if (k == u"s") {
        Cmk(list, 0);
        result = Standardabweichung();
    } else if (k == u"amws")
        result = BewerteWerte(list, kAnzahl, QString());
    else if (k == u"pmws")
        result = BewerteWerte(list, kProzent, QString());
    else if (k == u"nio")
        result = BewerteWerte(list, kAlleKlammern, QString());
    else if (k == u"attr" || k == u"var" || k == u"vonbis")
        result.clear();
    else if (k == u"text")
        result = m_bNio ? u'[' + itemText + u']' : itemText;
    else
        result = itemText;
    return vb::Trim(result);
}

QString TeilBericht::StichprobeSpalte(int16_t row, const QString& sym) const
{
    // "stp" k n: column "ist" k, value n of each sample.
    const double k = vb::Val(sym.mid(3, 1));
    const double n = vb::Val(sym.mid(4));
    if (k < 0 || n < 0)
        return QString();
    const QString cell = GetSymString(row, QStringLiteral("ist") + QString::number(k));
    if (cell.isEmpty())
        return QString();
    if (!cell.startsWith(u'*')) {
        if (foundation::lib<foundation::HostModes>().TypVolvo1)
            return n == 1 ? cell : QString();
        return kSampleError;
    }
    const bool withXBar = vb::Val(cell.mid(1, 1)) == 2;
    const QString body = cell.mid(cell.indexOf(u'*', 1) + 1);
    if (body.isEmpty())
        return QString();
    // Value n is at n - 1, or at n behind the x-bar value in nest mode 2.
    const qsizetype index = qsizetype(n) - (withXBar ? 0 : 1);
    if (index < 0)
        throw vb::VbError::subscript();
    QString out;
    for (const QString& sample : body.split(u';')) {
        const QStringList values = sample.split(u':');
        if (index < values.size())
            out += values.at(index);
        out += kCr;
    }
    return out;
}

}  // namespace zarp::model
