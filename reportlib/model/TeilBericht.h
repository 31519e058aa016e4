#pragma once

#include "common/csvSep.h"
#include "reportlib/model/SymbolIndex.h"
#include "reportlib/model/ZarpPosi.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace zarp::model {

/// A part report (dimensions, materials, functions ...): its name, its
/// column symbol line and its characteristic lines, each a "^"-joined data
/// string parallel to the symbol line. It also judges measured values
/// against the limits of a line and forms the print values of its lines.
class TeilBericht {
public:
    /// Evaluation modes of BewerteWerte.
    enum Modus : int16_t {
        kAnzahl = 1,        ///< number of marked values
        kProzent = 2,       ///< percentage of marked values
        kListe = 3,         ///< the values, out-of-tolerance ones in brackets
        kListeStandard = 4, ///< the same with the values in the standard format
        kAlleKlammern = 5,  ///< every value in brackets
    };

    // Limits of the line last prepared by MathInit.
    double m_dblSoll = 0;   ///< nominal value
    double m_dblOt = 0;     ///< upper tolerance (nominal + it = upper limit)
    double m_dblUt = 0;     ///< lower tolerance, signed (nominal + it = lower limit)
    bool m_bOtOffen = false;  ///< no upper limit
    bool m_bUtOffen = false;  ///< no lower limit
    bool m_bVari = false;     ///< variable line (numeric nominal value other than 0)
    /// The line being printed is rated not in order; set by the form sheet
    /// from the line's "ok" column before it asks for print values.
    bool m_bNio = false;
    /// Lines were copied in outside the mask; the copy command sends them to
    /// the grid again and clears the flag.
    bool m_bChange = false;

    /// Most characteristic lines a part report holds: line numbers are
    /// 16-bit and the list grows in steps of 500 up to the last step that
    /// fits.
    static constexpr int16_t kMaxLines = 32500;

    TeilBericht();
    ~TeilBericht();
    TeilBericht(const TeilBericht&) = delete;
    TeilBericht& operator=(const TeilBericht&) = delete;

    // --- lines and columns ---

    /// Sets the data string of an existing line n (vb::VbError 91 for an
    /// empty slot, 9 outside the line array); the line count stays.
    void SetMerkStr(int16_t n, const QString& text);
    /// Index of the first symbol-line item (0..Count() - 1) equal to sym,
    /// case-sensitive; -1 when none.
    int16_t SymPosi(const QString& sym) const;
    /// True exactly when the symbol line's Count() is 0 and no line is stored.
    bool NoMerk() const;
    /// Drops all lines; capacity, name and symbol line stay.
    void Clear();
    /// Removes line n; the lines after it move up one number. Nothing for
    /// an n outside 1 to anzmerk().
    void deleteLine(int16_t n);
    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    /// Highest line number stored.
    int16_t anzmerk() const { return m_anzMerk; }
    /// Upper index of the line array (500, growing in steps of 500).
    int16_t capacity() const { return m_capacity; }
    /// Line n; nullptr for a negative n or an empty slot; vb::VbError 9
    /// beyond the line array.
    ZarpPosi* Posi(int n) const;
    /// Stores line n: the line array grows as needed (up to 32,500 lines),
    /// an existing line is reused, the line count rises to n. A negative n
    /// or one that cannot be stored changes nothing.
    void AddMerkStr(int16_t n, const QString& text);
    /// The same for a line compacted by the caller.
    void AddMerkStr(int16_t n, platform::CompactText text);
    /// Raw value of column sym in line n: empty for n above the line count
    /// or an unknown symbol; vb::VbError 91/9 for a missing line within it.
    QString GetSymString(int16_t n, const QString& sym) const;
    /// Writes the value of column sym in line n (the data string grows with
    /// empty items as needed); false for n above the line count or an
    /// unknown symbol.
    bool SetSymString(int16_t n, const QString& sym, const QString& text);
    /// Item k of line n's data string; empty for n above the line count or
    /// k out of range.
    QString GetNrString(int16_t n, int k) const;
    /// Data string of line n; empty for an empty slot (vb::VbError 9 beyond
    /// the line array).
    QString MerkStr(int16_t n) const;
    /// The symbol line joined with "^"; joined once per change, since the
    /// file reader asks for it for every line.
    const QString& Symbols() const { return m_symbolsText; }
    void setSymbols(const QString& symbols);

    // --- evaluation of measured values ---

    /// Prepares the limits of line row (nominal value, tolerances, open
    /// limits; a maximum for geometric characteristics without tolerances).
    /// What it reads from a line is kept until the line or the symbol line
    /// changes.
    void MathInit(int16_t row);
    /// Walks items 0..Count() - 1 of a value list, marks values outside the
    /// limits in brackets and gives, by mode, the marked list, the marked
    /// count or the marked percentage. With a non-empty analysis text every
    /// position, empty ones included, keeps its place.
    QString BewerteWerte(const common::csvSep& list, int16_t mode, const QString& analyse) const;
    QString Mittelwert(const common::csvSep& list) const;
    QString Minimum(const common::csvSep& list) const;
    QString Maximum(const common::csvSep& list) const;
    QString Spannweite(const common::csvSep& list) const;
    /// Capability index (mode 1) of the values; mode 0 only forms the
    /// standard deviation. Keeps the standard deviation text (Standardabweichung).
    QString Cmk(const common::csvSep& list, int16_t mode);
    /// Standard deviation text left by the last Cmk.
    const QString& Standardabweichung() const { return m_stdAbw; }
    /// Tolerance texts of the line last prepared by MathInit, as written.
    const QString& OtText() const { return m_otText; }
    const QString& UtText() const { return m_utText; }

    /// Text numbers of the language's words for a line or sample in order
    /// and not in order ("appr." and "rej." in English, "i.O." and "n.i.O."
    /// in German); they are written in the current language.
    static constexpr int kTextInOrder = 1636;
    static constexpr int kTextNotInOrder = 1637;
    /// Whether a line's evaluation ("ok") rates it not in order: "n.i.O."
    /// in any case, or the word of the current language or of the report
    /// type's language.
    static bool isRejected(const QString& evaluation);
    /// What the evaluation of a line rests on: its measured values and
    /// limits, whether a value lay outside them, and the evaluation it
    /// holds ("ok").
    struct EvaluationInputs {
        QStringList judged;
        QString evaluation;
        bool outside = false;
    };
    EvaluationInputs evaluationInputs(int16_t row);
    /// Whether a measured value of line row lies outside its tolerance (as
    /// the forms mark it), or reads "n.i.O.".
    bool valueOutOfTolerance(int16_t row);
    /// After an edit of line row that changed its values or limits but not
    /// its evaluation: where the edit took a value outside the tolerance, a
    /// passing evaluation ("OK", "i.O." or the language's "appr.") left
    /// from before becomes its failing counterpart ("NOK", "n.i.O.",
    /// "rej."). A passing word over values that were already outside is a
    /// release and stays; an empty evaluation, a failing one and any other
    /// word stay as well, as does an evaluation the edit set itself.
    /// Returns the evaluation written, or an empty text when the line keeps
    /// its own.
    QString reviewEvaluation(int16_t row, const EvaluationInputs& before);

    // --- print values ---

    /// Print value of one symbol in line row ("nr", sample columns "stp..",
    /// measured values "ist..", document marks "doku..", nominal value and
    /// tolerances with the line's decimals, "tol", else the raw value).
    QString GetSymValue(int16_t row, const QString& sym, const QString& analyse);
    /// Print values of symbols joined by "+", each followed by "§°"; the
    /// empty text when every value is empty.
    QString GetVari(int16_t row, const QString& syms);
    /// A measured-value cell printed through the line's format column.
    QString FormatZelle(int16_t row, const QString& cell, const QString& analyse);
    /// One print key ("#wert", "#xq" ...) applied to every list of a cell
    /// (single line, several lines, nest cell).
    QString WertZelle(int16_t row, const QString& key, const QString& cell, const QString& analyse);
    /// One print key applied to one value list built from itemText.
    QString DruckWert(const common::csvSep& list, const QString& itemText, const QString& key, int16_t mode,
                      int16_t row, const QString& analyse);
    /// Sample column "stp" k n: value n of every sample of column "ist" k,
    /// each followed by CR.
    QString StichprobeSpalte(int16_t row, const QString& sym) const;
    /// Tolerance text of the line last prepared: "±0.1", "+0.2/-0.1", "/-0.1" ...
    QString Toleranz() const;

private:
    // The limits as read from one line with plain numbers: MathInit sets
    // the members from them as from the texts. Kept for every line of a
    // large report, so it holds numbers only: the tolerances are indices
    // into m_limitTexts, where each distinct text is stored once with the
    // number it reads as.
    struct LineLimits {
        uint64_t lineRevision = 0;  ///< ZarpPosi::revision() read; 0 for none
        double soll = 0;
        int32_t otText : 31 = -1;   ///< -1: no upper limit (the texts are far fewer than 2^30)
        bool geometric : 1 = false; ///< a geometric tolerance: a maximum only, the lower one left as it was
        int32_t utText : 31 = -1;   ///< -1: no lower limit
        bool vari : 1 = false;      ///< beside it: a line of a large report costs 24 bytes here, not 32
    };

    ZarpPosi& lineAt(int16_t n) const;
    /// Appends GetSymValue(row, sym, no analysis) to out: a column printed
    /// as the line holds it goes from the line into out without a text of
    /// its own, as a page asks for it in every cell, with room for the
    /// room characters the caller appends next.
    void appendSymValue(int16_t row, const QString& sym, QString& out, qsizetype room);
    enum class LimitsRead {
        kOnce,     ///< read by the locale's rules
        kLasting,  ///< valid until the line, the symbol line or the language changes
    };
    /// Reads the limits of line row into limits.
    LimitsRead readLimits(int16_t row, LineLimits& limits);
    void applyLimits(const LineLimits& limits);
    /// Index of text in m_limitTexts, added when new; value is the number
    /// it reads as now.
    int32_t limitText(const QString& text, double value);
    /// BewerteWerte over items[0..itemCount - 1] joined by trenner (the last
    /// item is the empty one after the final separator).
    QString bewerte(const QStringView* items, qsizetype itemCount, QStringView trenner, int16_t mode,
                    const QString& analyse) const;

    int16_t m_anzMerk = 0;
    int16_t m_capacity = 500;
    // Only setSymbols changes the symbol line, and it keeps both forms.
    common::csvSep m_symbols;
    QString m_symbolsText;
    mutable SymbolIndex m_symbolIndex;
    // The line slots 0..capacity, each empty or holding a line. Lines live
    // by value in blocks of slots, a block allocated with its first line: a
    // large report makes one allocation per block rather than one per line,
    // and a line stays where it is while the slots grow. Blocks of 64 (2 KB):
    // every report has sheets of a few lines, which a block of hundreds of
    // slots would mostly leave empty. A part report that grows beyond its
    // first blocks takes the next ones several at a time.
    class LineSlots {
    public:
        static constexpr size_t kBlockSlots = 64;
        LineSlots() = default;
        LineSlots(const LineSlots&) = delete;
        LineSlots& operator=(const LineSlots&) = delete;
        ~LineSlots();
        /// Number of slots.
        size_t size() const { return m_size; }
        /// Grows to n slots (never shrinks).
        void grow(size_t n);
        /// Empties every slot and leaves n slots.
        void reset(size_t n);
        /// The line in slot i, nullptr for an empty slot (i < size()).
        ZarpPosi* at(size_t i) const
        {
            const Block* b = m_blocks[i / kBlockSlots];
            return b && b->used[i % kBlockSlots] ? b->line(i % kBlockSlots) : nullptr;
        }
        /// The line in slot i, made when the slot is empty (i < size()).
        ZarpPosi& make(size_t i);
        /// Slot i holds the data string text: a line made for it is made
        /// with it (i < size()).
        void put(size_t i, platform::CompactText text);

    private:
        struct Block {
            alignas(ZarpPosi) unsigned char storage[kBlockSlots * sizeof(ZarpPosi)];
            std::bitset<kBlockSlots> used;
            ZarpPosi* line(size_t k) const
            {
                return std::launder(reinterpret_cast<ZarpPosi*>(const_cast<unsigned char*>(storage)) + k);
            }
            ~Block();
        };
        /// Lets go of every line, their texts at once.
        void releaseTexts();
        /// Lets go of every line and block.
        void releaseBlocks();
        /// The block of slot i, made when it is missing.
        Block& blockOf(size_t i);
        std::vector<Block*> m_blocks;  ///< in m_room
        std::vector<std::unique_ptr<Block[]>> m_room;
        size_t m_size = 0;
    };
    LineSlots m_lines;
    QString m_name;
    QString m_otText;
    QString m_utText;
    QString m_stdAbw;
    // Limits read per line, valid for the symbol line and the language
    // (which tells the marker names) they were read with.
    std::vector<LineLimits> m_limits;
    QStringList m_limitsSymbols;
    int32_t m_limitsLanguage = -1;
    uint64_t m_limitsTexts = 0;  ///< the string table's generation
    // The tolerance texts of the limits read: a report repeats a few
    // ("+0.1", "-0.1") over thousands of lines. Beside each the number it
    // was last read as: a kept line refers to plain texts only, whose
    // number never changes, and a line read once applies its limits right
    // after reading them.
    QStringList m_limitTexts;
    std::vector<double> m_limitValues;
    QHash<QString, int32_t> m_limitTextIndex;
};

}  // namespace zarp::model
