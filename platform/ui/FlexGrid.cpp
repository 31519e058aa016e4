#include "platform/ui/FlexGrid.h"

#include "platform/text/CompactText.h"
#include "platform/vb/VbError.h"

#include <QStringView>

#include <algorithm>
#include <numeric>

namespace zarp::platform {

struct FlexGrid::CellFormat {
    int32_t backColor = kNoColor;
    int32_t foreColor = kNoColor;
    int16_t picture = 0;
    PictureAlignment alignment = PictureAlignment::LeftCenter;
    bool bold = false;
    QString fontName;
};

// Most rows carry text only; formats are made for a row when one of its
// cells first gets one, so that a 20,000-row grid stays a matrix of strings.
// Colours given to a run of a row's cells at once (the alternating rows of
// a long grid) are kept as one band rather than one format per cell; a
// colour set on a single cell spreads the band into the cells first.
struct FlexGrid::RowBand {
    int from = 0;
    int to = -1;  ///< below from: no band
    int32_t foreColor = kNoColor;
    int32_t backColor = kNoColor;

    bool covers(int col) const { return col >= from && col <= to; }
    bool active() const { return to >= from; }
    bool operator==(const RowBand&) const = default;
};

// What few rows have: own texts other than a row number, cell formats, a
// height of their own, counts or a separator too large for the row record.
struct FlexGrid::RowExtra {
    std::vector<QString> own;  ///< all own cells, when present
    std::vector<CellFormat> formats;  ///< one per column, when present
    int32_t height = -1;  ///< -1: default
    int32_t ownCount = 0;  ///< when the row record holds kInExtra
    int32_t sharedCount = 0;  ///< when the row record holds kInExtra
    char16_t separator = 0;  ///< when the row record holds kSeparatorInExtra

    bool unused(bool countsHere) const { return own.empty() && formats.empty() && height < 0 && countsHere; }
};

namespace {

constexpr int32_t kNoNumber = -1;
// Row records keep counts, the label number and the separator in 16 and 8
// bits (24 bytes a row instead of 32); larger ones are rare and go to the
// extra record or, for a label, into the own texts.
constexpr uint16_t kInExtra = 0xFFFF;
constexpr uint8_t kSeparatorInExtra = 0xFF;
constexpr int32_t kMostNumber = 0xFFFE;  ///< kept as number + 1
// A grid colours its rows in a few runs (alternating rows, marked rows);
// past this many different ones the cells take their colours themselves.
constexpr size_t kMaxBands = 255;

// The number whose QString::number is text, or kNoNumber (also beyond
// kMostNumber): a row label kept as a number reads back as the same text.
int32_t labelNumber(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 9 || (n > 1 && text[0] == u'0'))
        return kNoNumber;
    int32_t v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return kNoNumber;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v <= kMostNumber ? v : kNoNumber;
}

}  // namespace

// A row keeps the text it was filled from as one compact string (shared
// with a report that holds the same line) and reads its cells as the parts
// of that string; a grid of 20,000 report lines would otherwise hold a
// second copy of the report, cut into a string per cell. The cells before
// the parts (the row label) are own cells: a label that is a number is kept
// as that number, other own cells are empty until one is set. Every cell
// is own once one of the parts is set. A grid holds one row record per
// row, so what most rows lack lives in the extra record.
struct FlexGrid::RowData {
    platform::CompactText shared;  ///< the cells after the own ones: its parts between separators
    std::unique_ptr<RowExtra> extra;
    uint16_t m_own = 0;     ///< own cells 0..ownCount()-1, or kInExtra
    uint16_t m_shared = 0;  ///< parts taken from shared (later ones are dropped), or kInExtra
    uint16_t m_number = 0;  ///< cell 0 as a number + 1, 0: none; unless extra->own holds the own cells
    uint8_t band = 0;       ///< index into the grid's bands; 0: none
    uint8_t m_separator = '\t';  ///< or kSeparatorInExtra

    RowData() = default;
    explicit RowData(int cols) { setOwnCount(cols); }
    RowData(RowData&&) noexcept = default;
    RowData& operator=(RowData&&) noexcept = default;

    int ownCount() const { return m_own == kInExtra ? extra->ownCount : m_own; }
    int sharedCount() const { return m_shared == kInExtra ? extra->sharedCount : m_shared; }
    int32_t number() const { return m_number == 0 ? kNoNumber : int32_t(m_number) - 1; }
    char16_t separator() const { return m_separator == kSeparatorInExtra ? extra->separator : char16_t(m_separator); }
    void setOwnCount(int n) { setCount(m_own, &RowExtra::ownCount, n); }
    void setSharedCount(int n) { setCount(m_shared, &RowExtra::sharedCount, n); }
    /// Keeps the count n in place, or in the extra record when it does not fit.
    void setCount(uint16_t& here, int32_t RowExtra::*inExtra, int n)
    {
        if (n < kInExtra) {
            here = uint16_t(n);
            dropUnusedExtra();
        } else {
            extraFor().*inExtra = n;
            here = kInExtra;
        }
    }
    /// n is kNoNumber or a labelNumber.
    void setNumber(int32_t n) { m_number = n == kNoNumber ? 0 : uint16_t(n + 1); }
    void setSeparator(char16_t c)
    {
        if (c < kSeparatorInExtra) {
            m_separator = uint8_t(c);
            dropUnusedExtra();
        } else {
            extraFor().separator = c;
            m_separator = kSeparatorInExtra;
        }
    }

    bool ownTexts() const { return extra && !extra->own.empty(); }
    RowExtra& extraFor()
    {
        if (!extra)
            extra = std::make_unique<RowExtra>();
        return *extra;
    }
    void dropUnusedExtra()
    {
        if (extra && extra->unused(m_own != kInExtra && m_shared != kInExtra && m_separator != kSeparatorInExtra))
            extra.reset();
    }
    QString ownCell(int col) const
    {
        if (ownTexts())
            return extra->own[size_t(col)];
        return col == 0 && number() != kNoNumber ? QString::number(number()) : QString();
    }
    QString cell(int col) const
    {
        const int own = ownCount();
        if (col < own)
            return ownCell(col);
        return part(col - own);
    }
    /// Part n of shared (empty beyond the parts taken).
    QString part(int n) const
    {
        if (n >= sharedCount())
            return {};
        return shared.section(separator(), n);
    }
    /// Sets own cell col, keeping a number label as a number.
    void setOwn(int col, const QString& text)
    {
        if (!ownTexts()) {
            if (col == 0 && (text.isNull() || labelNumber(text) != kNoNumber)) {
                setNumber(text.isNull() ? kNoNumber : labelNumber(text));
                return;
            }
            if (col != 0 && text.isNull())
                return;
            std::vector<QString> cells(static_cast<size_t>(ownCount()));
            for (int c = 0; c < ownCount(); ++c)
                cells[size_t(c)] = ownCell(c);
            extraFor().own = std::move(cells);
            setNumber(kNoNumber);
        }
        extra->own[size_t(col)] = text;
    }
    /// Turns the parts into own cells, so that one can be set.
    void ownAll(int cols)
    {
        if (ownCount() == cols && shared.isNull())
            return;
        std::vector<QString> cells(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            cells[size_t(c)] = cell(c);
        shared = platform::CompactText();
        setSharedCount(0);
        setOwnCount(cols);
        setNumber(kNoNumber);
        if (cols == 0) {
            if (extra)
                extra->own.clear();
            dropUnusedExtra();
            return;
        }
        extraFor().own = std::move(cells);
    }
    void setCols(int cols)
    {
        if (ownCount() >= cols) {
            setOwnCount(cols);
            if (ownTexts())
                extra->own.resize(size_t(cols));
            if (cols == 0)
                setNumber(kNoNumber);
            shared = platform::CompactText();
            setSharedCount(0);
        } else {
            setSharedCount(std::min(sharedCount(), cols - ownCount()));
        }
        if (extra && !extra->formats.empty())
            extra->formats.resize(size_t(cols));
        dropUnusedExtra();
    }
};

namespace {

vb::VbError invalidRow() { return vb::VbError(30009, QStringLiteral("Invalid Row value")); }
vb::VbError invalidCol() { return vb::VbError(30010, QStringLiteral("Invalid Col value")); }
vb::VbError badSubscript() { return vb::VbError(381, QStringLiteral("Subscript out of range")); }

}  // namespace

FlexGrid::FlexGrid(int rows, int cols)
    : m_cols(std::max(cols, 0)), m_colWidths(size_t(std::max(cols, 0)), -1), m_colAlignments(size_t(std::max(cols, 0)), CellAlignment::General)
{
    m_bands.resize(1);
    for (int i = 0; i < rows; ++i)
        m_rows.emplace_back(m_cols);
    clampCurrent();
}

FlexGrid::~FlexGrid()
{
    const auto observers = m_observers;
    for (FlexGridObserver* o : observers)
        o->gridDestroyed();
    releaseTexts(0);
}

void FlexGrid::releaseTexts(size_t from)
{
    // The rows of a report were made one after the other and mostly share
    // their memory: their texts go together.
    platform::CompactText::Release release;
    for (auto it = m_rows.begin() + qsizetype(from); it != m_rows.end(); ++it)
        release(it->shared);
}

int FlexGrid::rows() const { return int(m_rows.size()); }

void FlexGrid::addObserver(FlexGridObserver* o)
{
    if (o && std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
        m_observers.push_back(o);
}

void FlexGrid::removeObserver(FlexGridObserver* o) { std::erase(m_observers, o); }

// --- shape ---------------------------------------------------------------------

void FlexGrid::setRows(int n)
{
    if (n < 0)
        throw vb::VbError::invalidCall();
    const int old = rows();
    if (n == old)
        return;
    if (n > old) {
        for (FlexGridObserver* o : m_observers)
            o->rowsAboutToBeInserted(old, n - old);
        for (int i = old; i < n; ++i)
            m_rows.emplace_back(m_cols);
        clampCurrent();
        for (FlexGridObserver* o : m_observers)
            o->rowsInserted(old, n - old);
    } else {
        for (FlexGridObserver* o : m_observers)
            o->rowsAboutToBeRemoved(n, old - n);
        releaseTexts(size_t(n));
        m_rows.resize(size_t(n));
        // The current cell follows silently: callers that shrink a grid
        // decide themselves where the cursor goes next.
        clampCurrent();
        for (FlexGridObserver* o : m_observers)
            o->rowsRemoved(n, old - n);
    }
}

void FlexGrid::setCols(int n)
{
    if (n < 0)
        throw vb::VbError::invalidCall();
    if (n == m_cols)
        return;
    m_cols = n;
    for (RowData& r : m_rows)
        r.setCols(n);
    for (RowBand& b : m_bands)
        b.to = std::min(b.to, n - 1);  // columns added later start plain
    m_colWidths.resize(size_t(n), -1);
    m_colAlignments.resize(size_t(n), CellAlignment::General);
    clampCurrent();
    for (FlexGridObserver* o : m_observers)
        o->gridReset();
}

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > rows())
        throw invalidRow();
    m_fixedRows = n;
    clampCurrent();
    notifyLook();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > m_cols)
        throw invalidCol();
    m_fixedCols = n;
    clampCurrent();
    notifyLook();
}

// --- texts ---------------------------------------------------------------------

namespace {

// The row count passed in, not read through rows(): every cell access of a
// long grid passes this check, and the exported call is not inlined.
inline bool inGrid(size_t rows, int cols, int row, int col) { return row >= 0 && size_t(row) < rows && col >= 0 && col < cols; }

}  // namespace

void FlexGrid::checkCell(int row, int col) const
{
    if (!inGrid(m_rows.size(), m_cols, row, col))
        throw badSubscript();
}

QString FlexGrid::textMatrix(int row, int col) const
{
    checkCell(row, col);
    return m_rows[size_t(row)].cell(col);
}

bool FlexGrid::textIs(int row, int col, QLatin1StringView text) const
{
    checkCell(row, col);
    const RowData& r = m_rows[size_t(row)];
    if (col == 0 && r.ownCount() > 0 && !r.ownTexts() && r.number() != kNoNumber) {
        // The label's text is the number's digits, no leading zero: a text
        // of anything else (a page mark) is told apart by its first character.
        const qsizetype n = text.size();
        if (n == 0 || n > 9 || (n > 1 && text[0] == '0'))
            return false;
        int32_t v = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        return v == r.number();
    }
    return r.cell(col) == text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    RowData& r = m_rows[size_t(row)];
    if (r.cell(col) == text)
        return;
    if (col >= r.ownCount())
        r.ownAll(m_cols);
    r.setOwn(col, text);
    notifyCells(row, col, row, col);
}

FlexGrid::RowData FlexGrid::makeRow(const QStringList& lead, const QString& shared, QChar separator) const
{
    static_assert(sizeof(RowData) == 24, "a row record is kept for every row");
    RowData r;
    const int leading = std::min(int(lead.size()), m_cols);
    r.setOwnCount(leading);
    for (int c = 0; c < leading; ++c)
        r.setOwn(c, lead[c]);
    setSharedPart(r, leading, shared, separator);
    return r;
}

void FlexGrid::setSharedPart(RowData& r, int leading, const QString& shared, QChar separator) const
{
    if (leading < m_cols && !shared.isEmpty())
        setSharedPart(r, leading, platform::CompactText(shared), separator);
}

void FlexGrid::setSharedPart(RowData& r, int leading, platform::CompactText shared, QChar separator) const
{
    if (leading < m_cols && !shared.isEmpty()) {
        r.shared = std::move(shared);
        r.setSeparator(separator.unicode());
        r.setSharedCount(m_cols - leading);
    }
}

void FlexGrid::addItem(const QString& item, int index)
{
    addItems({item}, index);
}

void FlexGrid::addItems(const std::vector<QString>& items, int index)
{
    std::vector<RowData> made;
    made.reserve(items.size());
    for (const QString& item : items)
        made.push_back(makeRow({}, item, u'\t'));
    insertRows(std::move(made), index);
}

void FlexGrid::addSharedItem(const QStringList& lead, const QString& shared, QChar separator, int index)
{
    std::vector<RowData> made;
    made.push_back(makeRow(lead, shared, separator));
    insertRows(std::move(made), index);
}

void FlexGrid::fillSharedRow(RowData& r, SharedItem& item) const
{
    // The label is kept as a number; one too large for that as its text.
    const int leading = std::min(1 + std::max(item.blanks, 0), m_cols);
    if (leading > 0 && item.number >= 0 && item.number <= kMostNumber) {
        const int parts = m_cols - leading;
        if (leading < kInExtra && parts < kInExtra && item.separator.unicode() < kSeparatorInExtra) {
            // All of it fits the row record (every row of a report): set
            // as the setters set it, which look for an extra record first.
            r.m_own = uint16_t(leading);
            r.setNumber(item.number);
            if (parts > 0 && !item.shared.isEmpty()) {
                r.shared = std::move(item.shared);
                r.m_separator = uint8_t(item.separator.unicode());
                r.m_shared = uint16_t(parts);
            }
            return;
        }
        r.setOwnCount(leading);
        r.setNumber(item.number);
        setSharedPart(r, leading, std::move(item.shared), item.separator);
        return;
    }
    QStringList lead{QString::number(item.number)};
    for (int b = 0; b < item.blanks; ++b)
        lead << QString();
    r = makeRow(lead, item.shared.toString(), item.separator);
}

void FlexGrid::addSharedItems(int count, const SharedItemMaker& make, int index)
{
    if (index < 0)
        index = rows();
    if (index > rows())
        throw badSubscript();
    if (count <= 0)
        return;
    // Rows before many others are made aside and inserted in one step.
    constexpr size_t kFewAfter = 16;
    if (m_rows.size() - size_t(index) > kFewAfter) {
        std::vector<RowData> made;
        made.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            SharedItem item = make(i);
            fillSharedRow(made.emplace_back(), item);
        }
        insertRows(std::move(made), index);
        return;
    }
    // Rows added at the end, or before a few (the entry row), are made in
    // their place, the few taken out meanwhile: a report's lines arrive so,
    // thousands at a time. A row that cannot be made takes the ones made
    // before it away again.
    for (FlexGridObserver* o : m_observers)
        o->rowsAboutToBeInserted(index, count);
    std::vector<RowData> few(std::make_move_iterator(m_rows.begin() + index), std::make_move_iterator(m_rows.end()));
    m_rows.resize(size_t(index));
    const auto endInsertion = [&] {
        for (RowData& r : few)
            m_rows.push_back(std::move(r));
        clampCurrent();
        for (FlexGridObserver* o : m_observers)
            o->rowsInserted(index, count);
    };
    try {
        for (int i = 0; i < count; ++i) {
            SharedItem item = make(i);
            fillSharedRow(m_rows.emplace_back(), item);
        }
    } catch (...) {
        // The insertion was announced: it is completed with empty rows and
        // taken back at once, so that observers (a view's model) see every
        // change they were told of end, and the grid is as it was.
        m_rows.resize(size_t(index));
        for (int i = 0; i < count; ++i)
            m_rows.emplace_back(m_cols);
        endInsertion();
        eraseRows(index, count);
        throw;
    }
    endInsertion();
}

void FlexGrid::insertRows(std::vector<RowData>&& made, int index)
{
    if (index < 0)
        index = rows();
    if (index > rows())
        throw badSubscript();
    if (made.empty())
        return;
    const int count = int(made.size());
    for (FlexGridObserver* o : m_observers)
        o->rowsAboutToBeInserted(index, count);
    m_rows.insert(m_rows.begin() + index, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    clampCurrent();
    for (FlexGridObserver* o : m_observers)
        o->rowsInserted(index, count);
}

void FlexGrid::removeItem(int index)
{
    if (index < 0 || index >= rows())
        throw badSubscript();
    // The fixed rows stay: a grid never loses its header this way.
    if (index < m_fixedRows)
        throw vb::VbError(30015, QStringLiteral("Cannot remove fixed row"));
    eraseRows(index, 1);
}

void FlexGrid::eraseRows(int index, int count)
{
    for (FlexGridObserver* o : m_observers)
        o->rowsAboutToBeRemoved(index, count);
    m_rows.erase(m_rows.begin() + index, m_rows.begin() + index + count);
    clampCurrent();
    for (FlexGridObserver* o : m_observers)
        o->rowsRemoved(index, count);
}

void FlexGrid::clear()
{
    releaseTexts(0);
    for (RowData& r : m_rows) {
        if (r.extra) {
            // The row keeps its height: only texts and formats go.
            r.extra->own.clear();
            r.extra->formats.clear();
            r.dropUnusedExtra();
        }
        r.setNumber(kNoNumber);
        r.setSharedCount(0);
        r.band = 0;
    }
    m_bands.resize(1);
    for (FlexGridObserver* o : m_observers)
        o->gridReset();
}

// --- current cell --------------------------------------------------------------

void FlexGrid::clampCurrent()
{
    auto clamp = [](int v, int lo, int hi) { return hi < lo ? std::max(hi, 0) : std::clamp(v, lo, hi); };
    m_row = clamp(m_row, m_fixedRows, rows() - 1);
    m_col = clamp(m_col, m_fixedCols, m_cols - 1);
    m_rowSel = clamp(m_rowSel, 0, rows() - 1);
    m_colSel = clamp(m_colSel, 0, m_cols - 1);
    m_topRow = clamp(m_topRow, m_fixedRows, rows() - 1);
}

void FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel)
{
    const bool cellMoved = row != m_row || col != m_col;
    const bool selMoved = cellMoved || rowSel != m_rowSel || colSel != m_colSel;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    // Observers may move the cell again from inside their handlers; each
    // move reports itself, so a copy of the list is walked.
    const auto observers = m_observers;
    if (cellMoved)
        for (FlexGridObserver* o : observers)
            o->rowColChanged();
    if (selMoved)
        for (FlexGridObserver* o : observers)
            o->selChanged();
}

void FlexGrid::setRow(int r)
{
    if (r < 0 || r >= rows())
        throw invalidRow();
    moveCurrent(r, m_col, r, m_col);
}

void FlexGrid::setCol(int c)
{
    if (c < 0 || c >= m_cols)
        throw invalidCol();
    moveCurrent(m_row, c, m_row, c);
}

void FlexGrid::setRowSel(int r)
{
    if (r < 0 || r >= rows())
        throw invalidRow();
    moveCurrent(m_row, m_col, r, m_colSel);
}

void FlexGrid::setColSel(int c)
{
    if (c < 0 || c >= m_cols)
        throw invalidCol();
    moveCurrent(m_row, m_col, m_rowSel, c);
}

void FlexGrid::select(int row, int col, int rowSel, int colSel)
{
    if (row < 0 || row >= rows() || rowSel < 0 || rowSel >= rows())
        throw invalidRow();
    if (col < 0 || col >= m_cols || colSel < 0 || colSel >= m_cols)
        throw invalidCol();
    moveCurrent(row, col, rowSel, colSel);
}

void FlexGrid::setTopRow(int r)
{
    if (r < 0 || r >= rows())
        throw invalidRow();
    r = std::max(r, m_fixedRows);
    if (r == m_topRow)
        return;
    m_topRow = r;
    const auto observers = m_observers;
    for (FlexGridObserver* o : observers)
        o->scrolled();
}

// --- measures --------------------------------------------------------------------

int32_t FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        throw invalidCol();
    const int32_t w = m_colWidths[size_t(col)];
    return w < 0 ? kDefaultColWidth : w;
}

void FlexGrid::setColWidth(int col, int32_t twips)
{
    if (col < 0 || col >= m_cols)
        throw invalidCol();
    setLook(m_colWidths[size_t(col)], std::max<int32_t>(twips, -1));
}

CellAlignment FlexGrid::colAlignment(int col) const
{
    if (col < 0 || col >= m_cols)
        throw invalidCol();
    return m_colAlignments[size_t(col)];
}

void FlexGrid::setColAlignment(int col, CellAlignment a)
{
    if (col < 0 || col >= m_cols)
        throw invalidCol();
    setLook(m_colAlignments[size_t(col)], a);
}

int32_t FlexGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        throw invalidRow();
    const RowData& r = m_rows[size_t(row)];
    const int32_t h = r.extra ? r.extra->height : -1;
    return std::max(h < 0 ? kDefaultRowHeight : h, m_rowHeightMin);
}

void FlexGrid::setRowHeight(int row, int32_t twips)
{
    if (row < 0 || row >= rows())
        throw invalidRow();
    RowData& r = m_rows[size_t(row)];
    const int32_t h = std::max<int32_t>(twips, -1);
    if ((r.extra ? r.extra->height : -1) == h)
        return;
    r.extraFor().height = h;
    r.dropUnusedExtra();
    notifyLook();
}

void FlexGrid::setRowHeightMin(int32_t twips) { setLook(m_rowHeightMin, std::max<int32_t>(twips, 0)); }

int32_t FlexGrid::cellLeft() const
{
    int32_t x = 0;
    for (int c = 0; c < m_col; ++c)
        x += colWidth(c);
    return x;
}

int32_t FlexGrid::cellTop() const
{
    int32_t y = 0;
    if (m_row < m_fixedRows) {
        for (int r = 0; r < m_row; ++r)
            y += rowHeight(r);
        return y;
    }
    for (int r = 0; r < m_fixedRows; ++r)
        y += rowHeight(r);
    // Rows above the first visible one are scrolled away.
    for (int r = m_topRow; r < m_row; ++r)
        y += rowHeight(r);
    for (int r = m_row; r < m_topRow; ++r)
        y -= rowHeight(r);
    return y;
}

// --- cell formats ----------------------------------------------------------------

const FlexGrid::CellFormat* FlexGrid::format(int row, int col) const
{
    checkCell(row, col);
    const RowData& r = m_rows[size_t(row)];
    return r.extra && !r.extra->formats.empty() ? &r.extra->formats[size_t(col)] : nullptr;
}

FlexGrid::CellFormat& FlexGrid::formatFor(int row, int col)
{
    checkCell(row, col);
    RowData& r = m_rows[size_t(row)];
    return formatsFor(r)[size_t(col)];
}

std::vector<FlexGrid::CellFormat>& FlexGrid::formatsFor(RowData& r)
{
    RowExtra& extra = r.extraFor();
    if (extra.formats.empty())
        extra.formats.resize(size_t(m_cols));
    return extra.formats;
}

const FlexGrid::RowBand& FlexGrid::bandOf(const RowData& r) const { return m_bands[r.band]; }

bool FlexGrid::setBand(RowData& r, const RowBand& band)
{
    if (!band.active()) {
        r.band = 0;
        return true;
    }
    const auto it = std::find(m_bands.begin() + 1, m_bands.end(), band);
    if (it != m_bands.end()) {
        r.band = uint8_t(it - m_bands.begin());
        return true;
    }
    if (m_bands.size() > kMaxBands)
        return false;
    r.band = uint8_t(m_bands.size());
    m_bands.push_back(band);
    return true;
}

int16_t FlexGrid::cellPicture(int row, int col) const
{
    const CellFormat* f = format(row, col);
    return f ? f->picture : 0;
}

void FlexGrid::setCellPicture(int row, int col, int16_t picture)
{
    if (cellPicture(row, col) == picture)
        return;
    formatFor(row, col).picture = picture;
    notifyCells(row, col, row, col);
}

PictureAlignment FlexGrid::cellPictureAlignment(int row, int col) const
{
    const CellFormat* f = format(row, col);
    return f ? f->alignment : PictureAlignment::LeftCenter;
}

void FlexGrid::setCellPictureAlignment(int row, int col, PictureAlignment a)
{
    if (cellPictureAlignment(row, col) == a)
        return;
    formatFor(row, col).alignment = a;
    notifyCells(row, col, row, col);
}

void FlexGrid::spreadBand(int row)
{
    RowData& r = m_rows[size_t(row)];
    const RowBand band = bandOf(r);
    if (!band.active())
        return;
    r.band = 0;
    for (int c = band.from; c <= band.to && c < m_cols; ++c) {
        CellFormat& f = formatFor(row, c);
        f.foreColor = band.foreColor;
        f.backColor = band.backColor;
    }
}

int32_t FlexGrid::cellBackColor(int row, int col) const
{
    const CellFormat* f = format(row, col);
    const RowBand& band = bandOf(m_rows[size_t(row)]);
    if (band.covers(col))
        return band.backColor;
    return f ? f->backColor : kNoColor;
}

void FlexGrid::setCellBackColor(int row, int col, int32_t color)
{
    if (cellBackColor(row, col) == color)
        return;
    spreadBand(row);
    formatFor(row, col).backColor = color;
    notifyCells(row, col, row, col);
}

int32_t FlexGrid::cellForeColor(int row, int col) const
{
    const CellFormat* f = format(row, col);
    const RowBand& band = bandOf(m_rows[size_t(row)]);
    if (band.covers(col))
        return band.foreColor;
    return f ? f->foreColor : kNoColor;
}

void FlexGrid::setCellForeColor(int row, int col, int32_t color)
{
    if (cellForeColor(row, col) == color)
        return;
    spreadBand(row);
    formatFor(row, col).foreColor = color;
    notifyCells(row, col, row, col);
}

void FlexGrid::setRowColors(int row, int col1, int col2, int32_t foreColor, int32_t backColor)
{
    if (col1 > col2)
        return;
    checkCell(row, col1);
    checkCell(row, col2);
    RowData& r = m_rows[size_t(row)];
    // A row without cell formats, or whose band is the same run, keeps one band.
    const RowBand band = bandOf(r);  // a copy: a new band may move the others
    const bool formats = r.extra && !r.extra->formats.empty();
    if (!formats && (!band.active() || (band.from == col1 && band.to == col2))) {
        const bool same = band.active() ? band.foreColor == foreColor && band.backColor == backColor
                                        : foreColor == kNoColor && backColor == kNoColor;
        if (same)
            return;
        if (setBand(r, RowBand{col1, col2, foreColor, backColor})) {
            notifyCells(row, col1, row, col2);
            return;
        }
    }
    spreadBand(row);
    bool changed = false;
    for (int c = col1; c <= col2; ++c) {
        if (cellForeColor(row, c) == foreColor && cellBackColor(row, c) == backColor)
            continue;
        CellFormat& f = formatFor(row, c);
        f.foreColor = foreColor;
        f.backColor = backColor;
        changed = true;
    }
    if (changed)
        notifyCells(row, col1, row, col2);
}

void FlexGrid::setAlternatingRowColors(int row1, int row2, int col1, int col2, int32_t foreColor, int32_t oddBackColor,
                                       int32_t evenBackColor)
{
    if (col1 > col2)
        return;
    // Most rows only change their band to one of the two: those are set
    // here, walking the rows in order and finding each band once; any other
    // row goes through setRowColors.
    const RowBand wanted[2] = {{col1, col2, foreColor, evenBackColor}, {col1, col2, foreColor, oddBackColor}};
    int bandIndex[2] = {-1, -1};
    // Whether the row needs no report: observers told of a change may
    // change the rows, so the walk finds its place again after one.
    auto colour = [&](RowData& r, int row) {
        const RowBand& band = bandOf(r);
        const bool formats = r.extra && !r.extra->formats.empty();
        const int parity = row % 2 == 0 ? 0 : 1;
        const RowBand& target = wanted[parity];
        if (formats || (band.active() && (band.from != col1 || band.to != col2))) {
            setRowColors(row, col1, col2, foreColor, target.backColor);
            return false;
        }
        const bool same = band.active() ? band.foreColor == foreColor && band.backColor == target.backColor
                                        : foreColor == kNoColor && target.backColor == kNoColor;
        if (same)
            return true;
        if (bandIndex[parity] < 0) {
            if (!setBand(r, target)) {
                setRowColors(row, col1, col2, foreColor, target.backColor);
                return false;
            }
            bandIndex[parity] = r.band;
        } else {
            r.band = uint8_t(bandIndex[parity]);
        }
        notifyCells(row, col1, row, col2);
        return false;
    };
    auto it = m_rows.begin();
    bool walking = false;
    for (int row = row1; row <= row2; ++row) {
        // Both cells of the row checked in place: a call each cost more
        // than the colouring of most rows.
        if (!inGrid(m_rows.size(), m_cols, row, col1) || !inGrid(m_rows.size(), m_cols, row, col2))
            throw badSubscript();
        if (walking)
            ++it;
        else
            it = m_rows.begin() + row;
        walking = colour(*it, row) || m_observers.empty();
    }
}

bool FlexGrid::cellFontBold(int row, int col) const
{
    const CellFormat* f = format(row, col);
    return f && f->bold;
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (cellFontBold(row, col) == bold)
        return;
    formatFor(row, col).bold = bold;
    notifyCells(row, col, row, col);
}

QString FlexGrid::cellFontName(int row, int col) const
{
    const CellFormat* f = format(row, col);
    return f ? f->fontName : QString();
}

void FlexGrid::setCellFontName(int row, int col, const QString& name)
{
    if (cellFontName(row, col) == name)
        return;
    formatFor(row, col).fontName = name;
    notifyCells(row, col, row, col);
}

// --- sorting ---------------------------------------------------------------------

namespace {

bool readNumber(const QString& s, double& out)
{
    bool ok = false;
    out = s.trimmed().toDouble(&ok);
    return ok;
}

int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

void FlexGrid::sort(GridSort how, const Comparator& custom)
{
    int first = std::min(m_row, m_rowSel), last = std::max(m_row, m_rowSel);
    if (first == last) {
        first = m_fixedRows;
        last = rows() - 1;
    }
    first = std::max(first, m_fixedRows);
    if (last <= first)
        return;
    const int keyFirst = std::min(m_col, m_colSel), keyLast = std::max(m_col, m_colSel);

    auto compareTexts = [&](const QString& a, const QString& b) -> int {
        double x = 0, y = 0;
        switch (how) {
        case GridSort::Custom:
            return custom ? custom(a, b) : 0;
        case GridSort::StringNoCaseAscending:
        case GridSort::StringNoCaseDescending:
            return a.compare(b, Qt::CaseInsensitive);
        case GridSort::StringAscending:
        case GridSort::StringDescending:
            return a.compare(b, Qt::CaseSensitive);
        case GridSort::NumericAscending:
        case GridSort::NumericDescending:
            readNumber(a, x);
            readNumber(b, y);
            return compareNumbers(x, y);
        case GridSort::GenericAscending:
        case GridSort::GenericDescending:
            if (readNumber(a, x) && readNumber(b, y))
                return compareNumbers(x, y);
            return a.compare(b, Qt::CaseInsensitive);
        }
        return 0;
    };
    const bool descending = how == GridSort::GenericDescending || how == GridSort::NumericDescending ||
                            how == GridSort::StringNoCaseDescending || how == GridSort::StringDescending;
    auto before = [&](const RowData& ra, const RowData& rb) {
        for (int c = keyFirst; c <= keyLast; ++c) {
            int cmp = compareTexts(ra.cell(c), rb.cell(c));
            if (descending)
                cmp = -cmp;
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    };
    std::stable_sort(m_rows.begin() + first, m_rows.begin() + last + 1, before);
    notifyCells(first, 0, last, m_cols - 1);
}

// --- notifications -------------------------------------------------------------

void FlexGrid::notifyCells(int r1, int c1, int r2, int c2)
{
    for (FlexGridObserver* o : m_observers)
        o->cellsChanged(r1, c1, r2, c2);
}

void FlexGrid::notifyLook()
{
    for (FlexGridObserver* o : m_observers)
        o->lookChanged();
}

}  // namespace zarp::platform
