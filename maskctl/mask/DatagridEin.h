#pragma once

#include "maskctl/mask/EinPosi.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::mask {

/// The definition of one scroll grid: its name and its column definitions,
/// from column lines of the mask file or from a grid definition file.
class DatagridEin {
public:
    /// Positions 0..1000.
    static constexpr int kMaxColumns = 1001;

    /// 1-based position of the first yes-no column (EinMode 1); 0 without one.
    int16_t Layout() const;
    /// sym of the column at position nPos (0-based); error 9 outside 0..1000.
    QString SymNameAtPos(int16_t nPos) const;
    /// The column at position nIndex (0-based); null for -1 and for a position
    /// never filled; error 9 outside 0..1000.
    std::shared_ptr<EinPosi> Posi(int16_t nIndex) const;
    /// The symbols of the columns, each followed by "^".
    QString SymString() const;
    /// Accepted and ignored, as the interface has it.
    void setSymString(const QString&) {}
    QString Name() const { return m_name; }
    int16_t AnzEin() const { return m_count; }
    void setAnzEin(int16_t) {}
    void setPelmoraPath(const QString&) {}

    /// Applies one definition line: "NAME=<name>" or "POSI=" with the eleven
    /// items sym, Bez, Anz, Width, EinMode, HxMode, Unique, NotNull, Visible,
    /// ReadOnly, katname; HxMode is a character or "#" and a number. Throws
    /// vb::VbError (adding no column) for a line without kind or with a
    /// number beyond 16 bits.
    void AddData(const QString& sStr);
    /// Loads a grid definition file (UTF-16 with FF FE, else ANSI): the same
    /// lines, but HxMode read as a number and katname not read; at most 1001
    /// columns. Throws vb::VbError for a missing file (after emptying the
    /// columns) or at a number beyond 16 bits (keeping the columns before).
    void LoadForm(const QString& sFile);
    /// The name of the first "NAME=" line of a file; empty on any failure.
    static QString GetName(const QString& sFile);

private:
    void addColumn(const QString& items, bool fromFile);
    void placeColumn(std::shared_ptr<EinPosi> column);

    QString m_name;
    // Grown as columns are added (positions up to kMaxColumns): a mask has
    // a few grids of a dozen columns. A position once filled keeps its
    // column when a definition file is loaded again with fewer.
    std::vector<std::shared_ptr<EinPosi>> m_columns;
    int16_t m_count = 0;
};

}  // namespace zarp::mask
