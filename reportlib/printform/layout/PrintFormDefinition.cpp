// The print form definition file: one KEY=value line per setting, keys in
// upper case at the very start of the line; POS=, SPOS= and GEOM= add an
// entry per line, every other key overwrites.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/ReportModelState.h"

namespace zarp::printform {

namespace {

// The number at the start of a field, "." as decimal point in every locale.
double definitionNumber(const QString& field) { return vb::Val(field); }
int32_t definitionLong(const QString& field) { return vb::CLng(definitionNumber(field)); }
int16_t definitionInt(const QString& field) { return vb::CInt(definitionNumber(field)); }

// The rest of the line when it begins with the key (with its "=").
bool takeKey(const QString& line, QLatin1String key, QString& rest)
{
    if (!line.startsWith(key))
        return false;
    rest = line.mid(key.size());
    return true;
}

}  // namespace

void PrintForm::setSFileName(const QString& sPath)
{
    // The columns change: a pagination under way ends on the old ones.
    finishPagination();
    m_loadedDef.m_nAnzScrollPos = 0;
    m_loadedDef.m_nAnzPos = 0;
    m_loadedDef.m_nFormat = 1;

    // Every report opened sets its sheets' definitions again, mostly the
    // same files as before: their lines are read once while they stay.
    const auto lines = model::modelState().typeFiles.lines(sPath);
    if (!lines)
        throw vb::VbError(53, QStringLiteral("File not found: ") + sPath);
    QString form, printForm, grund, kreuz;
    bool hasPrintForm = false, hasGrund = false, hasKreuz = false;
    int lineNumber = 0;
    for (const QString& line : *lines) {
        ++lineNumber;
        try {
            readDefinitionLine(line, form, printForm, grund, kreuz, hasPrintForm, hasGrund, hasKreuz);
        } catch (const vb::VbError& e) {
            // The key and the line: what the user has to correct in the file.
            throw vb::VbError(e.number(), QStringLiteral("%1= (line %2): %3").arg(line.section(u'=', 0, 0), QString::number(lineNumber),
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
    // KREUZ= is accepted for older definitions; its two numbers mean nothing
    // any more.
    Q_UNUSED(hasKreuz);
    Q_UNUSED(kreuz);
}

void PrintForm::readDefinitionLine(const QString& line, QString& form, QString& printForm, QString& grund, QString& kreuz,
                                   bool& hasPrintForm, bool& hasGrund, bool& hasKreuz)
{
    QString v;
    if (takeKey(line, QLatin1String("FORM="), v)) {
        form = v;
    } else if (takeKey(line, QLatin1String("ZUSATZFORM="), v)) {
        m_loadedDef.m_sZusatzForm = pictureFolder() + v;
    } else if (takeKey(line, QLatin1String("DSXOFFSET="), v)) {
        m_loadedDef.m_dblDsXOffset = definitionNumber(v);
    } else if (takeKey(line, QLatin1String("DSYOFFSET="), v)) {
        m_loadedDef.m_dblDsYOffset = definitionNumber(v);
    } else if (takeKey(line, QLatin1String("FONTSIZE="), v)) {
        m_loadedDef.m_dblFontSize = definitionNumber(v);
    } else if (takeKey(line, QLatin1String("FONT="), v)) {
        m_view.m_sFont = v;
    } else if (takeKey(line, QLatin1String("SCREENSIZE="), v)) {
        m_loadedDef.m_dblScreenSize = definitionNumber(v);
    } else if (takeKey(line, QLatin1String("PRINTFORM="), v)) {
        printForm = v;
        hasPrintForm = true;
    } else if (takeKey(line, QLatin1String("PRINTER="), v)) {
        const QStringList f = v.split(u',');
        m_view.m_dblPrnXFak = definitionNumber(f.value(0));
        m_view.m_dblPrnYFak = definitionNumber(f.value(1));
        m_loadedDef.m_dblPrnXAdd = definitionNumber(f.value(2));
        m_loadedDef.m_dblPrnYAdd = definitionNumber(f.value(3));
        m_loadedDef.m_bPrinterDef = true;
    } else if (takeKey(line, QLatin1String("GRUND="), v)) {
        grund = v;
        hasGrund = true;
    } else if (takeKey(line, QLatin1String("GEOM="), v)) {
        const QStringList f = v.split(u',');
        AddGeom(definitionLong(f.value(0)), definitionLong(f.value(1)), definitionLong(f.value(2)), definitionLong(f.value(3)),
                definitionLong(f.value(4)), definitionLong(f.value(5)), definitionNumber(f.value(6)), f.value(7),
                definitionLong(f.value(8)), definitionLong(f.value(9)));
    } else if (takeKey(line, QLatin1String("FORMAT="), v)) {
        m_loadedDef.m_nFormat = definitionInt(v);
    } else if (takeKey(line, QLatin1String("TITEL="), v)) {
        m_loadedDef.m_sTitel = v;
    } else if (takeKey(line, QLatin1String("KREUZ="), v)) {
        kreuz = v;
        hasKreuz = true;
    } else if (takeKey(line, QLatin1String("TEIL="), v)) {
        setTeilNr(definitionInt(v));
    } else if (takeKey(line, QLatin1String("NAME="), v)) {
        m_loadedDef.m_sName = v;
    } else if (takeKey(line, QLatin1String("SPOS="), v)) {
        const QStringList f = v.split(u',');
        AddScrollPos(f.value(0), definitionLong(f.value(3)), definitionLong(f.value(2)), f.value(1), definitionInt(f.value(4)),
                     definitionLong(f.value(5)));
    } else if (takeKey(line, QLatin1String("POS="), v)) {
        const QStringList f = v.split(u',');
        AddPos(f.value(0), definitionLong(f.value(3)), definitionLong(f.value(2)), definitionLong(f.value(4)), f.value(1),
               definitionInt(f.value(5)), f.value(6), f.value(7), definitionLong(f.value(8)), f.value(9));
    }
}

void PrintForm::AddScrollPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, const QString& sDel, int16_t nMode,
                             int32_t lngYDIFF)
{
    if (m_def.m_nAnzScrollPos >= kMaxPositions)
        return;
    auto p = std::make_shared<FrmPosi>();
    p->lngPos = lngPos;
    p->lngWidth = lngWidth;
    p->sSym = sSym;
    p->sDel = sDel;
    p->nMode = nMode;
    p->lngYDIFF = lngYDIFF;
    m_loadedDef.m_aScrollPos[size_t(m_loadedDef.m_nAnzScrollPos)] = std::move(p);
    ++m_loadedDef.m_nAnzScrollPos;
}

void PrintForm::AddPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, int32_t lngYp, const QString& sDel, int16_t nMode,
                       const QString& sMaxRows, const QString& sFont, int32_t lngFontSize, const QString& strFontBold)
{
    if (m_def.m_nAnzPos >= kMaxPositions)
        return;
    auto p = std::make_shared<FrmPosi>();
    p->lngPos = lngPos;
    p->lngWidth = lngWidth;
    p->lngYp = lngYp;
    p->sSym = sSym;
    p->sDel = sDel;
    p->nMode = nMode;
    p->MaxRows = sMaxRows;
    p->font = sFont;
    p->FontSize = lngFontSize;
    p->FontBold = strFontBold.toLower() == u"bold";
    m_loadedDef.m_aPos[size_t(m_loadedDef.m_nAnzPos)] = std::move(p);
    ++m_loadedDef.m_nAnzPos;
}

}  // namespace zarp::printform
