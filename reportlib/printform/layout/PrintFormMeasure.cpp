// How many form lines a characteristic line needs: its column texts wrapped
// into the column widths, measured on the fixed 96-dpi surface with the
// bundled fonts so that a page breaks at the same place on every machine.
#include "common/CommonState.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/SheetText.h"

#include "reportlib/printform/layout/CellLayout.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RecentFonts.h"
#include "platform/gdi/ValueAdvances.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/ZarpPosi.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace zarp::printform {

namespace {

constexpr int kLayoutDpi = 96;

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == 13 || u == 10 || u == 11 || u == 12;
}

int32_t roundedWidth(double w) { return vb::CLng(w); }

model::TeilBericht& currentPartReport(model::TeilBericht* tb)
{
    if (!tb)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *tb;
}

}  // namespace

// --- measuring surface --------------------------------------------------------

void PrintForm::setBoxFont(const QString& name, double size, bool bold)
{
    // Every row sets the same font: keep the measured characters then.
    if (m_measured && name == m_boxFontName && bold == m_boxFont.bold() && size == m_boxFontSize && !m_boxFont.underline())
        return;
    BoxFont& previous = m_previousBoxFont;
    if (previous.measured && name == previous.name && bold == previous.font.bold() && size == previous.size && !previous.font.underline()) {
        std::swap(m_boxFont, previous.font);
        std::swap(m_boxFontName, previous.name);
        std::swap(m_boxFontSize, previous.size);
        std::swap(m_measured, previous.measured);
        return;
    }
    if (m_measured)
        previous = BoxFont{m_boxFont, m_boxFontName, m_boxFontSize, m_measured};
    m_boxFontName = name;
    m_boxFont = QFont(name);
    m_boxFont.setBold(bold);
    m_measured.reset();
    setBoxFontSize(size);
}

void PrintForm::setBoxFontSize(double size)
{
    // A picture box keeps at least its smallest size; a size of 0 (no zoom
    // yet) measures as 1 point rather than as no font at all.
    m_boxFontSize = size;
    QFont f = m_boxFont;
    f.setPointSizeF(std::max(size, 1.0));
    m_boxFont = f;
    m_measured = measuredFont(m_boxFont);
}

struct PrintForm::MeasuredFont {
    explicit MeasuredFont(const QFont& font) : metrics(gdi::fontAtDpi(font, kLayoutDpi)), values(font, metrics) { latin.fill(-1); }
    QFontMetricsF metrics;
    /// Widths of the Latin-1 characters, which nearly every cell is made
    /// of, looked up without hashing (-1: not measured yet); the others in
    /// chars.
    std::array<double, 256> latin;
    QHash<char16_t, double> chars;
    QHash<QString, double> texts;
    /// Widths of written values, which are mostly new texts.
    gdi::ValueAdvances values;
};

std::shared_ptr<PrintForm::MeasuredFont> PrintForm::measuredFont(const QFont& font)
{
    static QHash<QString, std::shared_ptr<MeasuredFont>> fonts;
    // A page's head fields take turns between a few fonts: the ones found
    // last are compared as fonts before a key is written out for the font.
    // Equal fonts have equal keys, and a key keeps its measured font.
    static platform::RecentFonts<std::shared_ptr<MeasuredFont>> recent;
    if (const auto* measured = recent.find(font))
        return *measured;
    std::shared_ptr<MeasuredFont>& slot = fonts[font.key()];
    if (!slot)
        slot = std::make_shared<MeasuredFont>(font);
    recent.note(font, slot);
    return slot;
}

// Called for every character a cell is estimated by: a Latin-1 character
// already measured is read from its table here, without a call.
inline double PrintForm::characterWidth(QChar c) const
{
    if (m_measured && c.unicode() < 256) {
        const double w = m_measured->latin[c.unicode()];
        if (w >= 0)
            return w;
    }
    return measuredCharacterWidth(c);
}

double PrintForm::measuredCharacterWidth(QChar c) const
{
    if (!m_measured)
        TextWidth(QString());
    // Halves of a pair are measured only with their partner: such a line is
    // always measured as a whole.
    if (c.isSurrogate())
        return 1e9;
    if (c.unicode() < 256) {
        double& w = m_measured->latin[c.unicode()];
        if (w < 0)
            w = platform::Twips::fromPixels(m_measured->metrics.horizontalAdvance(c), kLayoutDpi);
        return w;
    }
    auto& chars = m_measured->chars;
    auto it = chars.constFind(c.unicode());
    if (it != chars.cend())
        return *it;
    const double w = platform::Twips::fromPixels(m_measured->metrics.horizontalAdvance(c), kLayoutDpi);
    chars.insert(c.unicode(), w);
    return w;
}

double PrintForm::estimateMargin(double estimate)
{
    // Two pixels plus a twentieth of the line.
    return 30.0 + estimate / 20.0;
}

namespace {

/// Never less than the estimate's margin, and taken without its division: a
/// sixteenth of the line is more than its twentieth.
double marginBound(double estimate) { return 30.0 + estimate * 0.0625; }

}  // namespace

int PrintForm::sideOfWidth(QStringView text, int32_t width) const
{
    double estimate = 0;
    for (QChar c : text) {
        if (c.isSurrogate())
            return 0;  // a pair is measured only as a whole
        estimate += characterWidth(c);
        // Up to the width the margin cannot put the text beyond it: no
        // division for most characters.
        if (estimate > width && estimate - estimateMargin(estimate) > width)
            return 1;
    }
    return estimate + estimateMargin(estimate) <= width ? -1 : 0;
}

double PrintForm::TextWidth(const QString& text) const { return spanWidth(text); }

double PrintForm::spanWidth(QStringView text) const
{
    if (!m_measured)
        const_cast<PrintForm*>(this)->setBoxFont(m_view.m_sFont, m_def.m_dblScreenSize * (m_view.m_dblZoom > 0 ? m_view.m_dblZoom : 1.0));
    if (text.isEmpty())
        return 0;
    if (const std::optional<double> px = m_measured->values.advance(text))
        return platform::Twips::fromPixels(*px, kLayoutDpi);
    return storedWidth(text);
}

double PrintForm::storedWidth(QStringView text) const
{
    // Reports repeat many cell texts (units, tolerances, ratings): a text is
    // shaped once per font. The store is emptied when it grows large. The
    // text is looked up where it stands (most are found); only a new one is
    // copied into the store.
    const QString where = QString::fromRawData(text.data(), text.size());
    if (text.size() <= kMaxStoredTextLength) {
        auto& texts = m_measured->texts;
        auto it = texts.constFind(where);
        if (it != texts.cend())
            return *it;
        const double w = shapedWidth(where);
        if (texts.size() >= kMaxStoredTexts)
            texts.clear();
        texts.insert(text.toString(), w);
        return w;
    }
    return shapedWidth(where);
}

double PrintForm::shapedWidth(const QString& text) const
{
    const QFontMetricsF& fm = m_measured->metrics;
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return platform::Twips::fromPixels(fm.horizontalAdvance(text), kLayoutDpi);
    double widest = 0;
    QString copy = text;
    copy.remove(u'\r');
    for (const QString& line : copy.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return platform::Twips::fromPixels(widest, kLayoutDpi);
}

// --- word wrap ------------------------------------------------------------------

void PrintForm::WrapText(QString& sText, QString& sRest, int32_t lngWidth, int16_t nWrapMode)
{
    const int16_t mode = (nWrapMode == 0 || nWrapMode == 2) ? nWrapMode : int16_t(1);
    const QString t = sText;
    const QChar* const text = t.constData();
    const qsizetype size = t.size();
    // The line so far, written in place: each character of the text adds
    // at most one.
    QVarLengthArray<QChar, 256> head(size);
    QChar* const out = head.data();
    qsizetype length = 0;
    const auto headText = [&] { return QString(out, length); };
    qsizetype breakPos = -1;  // 1-based, -1 = none
    bool inMarker = false;
    bool pendingBlank = false;
    int brackets = 0;
    int32_t w = 0;
    bool overflow = false;
    qsizetype i = 1;
    double bracketWidth = -1;
    double estimate = 0;
    qsizetype measuredLength = 0;
    for (; i <= size; ++i) {
        const QChar c = text[i - 1];
        const char16_t u = c.unicode();
        if (isLineBreak(c)) {
            QString rest = t.mid(i);
            if (!rest.isEmpty() && (rest.at(0) == u'\n' || rest.at(0) == QChar(12)) && (u == 13 || u == 11))
                rest.remove(0, 1);
            if (rest.size() > 10 && (rest.at(0) == u'\r' || rest.at(0) == QChar(11)) && (u == 10 || u == 12))
                rest.remove(0, 1);
            sText = headText();
            sRest = rest;
            return;
        }
        const bool breakChar = mode != 2 && (u == u':' || u == u'/' || u == u';' || u == u',' || u == u' ');
        if (breakChar || (u == u'~' && inMarker)) {
            breakPos = i;
            out[length++] = c;
            if (u == u'~')
                inMarker = false;
        } else if (u == u'~') {
            inMarker = true;
            out[length++] = c;
        } else if (u == u'§') {
            if (i < size && text[i] == u'°') {
                breakPos = i + 1;
                pendingBlank = true;
                continue;
            }
        } else if (u == u'°' && pendingBlank) {
            pendingBlank = false;
            if (length > 0)
                out[length++] = u' ';
        } else {
            out[length++] = c;
        }
        const bool unbracketed = mode == 0 || mode == 2;
        if (unbracketed && (u == u'[' || u == u']'))
            ++brackets;
        for (; measuredLength < length; ++measuredLength)
            estimate += characterWidth(out[measuredLength]);
        if (!inMarker) {
            if (brackets > 0 && unbracketed && bracketWidth < 0)
                bracketWidth = TextWidth(QStringLiteral("["));
            const double brackets_ = unbracketed ? bracketWidth * brackets : 0.0;
            // Far below the width the sum of the characters' own widths
            // decides (kerning moves a line by far less than the margin);
            // near it the line is measured as a whole. A line that fits
            // with the margin's bound fits with the margin, so only a line
            // near the width pays for the division.
            const double unbracketedEstimate = estimate - brackets_;
            if (unbracketedEstimate + marginBound(estimate) <= lngWidth ||
                unbracketedEstimate + estimateMargin(estimate) <= lngWidth)
                w = std::min<int32_t>(w, lngWidth);
            else
                w = roundedWidth(spanWidth(QStringView(out, length)) - brackets_);
        }
        if (w > lngWidth) {
            overflow = true;
            break;
        }
    }
    if (!overflow) {
        sRest.clear();
        sText = t;
    } else if (breakPos != -1) {
        sRest = t.mid(breakPos);
        sText = t.left(breakPos);
    } else {
        sRest = t.mid(i);
        sText = headText();
    }
}

int32_t PrintForm::SymbolMarkerWidth(const QString& sText) const
{
    const std::optional<QString> r = markersReplaced(sText);
    return r ? roundedWidth(TextWidth(*r)) : -1;
}

std::optional<QString> PrintForm::markersReplaced(const QString& sText) const
{
    // Every marker holds a "~": a text without one needs no look-up.
    if (!sText.contains(u'~'))
        return std::nullopt;
    // Each marker found in the text is replaced by one "w", in the order of
    // the marker list; the width is the width of what is left after all of
    // them.
    const auto& table = platform::ownStringTable();
    // The markers in list order: each symbol's name in the language shown
    // and its number, then the circled letters; kept per language.
    static struct {
        int32_t language = -1;
        foundation::MessModule::MarkerIndex index;
    } markers;
    if (markers.language != table.LangNr || markers.index.names().isEmpty()) {
        QStringList inOrder;
        for (int n : foundation::MessModule::SymbolNummern())
            inOrder << table.ResText(n) << QString::number(n);
        inOrder << QStringLiteral("EKreis") << QStringLiteral("MKreis") << QStringLiteral("PKreis");
        markers.index = foundation::MessModule::MarkerIndex(std::move(inOrder));
        markers.language = table.LangNr;
    }
    // A name the language does not have is no marker here.
    QVarLengthArray<int, 8> found = markers.index.find(sText);
    const QStringList& names = markers.index.names();
    found.erase(std::remove_if(found.begin(), found.end(), [&](int i) { return names.at(i).isEmpty(); }), found.end());
    QString r = sText;
    QVarLengthArray<QChar, 64> needle;  // "~name~", built in place
    for (const int i : found) {
        const QString& name = names.at(i);
        needle.resize(name.size() + 2);
        needle.front() = needle.back() = u'~';
        std::copy(name.cbegin(), name.cend(), needle.begin() + 1);
        static constexpr QChar w = u'w';
        r.replace(needle.constData(), needle.size(), &w, 1);
    }
    bool replaced = !found.isEmpty();
    for (const QStringView marker : {u"~Bezug$0$", u"~Bezug$1$"}) {
        if (sText.contains(marker)) {
            r.remove(marker.toString());
            r.remove(u'~');
            replaced = true;
        }
    }
    if (!replaced)
        return std::nullopt;
    return r;
}

bool PrintForm::PosInMode(int16_t nIndex, int16_t nKind) const
{
    const FrmPosi* p = nullptr;
    if (nKind == 1)
        p = m_def.m_aScrollPos.at(size_t(nIndex)).get();
    else if (nKind == 2)
        p = m_def.m_aPos.at(size_t(nIndex)).get();
    else
        return true;
    if (!p)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return p->nMode == 0 || p->nMode == m_view.m_nMode;
}

bool PrintForm::IsLayoutRow(int16_t nRow) const
{
    QString v = currentPartReport(m_pag.m_tbTeilBericht).GetVari(nRow, QStringLiteral("layout"));
    v.remove(kValueSeparator);
    return v == u"X";
}

bool PrintForm::pagePerCharacteristic() const
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    return (lib.g_bSeiteJeMerkmalTeil1 && m_pag.m_nTeilNr == 1) || (lib.g_bSeiteJeMerkmalTeil2 && m_pag.m_nTeilNr == 2);
}

int16_t PrintForm::nestLineFactor(int16_t nline) const
{
    int n = 0;
    if (nline >= 1) {
        const QString ist1 = currentPartReport(m_pag.m_tbTeilBericht).GetSymString(nline, QStringLiteral("ist1"));
        if (ist1.contains(u'*') && ist1.size() >= 3 && ist1.at(2) == u'/') {
            const qsizetype star = ist1.indexOf(u'*', 2);
            if (star < 3)
                throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
            const auto value = vb::parseLocaleNumber(ist1.mid(3, star - 3));
            if (!value)
                throw vb::VbError(13, QStringLiteral("Type mismatch"));
            n = vb::CInt(*value);
        }
    }
    if (foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.compare(u"vda25pnest", Qt::CaseInsensitive) == 0)
        return (n >= 5 && n <= 32) ? int16_t((n + 3) / 4) : int16_t(1);
    return (n >= 17 && n <= 80) ? int16_t((n + 15) / 16) : int16_t(1);
}

bool PrintForm::widerThanColumn(QStringView measure, int32_t width) const
{
    // Far from the width the sum of the characters' own widths decides, as
    // in WrapText; only a text near it is shaped. A text with markers is
    // measured with each marker as one "w" (a text without "~" holds none).
    // The text is handed over where it stands: what comes back is read
    // here only, while the measured text lives.
    std::optional<QString> replaced;
    if (holds(measure, u'~'))
        replaced = markersReplaced(QString::fromRawData(measure.data(), measure.size()));
    const QStringView text = replaced ? QStringView(*replaced) : measure;
    const int side = sideOfWidth(text, width);
    const int32_t h = side < 0 ? 0 : side > 0 ? width + 1 : roundedWidth(spanWidth(text));
    return h > width;
}

int16_t PrintForm::LocZeile(int16_t nline, bool bCheck)
{
    QString failedText;
    bool roundingFailed = false;
    int16_t height = 0;
    try {
        setBoxFont(m_view.m_sFont, m_def.m_dblScreenSize * m_view.m_dblZoom);
        const int16_t f = nestLineFactor(nline);
        if (m_pag.m_nTeilNr == 0)
            return 0;
        model::TeilBericht& tb = currentPartReport(m_pag.m_tbTeilBericht);
        model::ZarpPosi* posi = tb.Posi(nline);
        if (!posi)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        const int16_t stored = posi->Lines();
        GetDecimals(nline);
        const bool perChar = pagePerCharacteristic();
        int rowHeight = 0;
        bool limitsPrepared = false;
        for (int16_t k = 0; k < m_def.m_nAnzScrollPos; ++k) {
            if (!PosInMode(k, 1))
                continue;
            const FrmPosi& col = *m_def.m_aScrollPos.at(size_t(k));
            const int32_t width = vb::CLng(col.lngWidth * m_view.m_dblZoom);
            // Nominal value and limits of the line, for its print values (the
            // same for every column of the line).
            if (!limitsPrepared) {
                tb.MathInit(nline);
                limitsPrepared = true;
            }
            QString s = tb.GetVari(nline, col.sSym);
            // Width on one line: separators as the column's delimiter, the
            // trailing one dropped.
            QString scratch;
            const bool wider = widerThanColumn(cellMeasureView(s, col.sDel, scratch), width);
            int c = 1;
            if (perChar) {
                s.remove(kValueSeparator);
                c = 0;
                if (s.contains(u'.')) {
                    const bool bracketed = s.contains(u'[') || s.contains(u']');
                    if (bracketed || vb::IsNumeric(s)) {
                        if (!col.sSym.contains(QStringLiteral("stp")) && !col.sSym.contains(u'#'))
                            s.remove(u'\r');
                        const QString formatted = FormatValues(s, bracketed);
                        if (formatted.isEmpty()) {
                            roundingFailed = true;
                            failedText = s;
                            break;
                        }
                        s = formatted;
                    }
                }
            }
            if (hasLineBreak(s) || wider) {
                QString head = s;
                QString rest = s;
                while (!rest.isEmpty()) {
                    head = rest;
                    WrapText(head, rest, width, 0);
                    if (rest == kValueSeparator)
                        rest.clear();
                    if (perChar)
                        c += f;
                    else if (!rest.isEmpty())
                        c += 1;
                }
            }
            rowHeight = std::max(rowHeight, c);
        }
        if (!roundingFailed) {
            if (perChar && rowHeight == 0)
                rowHeight = f;
            else if (foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.compare(u"psa", Qt::CaseInsensitive) == 0 && m_pag.m_nTeilNr == 1)
                rowHeight = 1;
            height = vb::CInt(rowHeight);
            if (height != stored) {
                posi->setLines(height);
                if (bCheck) {
                    if (nline == 1)
                        posi->setPage(1);
                    LocFormular(nline);
                }
            }
        }
    } catch (const std::exception&) {
        return 0;
    }
    if (roundingFailed) {
        m_prompter.message(platform::ownStringTable().ResText(2093) + u' ' + failedText,
                           common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
        return 0;
    }
    return height;
}

}  // namespace zarp::printform
