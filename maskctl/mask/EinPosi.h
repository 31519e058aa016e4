#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>

namespace zarp::mask {

/// Field-kind codes with a meaning of their own; codes below 128 are input
/// fields and are character codes ("G" = 71 numeric, "D" = 68 date, ...).
namespace HxModes {
inline constexpr int16_t Katalog = 43;     ///< "+": catalog with adding
inline constexpr int16_t Check = 67;       ///< "C": check column in grids
inline constexpr int16_t Datum = 68;       ///< "D"
inline constexpr int16_t JaNein = 69;      ///< "E"
inline constexpr int16_t JaNein2 = 70;     ///< "F"
inline constexpr int16_t Numerisch = 71;   ///< "G"
inline constexpr int16_t Text = 73;        ///< "I", also the kind of codes below 1
inline constexpr int16_t KatalogAufruf = 75;
inline constexpr int16_t Memo = 77;
inline constexpr int16_t MemoKatalog = 775;
inline constexpr int16_t Grid = 1000;
inline constexpr int16_t TabStopRaster = 1100;
inline constexpr int16_t ZeilenHoehe = 1101;
inline constexpr int16_t Strich = 1200;
inline constexpr int16_t Strich2 = 1201;
inline constexpr int16_t StrichBild = 1202;
inline constexpr int16_t Display = 1300;
inline constexpr int16_t DisplayAllein = 1301;  ///< a display field without its own definition line
inline constexpr int16_t Button = 1310;
}  // namespace HxModes

/// One field definition of a mask, or one column of a grid. Plain values;
/// the mask control and the grid definitions fill them.
struct EinPosi {
    QString BlockBereich;  ///< lock area the field belongs to
    bool Block = false;    ///< locked by its lock area
    QString MaxRows;       ///< maximum rows of a grid, as text
    QString ScrollRange;   ///< range name of a grid (its geometry name on the form)
    int32_t ForeColor = 0; ///< &H00BBGGRR
    float size = 0;        ///< font size in points
    int32_t color = 0;     ///< back colour, &H00BBGGRR
    QString katname;       ///< catalog name; picture file for kind 1202
    int16_t ObjIndex = 0;  ///< index of the control made for it
    int16_t Feld = 0;      ///< index of the live field made for it
    bool AutoArrange = false;
    int16_t height = 0;    ///< twips
    int16_t yp = 0;        ///< twips
    int16_t xp = 0;        ///< twips; -1 = placed automatically
    int16_t Seite = 0;     ///< page, from 1
    bool ReadOnly = false;
    bool Visible = false;
    bool NotNull = false;
    bool Gross = false;
    bool NewLine = false;
    bool Pflicht = false;
    bool Bold = true;
    bool Italic = false;
    bool Unique = false;
    int16_t Anz = 0;       ///< maximum number of characters
    int16_t Width = 0;     ///< twips
    int16_t HxMode = 0;    ///< field-kind code
    int16_t EinMode = 0;   ///< input mode derived from HxMode
    QString Bez;           ///< caption
    QString sym;           ///< symbol: the field's name in data strings
};

/// Input modes derived from field kinds.
namespace EinModes {
inline constexpr int16_t Einzeilig = 0;
inline constexpr int16_t JaNein = 1;
inline constexpr int16_t Katalog = 2;
inline constexpr int16_t Memo = 4;
inline constexpr int16_t MemoKatalog = 5;
}  // namespace EinModes

/// True for the kinds that make input fields: below 128, and 775.
bool IstEingabeFeld(int16_t nKind);
/// The input mode of a field kind.
int16_t GetEinMode(int16_t nKind);
/// Every "/" becomes "\".
void SlashToBackslash(QString& sPath);

/// What a field-definition line (the text after "POSI=") gives.
struct MaskLineResult {
    EinPosi posi;
    bool maxRowsGiven = false;  ///< field 15 was not empty
};

/// Reads a field-definition line of up to 17 comma-separated fields.
/// Throws vb::VbError for a line the mask drops (a number beyond the
/// 16-bit range, a palette colour outside 0..15).
MaskLineResult parseMaskLine(const QString& sStr);

/// What a parse made of definition lines, kept by the line's text: every
/// report of a type builds its mask again from the same lines. The parse
/// must depend on nothing but the line; a line it refuses (throws) is not
/// kept and is refused again the next time.
template <typename T>
class KeptLines {
public:
    template <typename Parse>
    const T& get(const QString& line, Parse&& parse)
    {
        if (const auto it = m_lines.constFind(line); it != m_lines.cend())
            return *it;
        T value = parse(line);
        // A bound for a process that meets ever new lines (a mask editor).
        if (m_lines.size() >= kMost)
            m_lines.clear();
        return *m_lines.insert(line, std::move(value));
    }

private:
    static constexpr qsizetype kMost = 8192;
    QHash<QString, T> m_lines;
};

/// parseMaskLine through the lines kept for this process.
const MaskLineResult& keptMaskLine(const QString& sStr);

/// The leading fields of a comma-separated definition line, read in place:
/// a field the line does not have is empty.
class CommaFields {
public:
    static constexpr int kMost = 17;
    explicit CommaFields(QStringView line);
    QStringView operator[](int i) const { return i < kMost ? m_fields[size_t(i)] : QStringView(); }

private:
    std::array<QStringView, kMost> m_fields{};
};
/// Val of a field read in place.
double fieldValue(QStringView field);

/// The line the layout file keeps for one definition: 14 fields, flags
/// with 4 = bold (the opposite of the definition line), numbers with ".".
QString layoutLine(const EinPosi& p);

}  // namespace zarp::mask
