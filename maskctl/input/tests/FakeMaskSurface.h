/*
 * Holds a whole mask in memory, so field input can be tested without widgets. A test fills it
 * through loadMask or addDefinition; field input then reads definitions, fields and grid rows from
 * it, and many of its requests end as a line in log that the test can compare. Fields and grids
 * are numbered from 1, definitions from 0, and the lookups check the number before they index. The
 * data members are public, so a test can preset the state or read the result directly.
 */
#pragma once

#include "maskctl/input/InputSurface.h"
#include "platform/text/TextFile.h"

#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace zarp::mask::testing {

/// A mask for field input's tests: header fields made from the definition
/// lines of a mask file the way field creation makes them (one field per
/// input-field definition, in order), grids from its grid lines and
/// <SCROLL> sections, and grid rows held as plain text. Records what the
/// surface is asked to do.
class FakeMaskSurface : public InputSurface {
public:
    // def is filled by gridAt, not by the struct itself. A grid that exists only because a higher
    // number was asked for has none yet, and cols needs it.
    struct GridRows {
        std::shared_ptr<DatagridEin> def;
        QString maxRows;
        std::vector<QStringList> rows;  // rows 1 .. ; cells from column 1
        std::map<std::pair<int32_t, int32_t>, bool> pictures;  // check pictures; missing = unreadable
        bool appendRow = false;         // the last row is the entry row
    };

    /// Reads a mask file (its POSI= lines; <SCROLL> starts the next grid).
    void loadMask(const QString& path)
    {
        // A file that cannot be read counts as an empty one: no fields and no grids arise, and no
        // error is reported.
        const auto lines = platform::TextFile::readLines(path).value_or(QStringList());
        int section = -1;  // -1 header, n grid n
        for (const QString& line : lines) {
            if (line.startsWith(u"<SCROLL>")) {
                ++section;
                continue;
            }
            if (!line.startsWith(u"POSI="))
                continue;
            // The first <SCROLL> raises section from -1 to 0, and gridAt gets section + 1, so its
            // lines go to grid 1. Header lines are parsed without their "POSI=" prefix, while grid
            // lines go to AddData whole.
            if (section < 0)
                addDefinition(parseMaskLine(line.mid(5)).posi);
            else
                gridAt(int16_t(section + 1)).def->AddData(line);
        }
    }

    void addDefinition(EinPosi p)
    {
        // Grid definitions are numbered in the order they come, so the second one shares its
        // GridRows with the second <SCROLL> section. The number must be set before p is copied
        // into defs below.
        if (p.HxMode == HxModes::Grid) {
            p.ObjIndex = int16_t(++gridDefs);
            gridAt(p.ObjIndex).maxRows = p.MaxRows;
        }
        defs.push_back(std::make_shared<EinPosi>(p));
        // Definitions that are no input field stay in defs and keep their index there, but get no
        // Feld.
        if (!IstEingabeFeld(p.HxMode))
            return;
        auto f = std::make_shared<Feld>();
        f->sym = p.sym;
        f->typ = p.HxMode;
        // The two lists point at each other with different bases: element is the index in defs
        // from 0, while the definition's Feld is the field number from 1. If the third definition
        // is the second input field, element is 2 and Feld is 2.
        f->element = int16_t(defs.size() - 1);
        f->EingabeKlasse = GetEinMode(p.HxMode);
        f->Seite = p.Seite;
        f->Pflicht = p.Pflicht;
        f->Gross = p.Gross;
        fields.push_back(f);
        // Field k's buttons carry index k.
        f->btnIndex = int16_t(fields.size());
        defs.back()->Feld = int16_t(fields.size());
    }

    // Makes the grid if it is not there yet. n must be at least 1, and the reference holds only
    // until a later call enlarges the vector.
    GridRows& gridAt(int16_t n)
    {
        if (grids.size() < size_t(n))
            grids.resize(size_t(n));
        GridRows& g = grids[size_t(n - 1)];
        if (!g.def)
            g.def = std::make_shared<DatagridEin>();
        return g;
    }

    int16_t fieldCount() const override { return int16_t(fields.size()); }
    Feld* field(int16_t k) const override { return k >= 1 && size_t(k) <= fields.size() ? fields[size_t(k - 1)].get() : nullptr; }
    int16_t definitionCount() const override { return int16_t(defs.size()); }
    EinPosi* definition(int16_t d) const override { return d >= 0 && size_t(d) < defs.size() ? defs[size_t(d)].get() : nullptr; }
    int16_t currentPage() const override { return page; }

    int16_t gridCount() const override { return int16_t(grids.size()); }
    std::shared_ptr<DatagridEin> gridDefinition(int16_t n) const override { return valid(n) ? grids[size_t(n - 1)].def : nullptr; }
    QString gridMaxRows(int16_t n) const override { return valid(n) ? grids[size_t(n - 1)].maxRows : QString(); }
    // The heading row counts as row 0, so two data rows give 3; cols adds one for column 0 in the
    // same way.
    int32_t rows(int16_t n) const override { return valid(n) ? int32_t(grids[size_t(n - 1)].rows.size()) + 1 : 0; }
    int32_t cols(int16_t n) const override { return valid(n) ? grids[size_t(n - 1)].def->AnzEin() + 1 : 0; }
    // Row 0 and rows past the end give an empty text. The column needs no check, because value()
    // returns an empty string for an index outside the list.
    QString cellText(int16_t n, int32_t r, int32_t c) const override
    {
        if (!valid(n) || r < 1 || size_t(r) > grids[size_t(n - 1)].rows.size())
            return {};
        return grids[size_t(n - 1)].rows[size_t(r - 1)].value(c - 1);
    }
    std::optional<bool> cellShowsYes(int16_t n, int32_t r, int32_t c) const override
    {
        // Counted before any check, so refused reads show up in the count as well.
        ++pictureReads;
        if (!valid(n) || updating == 0)
            return std::nullopt;  // read outside the busy bracket: counts as a fault
        const auto& p = grids[size_t(n - 1)].pictures;
        const auto it = p.find({r, c});
        if (it == p.end())
            return std::nullopt;
        return it->second;
    }
    bool hasAppendRow(int16_t n) const override { return valid(n) && grids[size_t(n - 1)].appendRow; }
    void clearGrid(int16_t n) override
    {
        log << QStringLiteral("clearGrid %1").arg(n);
        if (valid(n))
            grids[size_t(n - 1)].rows.clear();
    }
    // Brings each row to the grid's width: with three columns "a^b" gets an empty third cell and
    // "a^b^c^d" loses the d. setCellText relies on this when it indexes a cell directly.
    void addScroll(int16_t n, const QString& row, const QString&) override
    {
        if (!valid(n))
            return;
        QStringList cells = row.split(u'^');
        const int32_t wanted = cols(n) - 1;
        while (cells.size() > wanted)
            cells.removeLast();
        while (cells.size() < wanted)
            cells << QString();
        grids[size_t(n - 1)].rows.push_back(cells);
    }
    void numberRows(int16_t n) override { log << QStringLiteral("numberRows %1").arg(n); }
    void beginUpdate() override { ++updating; }
    // Brackets may be nested. The count stops at 0, so a surplus endUpdate does not cancel the
    // next beginUpdate.
    void endUpdate() override { updating = std::max(updating - 1, 0); }
    void hideCellEditor() override { log << QStringLiteral("hideCellEditor"); }
    int16_t currentGrid() const override { return aktGrid; }
    void setCurrentGrid(int16_t n) override { aktGrid = n; }
    int16_t lastRowGrid() const override { return rowGrid; }
    int32_t lastRow() const override { return row; }
    bool autoVergleich() const override { return false; }
    void focusCurrentGrid() override { log << QStringLiteral("focusCurrentGrid"); }
    void focusFirstField() override { log << QStringLiteral("focusFirstField"); }
    void selectFirstTab() override { log << QStringLiteral("selectFirstTab"); }
    void processEvents() override {}
    void showJaNeinBox(int16_t k, const QString& v) override { log << QStringLiteral("showJaNeinBox %1 %2").arg(k).arg(v); }
    void refreshTexts() override { log << QStringLiteral("refreshTexts"); }

    void focusField(int16_t k) override
    {
        focused = k;
        log << QStringLiteral("focusField %1").arg(k);
    }
    // Takes a definition index from 0, as Feld::element holds it, not a field number.
    bool isFocusable(int16_t element) const override
    {
        const EinPosi* p = definition(element);
        return p && !p->ReadOnly;
    }
    void selectNextPage() override
    {
        // No page limits are kept: the number simply moves up or down from 1.
        ++page;
        log << QStringLiteral("selectNextPage");
    }
    void selectPrevPage() override
    {
        --page;
        log << QStringLiteral("selectPrevPage");
    }
    void focusFirstFieldOfPage(int16_t) override { log << QStringLiteral("focusFirstFieldOfPage"); }
    void focusLastFieldOfPage(int16_t) override { log << QStringLiteral("focusLastFieldOfPage"); }
    void setScrollCellFocus(int16_t g, int32_t r, int32_t c) override { log << QStringLiteral("cellFocus %1 %2 %3").arg(g).arg(r).arg(c); }
    void setCellText(int16_t g, int32_t r, int32_t c, const QString& t) override
    {
        // Logged before the check, so a request for a missing row is still recorded although it
        // stores nothing. Only the row is checked; c must lie between 1 and the row's number of
        // cells.
        log << QStringLiteral("setCellText %1 %2 %3 %4").arg(g).arg(r).arg(c).arg(t);
        if (valid(g) && r >= 1 && size_t(r) <= grids[size_t(g - 1)].rows.size())
            grids[size_t(g - 1)].rows[size_t(r - 1)][c - 1] = t;
    }
    // Shares its value with lastRow, as editCol does with currentCol for every grid, so a test
    // cannot set them apart.
    int32_t editRow() const override { return row; }
    int32_t editCol() const override { return col; }
    int32_t currentCol(int16_t) const override { return col; }
    UndoCell undoCell() const override { return undo; }
    void setUndoCell(const UndoCell& u) override { undo = u; }
    void rearrangeCurrentPage() override { log << QStringLiteral("rearrange"); }
    void setControlsEnabled(bool b) override { log << QStringLiteral("controlsEnabled %1").arg(b); }
    void setBoxPicture(int16_t k, int16_t p) override { pictures[k] = p; }
    void setBoxBackColor(int16_t k, int32_t c) override { boxColors[k] = c; }
    // A box whose colour was never set answers -1.
    int32_t boxBackColor(int16_t k) const override { return boxColors.count(k) ? boxColors.at(k) : -1; }
    void focusBox(int16_t k) override { log << QStringLiteral("focusBox %1").arg(k); }
    void requestValdexValue() override { log << QStringLiteral("requestValdexValue"); }

    /// Sets the value of the field with this symbol.
    void set(const QString& sym, const QString& value)
    {
        // Every field with the symbol gets the value; an unknown symbol changes nothing and gives
        // no sign of it.
        for (auto& f : fields)
            if (f->sym == sym)
                f->setInhalt(value);
    }

    std::vector<std::shared_ptr<EinPosi>> defs;
    std::vector<std::shared_ptr<Feld>> fields;
    std::vector<GridRows> grids;
    int gridDefs = 0;
    int16_t page = 1;
    int16_t aktGrid = 0, rowGrid = 0;
    int32_t row = 0;
    int32_t col = 0;
    int16_t focused = 0;
    UndoCell undo;
    std::map<int16_t, int16_t> pictures;
    std::map<int16_t, int32_t> boxColors;
    int updating = 0;
    mutable int pictureReads = 0;
    // One entry per request in the order they came, the name followed by its arguments:
    // focusField(3) adds "focusField 3".
    QStringList log;

private:
    bool valid(int16_t n) const { return n >= 1 && size_t(n) <= grids.size(); }
};

}  // namespace zarp::mask::testing
