// Evaluation of measured values against the limits of a characteristic line.
#include "reportlib/model/TeilBericht.h"

#include "platform/vb/Conversions.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "common/CommonState.h"
#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"
#include "reportlib/model/PrintNumbers.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zarp::model {

namespace MM = foundation::MessModule;

namespace {

// Values exactly on a limit pass despite binary fractions (10.1 as read is
// not exactly nominal 10 + tolerance 0.1).
constexpr double kLimitTolerance = 1e-8;

// Words that stand for a value in a sample list.
const QString kNotMeasured = QStringLiteral("n.gep.");
const QString kNoMeasure = QStringLiteral("n.M.");
const QString kInOrder = QStringLiteral("i.O.");
const QString kNotInOrder = QStringLiteral("n.i.O.");

constexpr int kCmkMinValues = 50;
constexpr int kCmkTooFewText = 2320;

// Non-empty items 0..Count() - 1 of a value list, read as numbers.
std::vector<double> listValues(const common::csvSep& list)
{
    const QStringList& items = list.items();
    std::vector<double> values;
    values.reserve(size_t(items.size()));
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
        if (!items.at(i).isEmpty())
            values.push_back(PrintNumbers::valueOf(items.at(i)));
    return values;
}

// A statistic written as FormatWert while no decimals are set, else with
// the line's decimals.
QString statText(double x)
{
    const int32_t d = PrintNumbers::decimals();
    return d < 0 ? common::MessModule::FormatWert(x) : PrintNumbers::withDecimals(x, d);
}

// The symbols of a line whose values the evaluation judges, and those of
// the limits it judges them by.
bool judgedSymbol(const QString& sym)
{
    return sym.startsWith(u"ist") || sym.startsWith(u"stp") || sym == u"sollwert" || sym == u"ot" || sym == u"ut";
}

// The failing word of a passing evaluation in its own spelling; empty for
// any other evaluation.
QString failingCounterpart(const QString& evaluation)
{
    const QString word = evaluation.trimmed();
    if (word.isEmpty())
        return {};
    if (word.compare(u"OK", Qt::CaseInsensitive) == 0)
        return QStringLiteral("NOK");
    if (word.compare(kInOrder, Qt::CaseInsensitive) == 0)
        return kNotInOrder;
    if (word.compare(platform::ResourceModule::ResText(TeilBericht::kTextInOrder), Qt::CaseInsensitive) == 0)
        return platform::ResourceModule::ResText(TeilBericht::kTextNotInOrder);
    // A word of the report type's language keeps its spelling too.
    if (const QString own = common::reportLanguageText(TeilBericht::kTextInOrder); !own.isEmpty() && word.compare(own, Qt::CaseInsensitive) == 0)
        return common::reportLanguageText(TeilBericht::kTextNotInOrder);
    // A pass in another language the library ships fails in the words
    // this session writes.
    if (common::verdictOf(word, Qt::CaseInsensitive) == common::Verdict::Pass)
        return platform::ResourceModule::ResText(TeilBericht::kTextNotInOrder);
    return {};
}

}  // namespace

bool TeilBericht::isRejected(const QString& evaluation)
{
    return evaluation.compare(kNotInOrder, Qt::CaseInsensitive) == 0 ||
           common::verdictOf(evaluation, Qt::CaseInsensitive) == common::Verdict::Fail;
}

TeilBericht::EvaluationInputs TeilBericht::evaluationInputs(int16_t row)
{
    EvaluationInputs inputs;
    for (const QString& sym : m_symbols.items())
        if (judgedSymbol(sym))
            inputs.judged << GetSymString(row, sym);
    inputs.evaluation = GetSymString(row, QStringLiteral("ok"));
    inputs.outside = valueOutOfTolerance(row);
    return inputs;
}

bool TeilBericht::valueOutOfTolerance(int16_t row)
{
    if (row < 1 || row > m_anzMerk || GetSymString(row, QStringLiteral("format")) == u"#text")
        return false;
    // A line without limits is marked by its own evaluation when printed;
    // here only the values and limits decide.
    const bool nio = m_bNio;
    m_bNio = false;
    bool outside = false;
    for (const QString& sym : m_symbols.items()) {
        if (!(sym.startsWith(u"ist1") || sym.startsWith(u"ist2") || sym.startsWith(u"stp")))
            continue;
        const QString shown = GetSymValue(row, sym, QString());
        if (shown.contains(u'[') || shown.contains(kNotInOrder)) {
            outside = true;
            break;
        }
    }
    m_bNio = nio;
    return outside;
}

QString TeilBericht::reviewEvaluation(int16_t row, const EvaluationInputs& before)
{
    const EvaluationInputs now = evaluationInputs(row);
    // An evaluation the user changed is theirs, whatever the values say;
    // one left from before judged other values.
    if (now.evaluation != before.evaluation || now.judged == before.judged)
        return {};
    // Only a pass given to values that were inside is stale once they go
    // out; one given over values already outside is the user's release.
    // Nothing here ever passes a line or judges one not yet judged.
    if (before.outside || !now.outside)
        return {};
    const QString failing = failingCounterpart(now.evaluation);
    if (failing.isEmpty() || !SetSymString(row, QStringLiteral("ok"), failing))
        return {};
    return failing;
}

void TeilBericht::MathInit(int16_t row)
{
    static_assert(sizeof(LineLimits) == 24, "kept for every line");
    // A line that exists keeps what was read from it: forms and grids ask
    // for the limits of a line with every print value.
    if (row >= 0 && row <= m_anzMerk && size_t(row) < m_lines.size() && m_lines.at(size_t(row))) {
        // Texts that edits made and no line holds any more are dropped
        // with the kept limits once they outnumber the lines.
        const bool tooManyTexts = size_t(m_limitTexts.size()) > 2 * m_lines.size() + 1000;
        const platform::StringTable& table = platform::ownStringTable();
        const bool otherLanguage = m_limitsLanguage != table.LangNr || m_limitsTexts != table.generation();
        if (tooManyTexts || otherLanguage || !(m_limitsSymbols == m_symbols.items())) {
            m_limits.clear();
            m_limitTexts.clear();
            m_limitValues.clear();
            m_limitTextIndex.clear();
            m_limitsSymbols = m_symbols.items();
            m_limitsLanguage = table.LangNr;
            m_limitsTexts = table.generation();
        }
        if (m_limits.size() < m_lines.size())
            m_limits.resize(m_lines.size());
        LineLimits& kept = m_limits[size_t(row)];
        const uint64_t revision = m_lines.at(size_t(row))->revision();
        if (kept.lineRevision == revision) {
            applyLimits(kept);
            return;
        }
        kept = LineLimits();
        const LimitsRead read = readLimits(row, kept);
        applyLimits(kept);
        if (read == LimitsRead::kLasting)
            kept.lineRevision = revision;
        return;
    }
    LineLimits limits;
    readLimits(row, limits);
    applyLimits(limits);
}

TeilBericht::LimitsRead TeilBericht::readLimits(int16_t row, LineLimits& limits)
{
    const QString ot = GetSymString(row, QStringLiteral("ot"));
    const QString soll = GetSymString(row, QStringLiteral("sollwert"));
    const QString ut = GetSymString(row, QStringLiteral("ut"));
    const QString merkbez = GetSymString(row, QStringLiteral("merkbez"));
    // Numbers beyond the plain form are read by the locale's rules, which
    // may change; a marker name in the language's texts is kept with the
    // language.
    auto plain = [](const QString& t) { return PrintNumbers::readsAlike(t); };

    if (ot.isEmpty() && ut.isEmpty() && MM::HatSymbol(merkbez)) {
        // A geometric tolerance (flatness, position ...) gives only a
        // maximum; the nominal value may start with a sign such as a
        // diameter mark.
        const bool digitFirst = !soll.isEmpty() && soll.at(0).isDigit();
        const QString nominal = digitFirst ? soll : soll.mid(1);
        limits.geometric = true;
        limits.soll = PrintNumbers::valueOf(nominal);
        limits.vari = !soll.isEmpty() && limits.soll != 0;
        return plain(nominal) ? LimitsRead::kLasting : LimitsRead::kOnce;
    }

    // Limits are judged by the numbers they print as.
    limits.soll = PrintNumbers::valueOf(soll);
    limits.vari = !soll.isEmpty() && limits.soll != 0;
    if (!ot.isEmpty())
        limits.otText = limitText(ot, PrintNumbers::valueOf(ot));
    if (!ut.isEmpty())
        limits.utText = limitText(ut, PrintNumbers::valueOf(ut));
    return plain(soll) && plain(ot) && plain(ut) ? LimitsRead::kLasting : LimitsRead::kOnce;
}

void TeilBericht::applyLimits(const LineLimits& limits)
{
    m_dblSoll = limits.soll;
    m_bVari = limits.vari;
    if (limits.geometric) {
        // The lower tolerance stays as the line prepared before left it.
        m_bUtOffen = true;
        m_dblOt = 0;
        m_otText.clear();
        m_bOtOffen = false;
        return;
    }
    // An open limit leaves the tolerance of the line prepared before.
    if (limits.otText >= 0) {
        m_dblOt = m_limitValues[size_t(limits.otText)];
        m_otText = m_limitTexts.at(limits.otText);
        m_bOtOffen = false;
    } else {
        m_bOtOffen = true;
    }
    if (limits.utText >= 0) {
        m_dblUt = m_limitValues[size_t(limits.utText)];
        m_utText = m_limitTexts.at(limits.utText);
        m_bUtOffen = false;
    } else {
        m_bUtOffen = true;
    }
}

int32_t TeilBericht::limitText(const QString& text, double value)
{
    const auto found = m_limitTextIndex.constFind(text);
    if (found != m_limitTextIndex.cend()) {
        m_limitValues[size_t(found.value())] = value;
        return found.value();
    }
    const auto index = int32_t(m_limitTexts.size());
    m_limitTexts.append(text);
    m_limitValues.push_back(value);
    m_limitTextIndex.insert(text, index);
    return index;
}

QString TeilBericht::BewerteWerte(const common::csvSep& list, int16_t mode, const QString& analyse) const
{
    const QStringList& items = list.items();
    QVarLengthArray<QStringView, 64> views;
    views.reserve(items.size());
    for (const QString& item : items)
        views.append(item);
    const QString trenner = list.trenner();
    return bewerte(views.constData(), views.size(), trenner, mode, analyse);
}

QString TeilBericht::bewerte(const QStringView* items, qsizetype itemCount, QStringView trenner, int16_t mode,
                             const QString& analyse) const
{
    const bool hasUpper = !m_bOtOffen;
    const bool hasLower = !m_bUtOffen;
    const double upper = m_dblSoll + m_dblOt + kLimitTolerance;
    const double lower = m_dblSoll + m_dblUt - kLimitTolerance;
    const int32_t d = PrintNumbers::decimals();
    const bool gridModeAlle = foundation::lib<foundation::HostModes>().GridModeAlle == 1;
    // Only texts printed without fixed decimals need the user's decimal sign.
    const QString decimalSign = d < 0 ? common::MessModule::LocaleInfo(14) : QString();
    const bool listOutput = mode == kListe || mode == kListeStandard || mode == kAlleKlammern;
    // Without fixed decimals a plain decimal prints as it stands where it
    // reads as itself.
    const bool plainAsWritten = d >= 0 || PrintNumbers::plainReadsAsWritten();

    int marked = 0;
    int counted = 0;
    QString out;
    if (listOutput) {
        // Room for the items, their separators and a pair of brackets each.
        qsizetype room = 0;
        for (qsizetype i = 0; i < itemCount; ++i)
            room += items[i].size() + trenner.size() + 2;
        out.reserve(room);
    }
    // Appends one printed item with its separator: none before the first
    // text, and with an analysis text none only at position 0.
    auto append = [&](qsizetype i, auto&& write) {
        if (!(out.isEmpty() && (analyse.isEmpty() || i == 0)))
            out += trenner;
        write();
    };
    auto mark = [&marked](QString& t) {
        QString m;
        m.reserve(t.size() + 2);
        m += u'[';
        m += t;
        m += u']';
        t = std::move(m);
        ++marked;
    };
    // One number text as printed: fitted to the decimals, or in mode 4 the
    // standard format; "." as decimal sign in either case.
    auto written = [&](const QString& t, double v) {
        if (mode == kListeStandard)
            return common::MessModule::FormatWert(v);
        QString w = PrintNumbers::fitToDecimals(t);
        if (d < 0)
            w.replace(decimalSign, QStringLiteral("."));
        return w;
    };

    for (qsizetype i = 0; i + 1 < itemCount; ++i) {
        const QStringView view = items[i];
        if (view.isEmpty() && analyse.isEmpty())
            continue;
        // A plain decimal, the usual measured value, is judged and written
        // straight into the output: it is no word, range or grid remark, and
        // ZahlWert reads it by the plain rules.
        if (mode != kListeStandard && mode != kAlleKlammern && plainAsWritten &&
            PrintNumbers::isPlainDecimal(view)) {
            if (const std::optional<double> plain = vb::valPlain(view)) {
                const double v = *plain;
                ++counted;
                const bool outside =
                    (hasUpper && v > upper) || (hasLower && v < lower) || (!hasUpper && !hasLower && m_bNio);
                if (outside)
                    ++marked;
                if (listOutput) {
                    append(i, [&] {
                        if (outside)
                            out += u'[';
                        if (d < 0 || PrintNumbers::isWrittenWithDecimals(view, d))
                            out += view;
                        else
                            PrintNumbers::appendWithDecimals(out, v, d);
                        if (outside)
                            out += u']';
                    });
                }
                continue;
            }
        }
        QString item = view.toString();
        if (!item.isEmpty()) {
            [&] {
                if (gridModeAlle) {
                    // Grid-mode report types append "°" and a remark to values.
                    const qsizetype deg = item.indexOf(u'°');
                    if (deg >= 0) {
                        item.truncate(deg);
                        if (item == u"#")
                            return;
                    }
                }
                if (mode == kAlleKlammern) {
                    item = u'[' + item + u']';
                    return;
                }
                if (item == kNotMeasured || item == kNoMeasure || item == kInOrder)
                    return;
                if (item == kNotInOrder) {
                    mark(item);
                    return;
                }
                // A range "from-to"; a leading minus belongs to the lower end.
                const qsizetype dash = item.indexOf(u'-', 1);
                if (dash > 0) {
                    const QString lowText = vb::Trim(item.left(dash));
                    const QString highText = vb::Trim(item.mid(dash + 1));
                    const std::optional<double> lowNumber = PrintNumbers::numberOf(lowText);
                    const std::optional<double> highNumber = PrintNumbers::numberOf(highText);
                    if (lowNumber && highNumber) {
                        const double lowRead = *lowNumber;
                        const double highRead = *highNumber;
                        QString low = written(lowText, lowRead);
                        QString high = written(highText, highRead);
                        counted += 2;
                        // Each end is marked once: by its value as measured, or
                        // else by its value as printed.
                        if ((hasUpper && lowRead > upper) || (hasLower && PrintNumbers::valueOf(low) < lower))
                            mark(low);
                        if ((hasLower && highRead < lower) || (hasUpper && PrintNumbers::valueOf(high) > upper))
                            mark(high);
                        item = low + u'-' + high;
                        return;
                    }
                }
                // The value judged is the number printed. A text that is no
                // number prints as typed, judged by the number it begins
                // with before a remark; one that cannot be read ("12,6,5",
                // "abc") never passes a limit.
                const std::optional<double> number = PrintNumbers::numberOf(item);
                ++counted;
                if (!number) {
                    const std::optional<double> leading = PrintNumbers::leadingNumber(item);
                    if (leading ? (hasUpper && *leading > upper) || (hasLower && *leading < lower) || (!hasUpper && !hasLower && m_bNio)
                                : hasUpper || hasLower || m_bNio)
                        mark(item);
                    return;
                }
                const double v = *number;
                if (mode == kListeStandard) {
                    item = common::MessModule::FormatWert(v);
                } else if (d >= 0 && PrintNumbers::isWrittenWithDecimals(item, d)) {
                    // A number printed as it stands.
                } else {
                    item = d >= 0 ? PrintNumbers::withDecimals(v, d) : PrintNumbers::withPointSign(item);
                }
                // Inverted limits (lower above upper) mark a value once, so
                // the percentage stays within 100.
                if ((hasUpper && v > upper) || (hasLower && v < lower) || (!hasUpper && !hasLower && m_bNio))
                    mark(item);
            }();
        }
        if (listOutput)
            append(i, [&] { out += item; });
    }

    QString result;
    if (listOutput)
        result = out;
    else if (mode == kAnzahl)
        result = QString::number(marked);
    else if (counted > 0)
        result = common::MessModule::FormatWert(marked * 100.0 / counted);
    return PrintNumbers::fitToDecimals(result);
}

QString TeilBericht::Mittelwert(const common::csvSep& list) const
{
    const std::vector<double> values = listValues(list);
    if (values.empty())
        return QString();
    double sum = 0;
    for (double v : values)
        sum += v;
    return PrintNumbers::fitToDecimals(common::MessModule::FormatWert(sum / double(values.size())));
}

QString TeilBericht::Minimum(const common::csvSep& list) const
{
    const std::vector<double> values = listValues(list);
    if (values.empty())
        return QString();
    double m = values.front();
    for (double v : values)
        if (v < m)
            m = v;
    return statText(m);
}

QString TeilBericht::Maximum(const common::csvSep& list) const
{
    const std::vector<double> values = listValues(list);
    if (values.empty())
        return QString();
    double m = values.front();
    for (double v : values)
        if (v > m)
            m = v;
    return statText(m);
}

QString TeilBericht::Spannweite(const common::csvSep& list) const
{
    const std::vector<double> values = listValues(list);
    if (values.empty())
        return QString();
    double lo = values.front();
    double hi = values.front();
    for (double v : values) {
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
    return statText(hi - lo);
}

QString TeilBericht::Cmk(const common::csvSep& list, int16_t mode)
{
    if (mode == 1 && list.items().size() - 1 < kCmkMinValues) {
        m_stdAbw.clear();
        return platform::ResourceModule::ResText(kCmkTooFewText);
    }
    const std::vector<double> values = listValues(list);
    const size_t n = values.size();
    if (n < 2) {
        m_stdAbw.clear();
        return QString();
    }
    // Two passes: the sum of squared deviations from the mean does not lose
    // the spread of values far from 0 as the sum-of-squares form does.
    double sum = 0;
    for (double v : values)
        sum += v;
    const double mean = sum / double(n);
    double c = 0;
    bool allEqual = true;
    for (double v : values) {
        c += (v - mean) * (v - mean);
        allEqual = allEqual && v == values.front();
    }
    if (c <= 0 || allEqual) {
        m_stdAbw = common::MessModule::FormatWert(0);
        return QString();
    }
    const double s = std::sqrt(c / double(n - 1));
    m_stdAbw = common::MessModule::FormatWert(s);
    if (m_bOtOffen && m_bUtOffen)
        return QString();
    const double toUpper = (m_dblSoll + m_dblOt - mean) / (3 * s);
    const double toLower = (mean - (m_dblSoll + m_dblUt)) / (3 * s);
    double cmk;
    if (m_bUtOffen)
        cmk = toUpper;
    else if (m_bOtOffen)
        cmk = toLower;
    else
        cmk = std::min(toUpper, toLower);
    return PrintNumbers::fitToDecimals(common::MessModule::FormatWert(cmk));
}

}  // namespace zarp::model
