/*
 * Turns comma-separated definition lines into EinPosi records and writes such records back as
 * layout lines. parseMaskLine splits a line with CommaFields, converts numbers through fieldValue
 * and puts defaults in place of missing or too small values; keptMaskLine answers repeated lines
 * from its store. The grid definitions share CommaFields and fieldValue but have their own field
 * order.
 */
#include "maskctl/mask/EinPosi.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QStringList>

namespace zarp::mask {

bool IstEingabeFeld(int16_t nKind) { return nKind == HxModes::MemoKatalog || nKind < 128; }

int16_t GetEinMode(int16_t nKind)
{
    // A kind without a case, such as 1000 for a grid, also gives Einzeilig, so this result alone
    // does not mark an input field.
    switch (nKind) {
    case 43:
    case 75:
    case 91:
    case 107:
    case 125:
    case 126: return EinModes::Katalog;
    case 69:
    case 70: return EinModes::JaNein;
    case 77: return EinModes::Memo;
    case 775: return EinModes::MemoKatalog;
    default: return EinModes::Einzeilig;
    }
}

void SlashToBackslash(QString& sPath) { sPath.replace(u'/', u'\\'); }

namespace {

int16_t integerField(QStringView s) { return vb::CInt(fieldValue(s)); }

/// "(n)" picks a palette colour, anything else is a number.
int32_t colourField(QStringView s)
{
    // For "(4)" the text after the bracket is "4)"; Val stops at the closing bracket and gives
    // colour 4.
    if (s.startsWith(u'('))
        return vb::QBColor(vb::CInt(fieldValue(s.mid(1))));
    return vb::CLng(fieldValue(s));
}

}  // namespace

CommaFields::CommaFields(QStringView line)
{
    // The fields are views into the caller's text, which must outlive this object. Empty fields
    // keep their place: "a,,b" gives "a", "" and "b".
    qsizetype from = 0;
    for (int i = 0; i < kMost; ++i) {
        const qsizetype comma = line.indexOf(u',', from);
        m_fields[size_t(i)] = line.mid(from, comma < 0 ? line.size() - from : comma - from);
        if (comma < 0)
            break;
        from = comma + 1;
    }
}

double fieldValue(QStringView field)
{
    if (const auto plain = vb::valPlain(field))
        return *plain;
    return vb::Val(field.toString());
}

MaskLineResult parseMaskLine(const QString& sStr)
{
    // Read in place: a mask has hundreds of lines, and most fields are numbers.
    const CommaFields items(sStr);
    auto item = [&](int i) { return items[i]; };

    MaskLineResult r;
    EinPosi& p = r.posi;
    p.Bez = item(0).toString();
    p.sym = item(1).toString();
    p.xp = integerField(item(2));
    // With xp at -1 the yp field is not even converted, so a number out of range there does not
    // reject the line.
    p.AutoArrange = p.xp == -1;
    if (!p.AutoArrange)
        p.yp = integerField(item(3));
    p.Width = integerField(item(4));
    p.height = integerField(item(5));
    p.Anz = integerField(item(6));
    p.HxMode = integerField(item(7));
    // Must come before GetEinMode, so that a missing kind counts as 73.
    if (p.HxMode < 1)
        p.HxMode = HxModes::Text;
    p.Seite = integerField(item(8));
    if (p.Seite < 1)
        p.Seite = 1;
    p.EinMode = GetEinMode(p.HxMode);
    p.color = colourField(item(9));
    // Black cannot be had as back colour: "0", an empty field and palette colour "(0)" all end as
    // white.
    if (p.color == 0)
        p.color = 0xFFFFFF;
    p.katname = item(10).toString();
    p.Bold = true;
    if (p.HxMode == HxModes::Grid)
        p.Visible = true;
    if (!item(11).isEmpty()) {
        // Flags 11 (1 + 2 + 8) set NewLine, Pflicht and Italic and leave Bold on, since bit 4 is
        // clear. -1 has all bits set and also hides a grid.
        const int16_t flags = integerField(item(11));
        p.NewLine = flags & 1;
        p.Pflicht = flags & 2;
        p.Bold = !(flags & 4);
        p.Italic = flags & 8;
        p.ReadOnly = flags & 16;
        p.Gross = flags & 32;
        if (p.HxMode == HxModes::Grid && flags == -1)
            p.Visible = false;
    }
    p.size = float(fieldValue(item(12)));
    if (p.size < 2)
        p.size = 8;
    p.ForeColor = colourField(item(13));
    if (!item(14).isEmpty())
        p.ScrollRange = item(14).toString();
    if (!item(15).isEmpty()) {
        p.MaxRows = item(15).toString();
        r.maxRowsGiven = true;
    }
    if (!item(16).isEmpty())
        p.BlockBereich = item(16).toString();
    return r;
}

const MaskLineResult& keptMaskLine(const QString& sStr)
{
    static KeptLines<MaskLineResult> kept;
    // The reference points into the store, so copy the result before asking for another line.
    return kept.get(sStr, &parseMaskLine);
}

QString layoutLine(const EinPosi& p)
{
    const int flags = (p.NewLine ? 1 : 0) | (p.Pflicht ? 2 : 0) | (p.Bold ? 4 : 0) | (p.Italic ? 8 : 0) | (p.ReadOnly ? 16 : 0) | (p.Gross ? 32 : 0);
    // Seven digits write a float size of 8.1 as "8.1" without its conversion noise. ScrollRange,
    // MaxRows, BlockBereich and Visible are not written.
    const QStringList fields{p.Bez,
                             p.sym,
                             QString::number(p.xp),
                             QString::number(p.yp),
                             QString::number(p.Width),
                             QString::number(p.height),
                             QString::number(p.Anz),
                             QString::number(p.HxMode),
                             QString::number(p.Seite),
                             QString::number(p.color),
                             p.katname,
                             QString::number(flags),
                             QString::number(double(p.size), 'g', 7),
                             QString::number(p.ForeColor)};
    return fields.join(u',');
}

}  // namespace zarp::mask
