#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>

namespace zarp::model {
class TeilBericht;
class ZarpPosi;
}  // namespace zarp::model

namespace zarp::printform {

/// The separator that pagination puts between the values of a wrapped cell.
inline const QString kValueSeparator = QStringLiteral("§°");

/// Where the value separator stands in text at or after `from`; -1 when
/// nowhere. Every cell of a page is searched for it, most of them short: a
/// plain loop costs less than the library's search set-up.
qsizetype separatorIndex(QStringView text, qsizetype from = 0);

/// Whether a short text holds a character: cell texts and column symbols
/// are a few characters, shorter than a library search takes to set up.
inline bool holds(QStringView text, char16_t c) { return std::find(text.begin(), text.end(), QChar(c)) != text.end(); }

/// Whether a column shows measured values, underlined where out of
/// tolerance: its symbols start with "stp" or hold "ist1" or "ist2". Every
/// value line of a page asks it, mostly of short symbols without an "i".
bool measuredColumn(QStringView sym);

/// The buyer-copy partner of a head field ("l_ben" and "a_ben", ...): the
/// two change places when supplier and customer are exchanged. A field
/// without a partner is its own.
QString exchangePartner(const QString& sym);

/// A wrapped piece of a measured-value list keeps its brackets paired: a
/// piece that opens "[" without closing it gets "]" at the end, one that
/// closes without opening gets "[" in front.
void balanceValueBrackets(QString& line);

/// The report type being shown, in lower case (the sheets compare it so).
QString lowerType();

/// A head field that a continuation sheet prints too.
bool continuationField(const QString& sym);

/// A cell text that reads as a number in the user's locale.
bool isNumeric(const QString& s);

/// The text without its trailing blanks.
QString withoutTrailingBlanks(QString s);

/// The text with every value separator replaced by sep (as
/// QString::replace, without a matcher for the short pattern that nearly
/// every cell holds once, at its end).
QString withSeparator(const QString& text, const QString& sep);

/// The lines of a characteristic that runs over further pages, as seen
/// from one page: on this page, on later pages, on earlier pages, and all
/// the further-page lines together.
struct RowPageLines {
    int here = 0, later = 0, earlier = 0, further = 0;
    bool onFurtherPage = false;  ///< this page is one of the row's further pages
    int total = 0;               ///< all lines of the row

    /// Lines on the row's first page.
    int onFirst() const { return total - further; }
    /// Lines that pagination gave the row on this page.
    int onThisPage() const { return onFurtherPage ? here : onFirst(); }
    /// Whether the line that ends `end` lines into the row belongs to this
    /// page: each page holds the lines after those of the pages before it,
    /// up to its own count, so no line shows on two pages.
    bool holds(int end) const
    {
        const int before = onFurtherPage ? onFirst() + earlier : 0;
        return end > before && end <= before + onThisPage();
    }
};
RowPageLines rowPageLines(model::ZarpPosi* posi, int16_t page);

/// The text number of what stands between the tildes of a special-character
/// marker: its digits or that number's text in the current language, for
/// the signs and Greek letters (2266 to 2278) and the tolerance symbols
/// (2150 to 2163); 0 for anything else.
int markerNumber(const QString& inner);
/// The character that a sign or Greek-letter marker (2266 to 2278) stands
/// for; 0 for any other number.
char16_t specialCharacterOf(int number);
/// A head-field text as the page shows it: every marker of the
/// special-character table becomes its character (the tolerance symbols
/// their Unicode symbols) and the circled-letter markers the circled
/// capitals E, M and P. Head fields have no characteristic row whose
/// tolerance value a frame would show, so no frames are drawn there.
QString markersAsCharacters(const QString& text);

/// The measured values of a multi-value row: the number written in its
/// "ist1" value as "<2 characters>/<n>*..." (0 for a text row or any other
/// value), and the grid lines each value line takes (16 values to a line,
/// 4 on "vda25pnest").
int16_t rowValueCount(const QString& ist1, bool textRow);
int16_t nestLinesPerValue(int16_t values, const QString& type);

/// The text of a cell whose separator is a cross-mark format code ("#ja",
/// "#nein", "#ja:<text>", "#nein:<text>"): "x" or the code's text for a value
/// that counts as yes (no), else empty.
QString crossMarkText(const QString& sep, const QString& value);

/// The text a cell is measured by: the separators shown, trailing blanks
/// and a trailing separator dropped.
QString cellMeasureText(const QString& text, const QString& sep);
/// The same as a view: into the text itself where a cell without a shown
/// separator holds one value (nearly every cell), else into scratch.
QStringView cellMeasureView(const QString& text, const QString& sep, QString& scratch);

/// Picture numbers of the tolerance image list: the process steps of the
/// "vda24prenth" columns (the tolerance-use bars are 4 to 72, as
/// PrintForm::ToleranceBarIndex gives them).
namespace stepPicture {
constexpr int kLager = 90, kPruef = 91, kLeer = 92, kTrans = 93, kVorgang = 94;
}

/// The raw values that the computed columns of one "vda24range" row have
/// read so far; later columns of the row use them.
struct ProcessRowValues {
    QString soll, ot, ut, ist1, ist2;
};

/// A computed or picture column of the two process report types.
struct ProcessCell {
    bool handled = false;  ///< the column is one of them; `text` is the cell's text
    QString text;
    int picture = 0;       ///< picture of the tolerance image list, 0 = none
    /// The picture's offset from the cell's top left and its size at zoom
    /// 1, in form units.
    double dx = 0, dy = 0, width = 0, height = 0;
};

/// What the column `sym` of row `row` shows on report types "vda24range"
/// (computed tolerance limits, the measured values, tolerance-use bars) and
/// "vda24prenth" (process-step pictures; with stepPictures false the column
/// is an ordinary one). wholePercent: the deviation is rounded to a whole
/// percent before the bar is chosen, as the printed page does.
ProcessCell processCell(const model::TeilBericht& tb, int16_t row, const QString& sym, const QString& type, ProcessRowValues& values,
                        bool stepPictures, bool wholePercent);

}  // namespace zarp::printform
