#pragma once

#include "common/csvSep.h"
#include "reportlib/foundation/IDisplayText.h"
#include "reportlib/model/SymbolIndex.h"
#include "reportlib/model/TeilBericht.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::model {

/// The report object: the cover sheet as two parallel "^" lists (symbols
/// from the mask, their values), the numbered part reports and the header
/// display entries.
class Zarp {
public:
    /// Number of part reports added by AddTeilbericht.
    int16_t m_nAnzTeilberichte = 0;
    /// The header display, shared with the open report.
    std::shared_ptr<foundation::IDisplayText> m_disKopf;

    /// Most header entries.
    static constexpr int kMaxKopf = 21;

    Zarp();
    ~Zarp();
    Zarp(const Zarp&) = delete;
    Zarp& operator=(const Zarp&) = delete;

    /// The value list joined with "^".
    QString DataString() const { return m_values.quellstring(); }
    /// Sets the value list from the "^"-joined text and redraws the header.
    void setDataString(const QString& text);
    /// The symbol list joined with "^"; empty without a symbol list.
    QString SymString() const;
    /// Appends a header entry; a 22nd one throws vb::VbError 9.
    void AddKopf(const QString& sym, const QString& label);
    /// Makes the given list (the open report's own) the symbol list.
    void csvSym(std::shared_ptr<common::csvSep> symbols) { m_symbols = std::move(symbols); }
    /// Redraws the header when a grid change in part report n may touch it.
    void InGridSpec(int16_t n, int16_t row, const QString& text);
    /// True when sym is the symbol of a header entry (case-sensitive).
    bool InKopfSpec(const QString& sym) const;
    /// Sets the value of every symbol equal to sym ignoring case; true when a
    /// value changed. Without a symbol list vb::VbError 91.
    bool SetVariSym(const QString& value, const QString& sym, int16_t mode = 0);
    /// Index of the first symbol equal to sym (case-sensitive) or -1.
    /// Without a symbol list vb::VbError 91.
    int16_t SymPosi(const QString& sym) const;
    /// True when every value from the first to the last symbol is empty or
    /// "nein"; false when a symbol is missing.
    bool CheckVda23Leer(const QString& firstSym, const QString& lastSym) const;
    /// Symbol at an index; empty on any failure.
    QString FeldSym(int16_t index) const;
    /// Value of a cover-sheet symbol ("f_typ" report type, "zarpnum" report
    /// identifier, else by the lists).
    QString VariSym(const QString& sym) const;
    /// The report's identifier (ID= of its file, or as the host set it);
    /// the one place it is kept.
    const QString& Id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    int16_t AnzNachKomma() const { return m_anzNachKomma; }
    void setAnzNachKomma(int16_t n) { m_anzNachKomma = n; }
    /// Part report n; nullptr for a slot never filled, vb::VbError 9 beyond
    /// the capacity.
    TeilBericht* teilBericht(int16_t n) const;
    /// Creates part report n with its name.
    void AddTeilbericht(int16_t n, const QString& name);
    /// Upper index of the part-report array.
    int16_t capacity() const { return m_capacity; }
    /// Rebuilds and draws the header display.
    void DisKopf();

private:
    QString kopfWert(int index);

    std::vector<std::unique_ptr<TeilBericht>> m_teilBerichte;
    int16_t m_capacity = 5;
    int16_t m_anzNachKomma = 0;
    std::array<QString, kMaxKopf> m_kopfSym;
    std::array<QString, kMaxKopf> m_kopfLabel;
    int16_t m_anzKopf = 0;
    QString m_id;
    std::shared_ptr<common::csvSep> m_symbols;
    common::csvSep m_values;
    mutable SymbolIndex m_symbolIndex;
};

}  // namespace zarp::model
