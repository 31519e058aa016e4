// The analysis dialog without its window: column and row lists, filling
// and filtering the grid, the current-cell colours, toggling marks, the
// context menu's marking, the result comparison, handing rows back and
// the window's sizes.
#include "reportlib/values/frmAnalyse.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/MessModuleValues.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zarp::values {

using platform::FlexGrid;
using platform::ResourceModule::ResText;

namespace {

constexpr int32_t kRowHeight = 300;
// An inch has 1440 twips, and 1440 / 96 = 15.
constexpr int32_t kTwipsPerPixel = 15;  // 96 dpi

// One hook serves all dialogs. As a local static it is created on first use and does not depend on
// the start-up order of other globals.
std::function<void(frmAnalyse&)>& showHook()
{
    static std::function<void(frmAnalyse&)> h;
    return h;
}

}  // namespace

/// Runs the current-cell painting whenever the grid's current cell moves.
class frmAnalyse::Painter : public platform::FlexGridObserver {
public:
    // The observer is registered for exactly as long as the painter lives, so the grid must
    // outlive it.
    explicit Painter(frmAnalyse& f) : m_f(f) { m_f.m_grid.addObserver(this); }
    ~Painter() override { m_f.m_grid.removeObserver(this); }
    void rowColChanged() override
    {
        // m_bPaint holds painting back while the grid is being filled, and m_bRepainting stops
        // paintCurrent from being entered again through its own changes.
        if (m_f.m_bPaint && !m_f.m_bRepainting)
            m_f.paintCurrent();
    }

private:
    frmAnalyse& m_f;
};

// The painter registers with m_grid while the members are being built, so m_grid has to be
// declared before m_painter.
frmAnalyse::frmAnalyse(platform::Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter), m_painter(std::make_unique<Painter>(*this)) {}

// Defined here because Painter is complete only in this source, and the unique_ptr needs the
// complete type to delete it.
frmAnalyse::~frmAnalyse() = default;

void frmAnalyse::setShowHook(std::function<void(frmAnalyse&)> hook) { showHook() = std::move(hook); }

// --- column and row lists ---------------------------------------------------------

void frmAnalyse::Text_ColArray(const QString& Text, int16_t Index)
{
    if (Index < 0 || Index >= m_cols.size())
        throw vb::VbError::subscript();
    m_cols[Index] = Text;
}

// The list keeps a blank slot at its end: the text fills that slot and a new one is appended. The
// list must therefore hold at least one entry, which redim_ColArray guarantees even for 0.
void frmAnalyse::AddValue_ColArray(const QString& strText)
{
    m_cols.last() = strText;
    m_cols.append(QString());
}

// nr is the highest index, not the count, so 3 leaves four entries. Existing texts up to that
// index survive, and new ones are blank.
void frmAnalyse::redim_ColArray(int16_t nr)
{
    if (nr < 0)
        throw vb::VbError::subscript();
    while (m_cols.size() > nr + 1)
        m_cols.removeLast();
    while (m_cols.size() < nr + 1)
        m_cols.append(QString());
}

// The position of a symbol in the list becomes its column number: "nr^ok^bok^nok" gives 1, 2 and
// 3. A symbol that is absent leaves its column as it was, and of a repeated one the last position
// counts.
void frmAnalyse::AddSymString(const QString& strText)
{
    const QStringList syms = strText.split(u'^');
    for (qsizetype i = 0; i < syms.size(); ++i) {
        if (syms[i] == u"ok")
            m_iColOk = int16_t(i);
        else if (syms[i] == u"bok")
            m_iColBok = int16_t(i);
        else if (syms[i] == u"nok")
            m_iColNok = int16_t(i);
    }
}

void frmAnalyse::Text_RowArray(const QString& Text, int16_t Index)
{
    if (Index < 0 || Index >= m_rows.size())
        throw vb::VbError::subscript();
    m_rows[Index] = Text;
}

void frmAnalyse::redim_RowArray(int16_t nr)
{
    if (nr < 0)
        throw vb::VbError::subscript();
    while (m_rows.size() > nr + 1)
        m_rows.removeLast();
    while (m_rows.size() < nr + 1)
        m_rows.append(QString());
}

// Uses the same blank end slot as the column list. FillGrid relies on it and leaves the last entry
// of m_rows out.
void frmAnalyse::AddValue_RowArray(int16_t value)
{
    m_rows.last() = QString::number(value);
    m_rows.append(QString());
}

// --- loading and showing ----------------------------------------------------------

void frmAnalyse::load()
{
    // Later calls change nothing, so m_bGesperrt and m_bAlleFormulare have to be set before the
    // first one to take effect here.
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    m_caption = ResText(2098);
    m_optionCaption[0] = ResText(2095);
    m_optionCaption[1] = ResText(2096);
    m_optionCaption[2] = ResText(2097);
    m_optionCaption[3] = ResText(2149);
    m_ergebnisCaption = ResText(2462);
    m_okCaption = ResText(1048);
    m_abbrechenCaption = ResText(1017);
    if (m_bGesperrt) {
        m_grid.setEnabled(false);
        m_bOkVisible = false;
    }
    if (m_bAlleFormulare) {
        m_optionVisible[2] = m_optionVisible[3] = false;
        m_bErgebnisVisible = true;
    }
    emit looksChanged();
}

void frmAnalyse::showModal()
{
    load();
    m_bHidden = false;
    // Without a hook there is nobody to operate the dialog, so it counts as closed at once instead
    // of waiting.
    if (showHook())
        showHook()(*this);
    else
        closeFromTitleBar();
}

void frmAnalyse::hide()
{
    m_bHidden = true;
    emit hideRequested();
}

// Measures in twips. A set function goes first; without a GUI application fonts cannot be
// measured, so each character counts as 5 pixels, and "12.5" gives 4 * 5 * 15 = 300.
int32_t frmAnalyse::textWidth(const QString& s) const
{
    if (m_textWidth)
        return m_textWidth(s);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return int32_t(s.size()) * 5 * kTwipsPerPixel;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return int32_t(std::ceil(QFontMetricsF(font).horizontalAdvance(s))) * kTwipsPerPixel;
}

// --- the mark area and colours ----------------------------------------------------

int frmAnalyse::firstMarkCol() const
{
    for (int16_t c : {m_iColOk, m_iColBok, m_iColNok})
        if (c != -1)
            return c;
    return -1;
}

bool frmAnalyse::inMarkArea(int col) const
{
    if (cavityMode())
        return col >= 7;
    const int m = firstMarkCol();
    if (m >= 0)
        return col >= m;
    // With no mark column known, the area is counted from the right edge: it starts at column 7
    // for both 14 and 15 columns.
    return col >= m_grid.cols() - (m_grid.cols() == 14 ? 7 : 8);
}

// Differs from inMarkArea when no mark column is known: every column may then be toggled, although
// only the right-hand ones are coloured as marks.
bool frmAnalyse::mayToggle(int col) const
{
    if (cavityMode())
        return col >= 7;
    const int m = firstMarkCol();
    return m < 0 || col >= m;
}

// Gives a cell its colour when its row is not the current one. paintCurrent calls it again to
// restore a row that was left, so both places must share this rule.
int32_t frmAnalyse::fillColor(int row, int col) const
{
    if (row % 2 == 1)
        return kWhite;
    return inMarkArea(col) ? kLightYellow : kLightGrey;
}

// --- filling ----------------------------------------------------------------------

void frmAnalyse::FillGrid(int16_t option)
{
    m_grid.setVisible(false);
    m_grid.clear();
    // The fixed counts go to 0 before the grid shrinks and return afterwards, so the fixed part
    // never exceeds the grid in between.
    m_grid.setFixedRows(0);
    m_grid.setFixedCols(0);
    m_grid.setRows(1);
    // At least one column is kept because the first one is made fixed just below.
    const int cols = std::max(1, cavityMode() ? Ubound_ColArray() + 1 : int(Ubound_ColArray()));
    m_grid.setCols(cols);
    m_grid.setFixedCols(1);
    m_grid.setFixedRows(1);
    m_marks.clear();
    // Only in cavity mode with exactly 14 columns does column 7 carry the defect picture. toggle
    // and FlexGridAnalyse_Click test the same condition.
    const bool defectColumn = cavityMode() && cols == 14;

    int32_t w = 0;
    for (int i = 0; i < cols; ++i) {
        const QString header = m_cols.value(i);
        m_grid.setTextMatrix(0, i, header);
        m_grid.setColWidth(i, std::max<int32_t>(textWidth(header + QStringLiteral("XX")), 500));
        m_grid.setColAlignment(i, platform::CellAlignment::CenterCenter);
        if (defectColumn && i == 7) {
            m_grid.setColWidth(7, 1000);
            m_grid.setColAlignment(7, platform::CellAlignment::LeftCenter);
        }
    }

    int32_t h = 0;
    for (qsizetype k = 0; k + 1 < m_rows.size(); ++k) {
        QStringList items = m_rows[k].split(u'^');
        // A closing "^" leaves one empty field, which is not the mark: "a^b^x^" and "a^b^x" both
        // give the fields a and b with the mark x.
        if (items.size() > 1 && items.last().isEmpty())
            items.removeLast();
        const QString mark = items.last();
        items.removeLast();
        bool shown = false;
        // Option 1 takes any mark containing an x, so "nx" rows appear under options 1 and 3. An
        // unknown option shows no row.
        switch (option) {
        case 0: shown = true; break;
        case 1: shown = mark.contains(u'x'); break;
        case 2: shown = mark == u"nm"; break;
        case 3: shown = mark == u"nx"; break;
        default: break;
        }
        if (!shown)
            continue;
        const int r = m_grid.rows();
        m_grid.setRows(r + 1);
        // Runs parallel to the grid: the mark of grid row r is entry r - 1, as the header has
        // none.
        m_marks.push_back(mark);
        // Fields beyond the last column are dropped, and a short row leaves its remaining cells
        // blank.
        const int fields = int(std::min<qsizetype>(items.size(), cols));
        for (int c = 0; c < fields; ++c) {
            m_grid.setTextMatrix(r, c, items[c]);
            // A column only grows here, so it ends as wide as its header or its longest shown text
            // requires.
            const int32_t need = textWidth(items[c]) + 100;
            if (need > m_grid.colWidth(c))
                m_grid.setColWidth(c, need);
        }
        for (int c = 1; c < fields; ++c) {
            m_grid.setCellBackColor(r, c, fillColor(r, c));
            // The red of an x row is kept only as the text colour, so later repainting has to
            // carry it along.
            m_grid.setCellForeColor(r, c, !inMarkArea(c) && mark.contains(u'x') ? kRed : kBlack);
        }
        if (defectColumn) {
            m_grid.setCellPicture(r, 7, kDefectPicture);
            m_grid.setCellPictureAlignment(r, 7, platform::PictureAlignment::RightTop);
        }
        m_grid.setRowHeight(r, kRowHeight);
        h += kRowHeight;
    }
    for (int i = 0; i < cols; ++i)
        w += m_grid.colWidth(i);
    m_grid.setRowHeight(m_grid.rows() - 1, kRowHeight);
    h = std::max<int32_t>(h, 1000);

    // A given screen size wins over the real one. Without a screen, 1400 by 1000 pixels are
    // assumed.
    int32_t screenW = m_screenW, screenH = m_screenH;
    if (screenW <= 0 || screenH <= 0) {
        const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
        screenW = s ? s->availableGeometry().width() * kTwipsPerPixel : 1400 * kTwipsPerPixel;
        screenH = s ? s->availableGeometry().height() * kTwipsPerPixel : 1000 * kTwipsPerPixel;
    }
    if (!cavityMode()) {
        m_window.width = w + 700;
    } else {
        // In cavity mode the window is only ever widened. Columns of 5000 give t = 7220, and a
        // narrower window becomes 7920 wide, or the screen width less 600 if 7920 does not fit.
        const int32_t t = w < 7000 ? 7220 : w + 220;
        if (m_window.width < t && !m_bMaximized)
            m_window.width = screenW >= t + 700 ? t + 700 : screenW - 600;
    }
    if (!m_bMaximized) {
        if (m_window.height >= h || h <= screenH)
            m_window.height = h + 2000;
        else
            m_window.height = screenH - 600;
        m_window.left = (screenW - m_window.width) / 2;
        m_window.top = (screenH - m_window.height) / 2;
    }
    Form_Resize(m_window.width, m_window.height);

    if (m_grid.rows() > 1) {
        // The start cell is coloured by hand, since the painter may be switched off during
        // filling. m_iAktRow and m_iAktCol must match these colours, as paintCurrent undoes
        // exactly the cells they name.
        m_grid.setRow(1);
        m_grid.setCol(1);
        m_iAktRow = 1;
        m_iAktCol = 1;
        for (int c = 1; c < cols; ++c)
            m_grid.setCellBackColor(1, c, kLightBlue);
        m_grid.setCellBackColor(1, 1, kBlue);
        // Near-white on blue remembers that the text was red, plain white that it was black.
        m_grid.setCellForeColor(1, 1, m_grid.cellForeColor(1, 1) == kRed ? kNearWhite : kWhite);
    }
    m_grid.setVisible(true);
    m_bPaint = true;
    if (m_grid.rows() <= 1)
        m_prompter.message(ResText(2207), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Information);
}

// Moving to the first cell during filling would otherwise run the painter with the row and column
// of the previous content.
void frmAnalyse::fillWithPointer(int16_t option)
{
    m_bPaint = false;
    FillGrid(option);
    m_bPaint = true;
}

// With unsaved marks, changing the option asks first. Yes hands the rows back and closes with
// result 1, so that the new option can be taken from m_iOptionIndex; No refills the grid and loses
// the marks.
void frmAnalyse::OptionButton_Click(int16_t Index)
{
    load();
    m_checkedOption = Index;
    emit looksChanged();
    if (Index == m_iOptionIndex || !m_bGeaendert) {
        fillWithPointer(Index);
    } else if (m_prompter.message(ResText(2208), ResText(2205), platform::Prompter::Buttons::YesNo,
                                  platform::Prompter::Icon::Question) == platform::Prompter::Yes) {
        result = 1;
        m_iOptionIndex = Index;
        TransmitRows();
        m_bOk = true;
        hide();
    } else {
        fillWithPointer(Index);
        // The refill has just replaced the changed marks, so nothing is left to save.
        m_bGeaendert = false;
    }
    m_iOptionIndex = Index;
}

// --- the current cell -------------------------------------------------------------

void frmAnalyse::paintCurrent()
{
    const int r = m_grid.row(), c = m_grid.col();
    const int cols = m_grid.cols();
    if (r == 0)
        return;
    m_bRepainting = true;
    // Translates a highlighted text colour back: near-white becomes red again and white becomes
    // black. Together with currentFore it lets a red cell go red, near-white, red without a
    // separate record.
    auto plainFore = [&](int row, int col) {
        const int32_t fore = m_grid.cellForeColor(row, col);
        return fore == kRed || fore == kNearWhite ? kRed : kBlack;
    };
    auto currentFore = [&](int row, int col) { return m_grid.cellForeColor(row, col) == kRed ? kNearWhite : kWhite; };
    if (r == m_iAktRow) {
        if (c > 0 && c != m_iAktCol) {
            if (m_iAktCol > 0 && m_iAktCol < cols) {
                m_grid.setCellBackColor(r, m_iAktCol, kLightBlue);
                m_grid.setCellForeColor(r, m_iAktCol, m_grid.cellForeColor(r, m_iAktCol) == kNearWhite ? kRed : kBlack);
            }
            m_grid.setCellBackColor(r, c, kBlue);
            m_grid.setCellForeColor(r, c, currentFore(r, c));
            m_iAktCol = int16_t(c);
        }
    } else {
        m_grid.setVisible(false);
        const int old = m_iAktRow;
        m_iAktRow = int16_t(r);
        m_iAktCol = int16_t(c);
        for (int k = 1; k < cols; ++k)
            m_grid.setCellBackColor(r, k, kLightBlue);
        // The old row may no longer exist, for instance after a refill with fewer rows.
        if (old > 0 && old < m_grid.rows())
            for (int k = 1; k < cols; ++k) {
                m_grid.setCellBackColor(old, k, fillColor(old, k));
                m_grid.setCellForeColor(old, k, plainFore(old, k));
            }
        if (c > 0) {
            m_grid.setCellBackColor(r, c, kBlue);
            m_grid.setCellForeColor(r, c, currentFore(r, c));
        }
        m_grid.setVisible(true);
    }
    m_bRepainting = false;
}

// --- marks ------------------------------------------------------------------------

void frmAnalyse::toggle(bool byEnter)
{
    const int r = m_grid.row(), c = m_grid.col();
    if (cavityMode() && m_grid.cols() == 14 && c == 7) {
        if (!byEnter && m_grid.mousePointer() == kCustomPointer)
            emit FUKata();
        return;
    }
    if (r < 1 || r >= m_grid.rows() || c < 1 || !mayToggle(c))
        return;
    if (byEnter)
        m_grid.setCellForeColor(r, c, kWhite);
    const QString text = m_grid.textMatrix(r, c);
    if (text == u"x" || text == u"X") {
        m_grid.setTextMatrix(r, c, QString());
    } else {
        // Outside cavity mode ok, bok and nok exclude each other, so all three are emptied before
        // the new mark is set: an x in ok disappears when nok is toggled. In cavity mode each cell
        // stands alone.
        if (!cavityMode())
            for (int16_t k : {m_iColOk, m_iColBok, m_iColNok})
                if (k >= 0 && k < m_grid.cols())
                    m_grid.setTextMatrix(r, k, QString());
        m_grid.setTextMatrix(r, c, QStringLiteral("x"));
    }
    m_bGeaendert = true;
}

void frmAnalyse::FlexGridAnalyse_DblClick() { toggle(false); }

void frmAnalyse::FlexGridAnalyse_Click()
{
    if (cavityMode() && m_grid.cols() == 14 && m_grid.col() == 7 && m_grid.mousePointer() == kCustomPointer)
        emit FUKata();
}

void frmAnalyse::FlexGridAnalyse_KeyDown(int16_t keyCode)
{
    if (keyCode == 13) {
        toggle(true);
    } else if (keyCode == 27) {
        if (m_prompter.message(ResText(2206), QStringLiteral("Merkmals-Analyse"), platform::Prompter::Buttons::YesNo,
                               platform::Prompter::Icon::Question) == platform::Prompter::Yes)
            hide();
    }
}

void frmAnalyse::SetFeld(const QString& sStr)
{
    if (m_grid.row() < m_grid.rows() && m_grid.col() < m_grid.cols())
        m_grid.setText(sStr);
}

// Keeps the corner where a selection starts; FlexGridAnalyse_MouseUp adds the opposite one, and
// markSelection works on the pair.
void frmAnalyse::FlexGridAnalyse_MouseDown(int16_t button)
{
    m_iDownRow = int16_t(m_grid.row());
    m_iDownCol = int16_t(m_grid.col());
    if (button == 2)
        emit contextMenuRequested();
}

void frmAnalyse::FlexGridAnalyse_MouseUp()
{
    m_iUpRowSel = int16_t(m_grid.rowSel());
    m_iUpColSel = int16_t(m_grid.colSel());
}

// The picture is looked up only when the column changes. The pointer set here is also what toggle
// and FlexGridAnalyse_Click test to tell whether the mouse is on the picture.
void frmAnalyse::FlexGridAnalyse_MouseMove(int row, int col)
{
    if (col == m_iMouseCol)
        return;
    const bool picture = row >= 0 && row < m_grid.rows() && col >= 0 && col < m_grid.cols() && m_grid.cellPicture(row, col) == kDefectPicture;
    m_grid.setMousePointer(picture ? kCustomPointer : int16_t(0));
    m_iMouseCol = int16_t(col);
}

// Columns up to 6 hold data and are never marked by the menu. Every row shown gets the mark,
// whatever the selection.
void frmAnalyse::markColumn(const QString& mark)
{
    if (!(m_iAktCol > 6 && m_iAktCol < m_grid.cols() && m_iAktRow > 0))
        return;
    for (int r = 1; r < m_grid.rows(); ++r)
        m_grid.setTextMatrix(r, m_iAktCol, mark);
}

// Marks the current column in all rows whose column 1 text equals that of the current row,
// wherever they stand in the grid.
void frmAnalyse::markCavities(const QString& mark)
{
    if (!(m_iAktCol > 6 && m_iAktCol < m_grid.cols() && m_iAktRow > 0 && m_iAktRow < m_grid.rows()))
        return;
    const QString characteristic = m_grid.textMatrix(m_iAktRow, 1);
    for (int r = 1; r < m_grid.rows(); ++r)
        if (m_grid.textMatrix(r, 1) == characteristic)
            m_grid.setTextMatrix(r, m_iAktCol, mark);
}

// Covers the rectangle from mouse down to mouse up. Both loops run forwards, so a drag upwards or
// to the left marks nothing.
void frmAnalyse::markSelection(const QString& mark)
{
    if (!(m_iUpColSel < m_grid.cols() && m_iDownCol > 6 && m_iDownRow > 0))
        return;
    for (int r = m_iDownRow; r <= m_iUpRowSel && r < m_grid.rows(); ++r)
        for (int c = m_iDownCol; c <= m_iUpColSel; ++c)
            m_grid.setTextMatrix(r, c, mark);
}

// --- the result comparison --------------------------------------------------------

void frmAnalyse::btnErgebnis_Click()
{
    int nominal = -1, upper = -1, lower = -1, approved = -1, rejected = -1;
    const QString tNominal = ResText(2436), tUpper = ResText(1614), tLower = ResText(1615), tApproved = ResText(1636), tRejected = ResText(1637);
    for (int c = 0; c < m_grid.cols(); ++c) {
        const QString h = m_grid.textMatrix(0, c);
        if (h == tNominal)
            nominal = c;
        if (h == tUpper)
            upper = c;
        if (h == tLower)
            lower = c;
        if (h == tApproved)
            approved = c;
        if (h == tRejected)
            rejected = c;
    }
    // Column 0 is the fixed one and counts as not found, just like -1.
    if (nominal <= 0 || upper <= 0 || lower <= 0 || approved <= 0)
        return;
    for (int r = 1; r < m_grid.rows(); ++r) {
        const double n = vb::Val(m_grid.textMatrix(r, nominal));
        const double u = vb::Val(m_grid.textMatrix(r, upper));
        const double l = vb::Val(m_grid.textMatrix(r, lower));
        // An empty or unreadable value counts as 0; a cavity value's rating
        // marks stand behind its number and are not read. A value written
        // with a decimal comma is read as the number it is, and one on a limit
        // passes despite binary fractions, as in the part report's evaluation.
        bool fails = false;
        // The limits are deviations added to the nominal value: 10 with 0.2 and -0.1 accepts 9.9
        // to 10.2. One value outside is enough, so "9.95;10.3" fails the whole row.
        for (const QString& v : m_grid.textMatrix(r, 1).split(u';')) {
            const double x = common::MessModule::ZahlWert(common::MessModule::KommaZuPunkt(v));
            if (x < n + l - 1e-8 || x > n + u + 1e-8)
                fails = true;
        }
        // Both outcomes write approval and rejection together, so marks from an earlier run or set
        // by hand cannot contradict the new result.
        if (fails) {
            m_grid.setTextMatrix(r, approved, QString());
            if (rejected >= 0)
                m_grid.setTextMatrix(r, rejected, QStringLiteral("x"));
        } else {
            if (rejected >= 0)
                m_grid.setTextMatrix(r, rejected, QString());
            m_grid.setTextMatrix(r, approved, QStringLiteral("x"));
        }
    }
}

// --- handing back and closing -----------------------------------------------------

void frmAnalyse::TransmitRows()
{
    const int cols = m_grid.cols();
    // A mark column that is not set gives an empty field instead of being left out, so the
    // receiver finds the later fields at the same positions.
    auto cell = [&](int r, int c) { return c >= 0 && c < cols ? m_grid.textMatrix(r, c) : QString(); };
    for (int r = 1; r < m_grid.rows(); ++r) {
        QString text;
        auto add = [&](const QString& s) { text += s + u'^'; };
        add(cell(r, 0));
        if (!cavityMode()) {
            add(cell(r, m_iColOk));
            add(cell(r, m_iColBok));
            add(cell(r, m_iColNok));
        } else {
            // Cavity mode sends seven mark fields for fewer than 15 columns and eight otherwise.
            // Columns the grid lacks are sent empty.
            const int last = cols < 15 ? 13 : 14;
            for (int c = 7; c <= last; ++c)
                add(cell(r, c));
        }
        add(cell(r, 2));
        text = vb::Trim(text);
        int16_t i = int16_t(r);
        emit datatransport(i, text);
    }
}

void frmAnalyse::ButtonOk_Click()
{
    // The rows go out while the dialog is still open, and only then do m_bOk and the hiding report
    // it as finished.
    TransmitRows();
    m_bOk = true;
    m_iOptionIndex = 0;
    hide();
}

void frmAnalyse::ButtonAbbrechen_Click()
{
    // The question comes only when marks were changed. Any answer but Yes keeps the dialog open
    // with its marks, and m_bOk is not set on this path.
    if (m_bGeaendert && m_prompter.message(ResText(2204), ResText(2205), platform::Prompter::Buttons::YesNo,
                                           platform::Prompter::Icon::Question) != platform::Prompter::Yes)
        return;
    m_iOptionIndex = 0;
    hide();
}

// Only the flag is set, without the hide request that hide sends.
void frmAnalyse::closeFromTitleBar() { m_bHidden = true; }

void frmAnalyse::Form_Resize(int32_t width, int32_t height)
{
    if (width == 2400 || height == 360)
        return;
    // The minimum keeps the grid at 2750 by 1350 or more, since 550 and 1550 are taken off below.
    const int32_t w = std::max<int32_t>(width, 3300);
    const int32_t h = std::max<int32_t>(height, 2900);
    m_window.width = w;
    m_window.height = h;
    m_gridRect.width = w - 550;
    m_gridRect.height = h - 1550;
    // The buttons hang on the lower right corner and are placed from right to left, each from the
    // one before, so this order matters. A width of 10000 puts the cancel button at 8275.
    m_abbrechenRect.left = w - 1725;
    m_abbrechenRect.top = h - 900;
    m_okRect.left = m_abbrechenRect.left - m_abbrechenRect.width - 50;
    m_okRect.top = m_abbrechenRect.top;
    if (m_bAlleFormulare) {
        m_ergebnisRect.left = m_okRect.left - m_okRect.width - 600;
        m_ergebnisRect.top = m_okRect.top;
    }
    emit geometryChanged();
}

}  // namespace zarp::values
