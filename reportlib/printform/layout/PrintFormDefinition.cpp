// The print form definition file: one KEY=value line per setting, keys in
// upper case at the very start of the line; POS=, SPOS= and GEOM= add an
// entry per line, every other key overwrites.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/ReportModelState.h"

#include <utility>
#include <vector>

namespace zarp::printform {

namespace {

// The number at the start of a field, "." as decimal point in every locale.
double definitionNumber(const QString& field) { return vb::Val(field); }
int32_t definitionLong(const QString& field) { return vb::CLng(definitionNumber(field)); }
int16_t definitionInt(const QString& field) { return vb::CInt(definitionNumber(field)); }

}  // namespace

/// A line of a definition file with a key, split once for every sheet that
/// reads the file.
struct DefinitionLine {
    enum class Key : uint8_t {
        Form, ZusatzForm, DsXOffset, DsYOffset, FontSize, Font, ScreenSize, PrintForm, Printer, Grund, Geom, Format, Titel, Kreuz,
        Teil, Name, SPos, Pos,
    };
    Key key;
    QLatin1StringView keyText;  // without its "="
    int number;                 // counted from 1 over all lines of the file
    QString value;              // behind the key, for the keys without fields
    QStringList fields;         // the value split at ",", for the keys with fields
    std::vector<double> fieldNumbers;  // Val of each field, read with the fields
    /// The head field or grid column of a POS= or SPOS= line, made with the
    /// file; none when its numbers do not convert (the line then fails as
    /// it is applied, as every time it is read).
    std::shared_ptr<const FrmPosi> position;

    double fieldNumber(qsizetype i) const { return i < qsizetype(fieldNumbers.size()) ? fieldNumbers[size_t(i)] : 0.0; }
    int32_t fieldLong(qsizetype i) const { return vb::CLng(fieldNumber(i)); }
    int16_t fieldInt(qsizetype i) const { return vb::CInt(fieldNumber(i)); }
};

namespace {

struct DefinitionKeyText {
    DefinitionLine::Key key;
    QLatin1StringView text;  // with its "="
    bool fields;             // the value is a list of fields
};

// In the order they are tested: the first key the line begins with is its key.
constexpr DefinitionKeyText kDefinitionKeys[] = {
    {DefinitionLine::Key::Form, QLatin1StringView("FORM="), false},
    {DefinitionLine::Key::ZusatzForm, QLatin1StringView("ZUSATZFORM="), false},
    {DefinitionLine::Key::DsXOffset, QLatin1StringView("DSXOFFSET="), false},
    {DefinitionLine::Key::DsYOffset, QLatin1StringView("DSYOFFSET="), false},
    {DefinitionLine::Key::FontSize, QLatin1StringView("FONTSIZE="), false},
    {DefinitionLine::Key::Font, QLatin1StringView("FONT="), false},
    {DefinitionLine::Key::ScreenSize, QLatin1StringView("SCREENSIZE="), false},
    {DefinitionLine::Key::PrintForm, QLatin1StringView("PRINTFORM="), false},
    {DefinitionLine::Key::Printer, QLatin1StringView("PRINTER="), true},
    {DefinitionLine::Key::Grund, QLatin1StringView("GRUND="), false},
    {DefinitionLine::Key::Geom, QLatin1StringView("GEOM="), true},
    {DefinitionLine::Key::Format, QLatin1StringView("FORMAT="), false},
    {DefinitionLine::Key::Titel, QLatin1StringView("TITEL="), false},
    {DefinitionLine::Key::Kreuz, QLatin1StringView("KREUZ="), false},
    {DefinitionLine::Key::Teil, QLatin1StringView("TEIL="), false},
    {DefinitionLine::Key::Name, QLatin1StringView("NAME="), false},
    {DefinitionLine::Key::SPos, QLatin1StringView("SPOS="), true},
    {DefinitionLine::Key::Pos, QLatin1StringView("POS="), true},
};

std::shared_ptr<FrmPosi> makeScrollPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, const QString& sDel, int16_t nMode,
                                       int32_t lngYDIFF)
{
    auto p = std::make_shared<FrmPosi>();
    p->lngPos = lngPos;
    p->lngWidth = lngWidth;
    p->sSym = sSym;
    p->sDel = sDel;
    p->nMode = nMode;
    p->lngYDIFF = lngYDIFF;
    return p;
}

std::shared_ptr<FrmPosi> makePos(const QString& sSym, int32_t lngWidth, int32_t lngPos, int32_t lngYp, const QString& sDel, int16_t nMode,
                                 const QString& sMaxRows, const QString& sFont, int32_t lngFontSize, const QString& strFontBold)
{
    auto p = makeScrollPos(sSym, lngWidth, lngPos, sDel, nMode, 0);
    p->lngYp = lngYp;
    p->MaxRows = sMaxRows;
    p->font = sFont;
    p->FontSize = lngFontSize;
    p->FontBold = strFontBold.toLower() == u"bold";
    return p;
}

std::shared_ptr<FrmPosi> scrollPosOf(const DefinitionLine& line)
{
    const QStringList& f = line.fields;
    return makeScrollPos(f.value(0), line.fieldLong(3), line.fieldLong(2), f.value(1), line.fieldInt(4), line.fieldLong(5));
}

std::shared_ptr<FrmPosi> posOf(const DefinitionLine& line)
{
    const QStringList& f = line.fields;
    return makePos(f.value(0), line.fieldLong(3), line.fieldLong(2), line.fieldLong(4), f.value(1), line.fieldInt(5), f.value(6),
                   f.value(7), line.fieldLong(8), f.value(9));
}

struct DefinitionLines {
    std::vector<DefinitionLine> lines;  // lines without a key set nothing and are left out
};

DefinitionLines parseDefinitionLines(const QStringList& lines)
{
    DefinitionLines parsed;
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        for (const DefinitionKeyText& key : kDefinitionKeys) {
            if (!line.startsWith(key.text))
                continue;
            DefinitionLine& d =
                parsed.lines.emplace_back(DefinitionLine{key.key, key.text.chopped(1), number, line.mid(key.text.size()), {}, {}, {}});
            if (key.fields) {
                d.fields = std::exchange(d.value, QString()).split(u',');
                // Numbers are read once with the file: a report type's sheets
                // apply their positions on every report opened.
                d.fieldNumbers.reserve(size_t(d.fields.size()));
                for (const QString& field : d.fields)
                    d.fieldNumbers.push_back(definitionNumber(field));
                try {
                    if (key.key == DefinitionLine::Key::SPos)
                        d.position = scrollPosOf(d);
                    else if (key.key == DefinitionLine::Key::Pos)
                        d.position = posOf(d);
                } catch (const vb::VbError&) {
                }
            }
            break;
        }
    }
    return parsed;
}

}  // namespace

void PrintForm::setSFileName(const QString& sPath)
{
    m_loadedDef.m_nAnzScrollPos = 0;
    m_loadedDef.m_nAnzPos = 0;
    m_loadedDef.m_nFormat = 1;

    // Every report opened sets its sheets' definitions again, mostly the
    // same files as before: their lines are read and split once while they stay.
    const auto definition = model::modelState().typeFiles.parsed(sPath, &parseDefinitionLines);
    if (!definition)
        throw vb::VbError(53, QStringLiteral("File not found: ") + sPath);
    QString form, printForm, grund;
    bool hasPrintForm = false, hasGrund = false;
    for (const DefinitionLine& line : definition->lines) {
        try {
            readDefinitionLine(line, form, printForm, grund, hasPrintForm, hasGrund);
        } catch (const vb::VbError& e) {
            // The key and the line: what the user has to correct in the file.
            throw vb::VbError(e.number(), QStringLiteral("%1= (line %2): %3").arg(line.keyText, QString::number(line.number),
                                                                                   e.description()));
        }
    }

    // From here on each step stands alone: the sheet is usable without it.
    try {
        SetAktGridGeomInit(QString());
    } catch (const std::exception&) {
    }
    try {
        ReadPrivateData(m_def.m_sName);
    } catch (const std::exception&) {
    }
    setSFormName(pictureFolder() + form);
    if (hasPrintForm && !printForm.isEmpty())
        m_pag.m_sPrintForm = pictureFolder() + printForm;
    if (hasGrund && !grund.isEmpty()) {
        try {
            const QStringList fields = grund.split(u',');
            m_loadedDef.m_lngGrundBreite = definitionLong(fields.value(0));
            m_loadedDef.m_lngGrundHoehe = definitionLong(fields.value(1));
        } catch (const std::exception&) {
        }
    }
}

void PrintForm::readDefinitionLine(const DefinitionLine& line, QString& form, QString& printForm, QString& grund, bool& hasPrintForm,
                                   bool& hasGrund)
{
    const QString& v = line.value;
    const QStringList& f = line.fields;
    switch (line.key) {
    case DefinitionLine::Key::Form:
        form = v;
        break;
    case DefinitionLine::Key::ZusatzForm:
        m_loadedDef.m_sZusatzForm = pictureFolder() + v;
        break;
    case DefinitionLine::Key::DsXOffset:
        m_loadedDef.m_dblDsXOffset = definitionNumber(v);
        break;
    case DefinitionLine::Key::DsYOffset:
        m_loadedDef.m_dblDsYOffset = definitionNumber(v);
        break;
    case DefinitionLine::Key::FontSize:
        m_loadedDef.m_dblFontSize = definitionNumber(v);
        break;
    case DefinitionLine::Key::Font:
        m_view.m_sFont = v;
        break;
    case DefinitionLine::Key::ScreenSize:
        m_loadedDef.m_dblScreenSize = definitionNumber(v);
        break;
    case DefinitionLine::Key::PrintForm:
        printForm = v;
        hasPrintForm = true;
        break;
    case DefinitionLine::Key::Printer:
        m_view.m_dblPrnXFak = line.fieldNumber(0);
        m_view.m_dblPrnYFak = line.fieldNumber(1);
        m_loadedDef.m_dblPrnXAdd = line.fieldNumber(2);
        m_loadedDef.m_dblPrnYAdd = line.fieldNumber(3);
        m_loadedDef.m_bPrinterDef = true;
        break;
    case DefinitionLine::Key::Grund:
        grund = v;
        hasGrund = true;
        break;
    case DefinitionLine::Key::Geom:
        AddGeom(line.fieldLong(0), line.fieldLong(1), line.fieldLong(2), line.fieldLong(3),
                line.fieldLong(4), line.fieldLong(5), line.fieldNumber(6), f.value(7),
                line.fieldLong(8), line.fieldLong(9));
        break;
    case DefinitionLine::Key::Format:
        m_loadedDef.m_nFormat = definitionInt(v);
        break;
    case DefinitionLine::Key::Titel:
        m_loadedDef.m_sTitel = v;
        break;
    case DefinitionLine::Key::Kreuz:
        // Accepted for older definitions; its two numbers mean nothing any more.
        break;
    case DefinitionLine::Key::Teil:
        setTeilNr(definitionInt(v));
        break;
    case DefinitionLine::Key::Name:
        m_loadedDef.m_sName = v;
        break;
    case DefinitionLine::Key::SPos:
        addScrollPos(line.position ? line.position : scrollPosOf(line));
        break;
    case DefinitionLine::Key::Pos:
        addPos(line.position ? line.position : posOf(line));
        break;
    }
}

void PrintForm::AddScrollPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, const QString& sDel, int16_t nMode,
                             int32_t lngYDIFF)
{
    addScrollPos(makeScrollPos(sSym, lngWidth, lngPos, sDel, nMode, lngYDIFF));
}

void PrintForm::AddPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, int32_t lngYp, const QString& sDel, int16_t nMode,
                       const QString& sMaxRows, const QString& sFont, int32_t lngFontSize, const QString& strFontBold)
{
    addPos(makePos(sSym, lngWidth, lngPos, lngYp, sDel, nMode, sMaxRows, sFont, lngFontSize, strFontBold));
}

void PrintForm::addScrollPos(std::shared_ptr<const FrmPosi> pos)
{
    if (m_def.m_nAnzScrollPos < kMaxPositions)
        m_loadedDef.m_aScrollPos[size_t(m_loadedDef.m_nAnzScrollPos++)] = std::move(pos);
}

void PrintForm::addPos(std::shared_ptr<const FrmPosi> pos)
{
    if (m_def.m_nAnzPos < kMaxPositions)
        m_loadedDef.m_aPos[size_t(m_loadedDef.m_nAnzPos++)] = std::move(pos);
}

}  // namespace zarp::printform
