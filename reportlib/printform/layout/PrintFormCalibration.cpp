// The calibration file <NAME>.kdn beside the definitions: what a site sets
// for its own printer and paper (printer factors, stretch and shift for
// pre-printed paper) and its logos.
#include "common/CommonState.h"
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/ReportSession.h"

#include <QFileInfo>

#include <cmath>

namespace zarp::printform {

namespace {

// "The calibration file could not be written:"
constexpr int32_t kTextKalibrierungNichtGeschrieben = 2741;

double calibrationNumber(const QString& field) { return vb::Val(field); }

bool calibrationKey(const QString& line, QLatin1String key, QString& rest)
{
    if (!line.startsWith(key))
        return false;
    rest = line.mid(key.size());
    return true;
}

// SCALE= and the logo coordinates were once written with ",", now with ";".
QStringList splitCalibrationList(const QString& line, const QString& rest)
{
    return rest.split(line.contains(u',') ? u',' : u';');
}

// Plain decimal notation, "." as decimal point, no exponent and no
// trailing zeros: 1.0 is written as 1.
QString plainNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 10);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

}  // namespace

std::optional<QString> PrintForm::calibrationPath() const
{
    const auto path = model::Bericht::TypOrdnerDatei(m_def.m_sName + QStringLiteral(".kdn"), m_def.m_sPelmoraPath);
    if (!path)
        return std::nullopt;
    return common::modTextFile::nativePath(*path);
}

void PrintForm::ReadPrivateData(const QString& sName)
{
    const auto path = model::Bericht::TypOrdnerDatei(sName + QStringLiteral(".kdn"), m_def.m_sPelmoraPath);
    if (!path || !QFileInfo::exists(*path))
        return;
    try {
        // Read once per file like the definition itself.
        const auto lines = model::modelState().typeFiles.lines(*path);
        if (!lines)
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        for (const QString& line : *lines)
            readCalibrationLine(line);
    } catch (const vb::VbError& e) {
        m_prompter.message(e.description() + u'=' + QString::number(e.number()), QString());
    } catch (const std::exception& e) {
        m_prompter.message(QString::fromUtf8(e.what()) + QStringLiteral("=0"), QString());
    }
}

void PrintForm::readCalibrationLine(const QString& line)
{
    auto& lib = foundation::lib<foundation::ReportTypeSettings>();
    QString v;
    if (calibrationKey(line, QLatin1String("PRINTER="), v)) {
        const QStringList f = v.split(u',');
        m_view.m_dblPrnXFak = calibrationNumber(f.value(0));
        m_view.m_dblPrnYFak = calibrationNumber(f.value(1));
        m_loadedDef.m_dblPrnXAdd = calibrationNumber(f.value(2));
        m_loadedDef.m_dblPrnYAdd = calibrationNumber(f.value(3));
        m_loadedDef.m_bPrinterKdn = true;
    } else if (calibrationKey(line, QLatin1String("SCALE="), v)) {
        const QStringList f = splitCalibrationList(line, v);
        m_loadedDef.m_dblUserXFak = calibrationNumber(f.value(0));
        m_loadedDef.m_dblUserYFak = calibrationNumber(f.value(1));
        m_loadedDef.m_nUserXAdd = vb::CInt(calibrationNumber(f.value(2)));
        m_loadedDef.m_nUserYAdd = vb::CInt(calibrationNumber(f.value(3)));
    } else if (calibrationKey(line, QLatin1String("LOGO="), v)) {
        const QString typ = lib.AktBerTyp.toLower();
        if ((typ == u"lorvig" || typ == u"lorvign") && model::session().Mandant != u"10") {
            m_loadedDef.m_bLogo = false;
            return;
        }
        const QString path = line.contains(u'/') || line.contains(u'\\') ? v : templatesFolder() + v;
        m_loadedDef.m_picLogo = common::MessModule::BildLaden(path);
        m_loadedDef.m_bLogo = true;
    } else if (calibrationKey(line, QLatin1String("LOGOKOORD="), v)) {
        const QStringList f = splitCalibrationList(line, v);
        m_loadedDef.m_sngLogoX = float(calibrationNumber(f.value(0)));
        m_loadedDef.m_sngLogoY = float(calibrationNumber(f.value(1)));
        m_loadedDef.m_sngLogoWidth = float(calibrationNumber(f.value(2)));
        m_loadedDef.m_sngLogoHeight = float(calibrationNumber(f.value(3)));
    } else if (calibrationKey(line, QLatin1String("LOGO_ZIZI="), v)) {
        m_loadedDef.m_picZiziLogo = common::MessModule::BildLaden(foundation::lib<foundation::LibraryPaths>().DatenPfad + QStringLiteral("vorlagen\\") + v);
        m_loadedDef.m_bZiziLogo = true;
        foundation::lib<foundation::FormSheetState>().g_bZiziLogo = true;
    } else if (calibrationKey(line, QLatin1String("LOGOKOORD_ZIZI="), v)) {
        const QStringList f = splitCalibrationList(line, v);
        m_loadedDef.m_sngZiziX = float(calibrationNumber(f.value(0)));
        m_loadedDef.m_sngZiziY = float(calibrationNumber(f.value(1)));
        m_loadedDef.m_sngZiziWidth = float(calibrationNumber(f.value(2)));
        m_loadedDef.m_sngZiziHeight = float(calibrationNumber(f.value(3)));
    }
}

bool PrintForm::WritePrivateData()
{
    const QString printerLine = QStringLiteral("PRINTER=") + plainNumber(m_view.m_dblPrnXFak) + u',' + plainNumber(m_view.m_dblPrnYFak) + u',' +
                                plainNumber(m_def.m_dblPrnXAdd) + u',' + plainNumber(m_def.m_dblPrnYAdd);
    const QString scaleLine = QStringLiteral("SCALE=") + plainNumber(m_def.m_dblUserXFak) + u';' + plainNumber(m_def.m_dblUserYFak) + u';' +
                              QString::number(m_def.m_nUserXAdd) + u';' + QString::number(m_def.m_nUserYAdd);
    QString error;
    const auto path = calibrationPath();
    if (!path) {
        error = m_def.m_sName + QStringLiteral(".kdn");
    } else {
        // Only the two lines the sheet owns are replaced (the last of each key
        // is the one read back, so earlier copies go); logos, comments and
        // anything else a site put into the file stay where they are.
        QStringList lines;
        platform::TextEncoding encoding =
            common::commonState().UnicodeDateien ? platform::TextEncoding::Utf16Le : platform::TextEncoding::Ansi;
        bool ok = true;
        if (QFileInfo::exists(*path)) {
            platform::TextEncoding found = encoding;
            const auto read = platform::TextFile::readLines(*path, &error, &found);
            if (!read) {
                ok = false;
            } else {
                lines = *read;
                encoding = found;
                if (!lines.isEmpty() && lines.last().isEmpty())
                    lines.removeLast();
            }
        }
        if (ok) {
            QStringList out;
            bool printerDone = !m_def.m_bPrinterKdn, scaleDone = false;
            for (const QString& line : std::as_const(lines)) {
                if (line.startsWith(QLatin1String("PRINTER="))) {
                    if (!printerDone)
                        out << printerLine;
                    printerDone = true;
                } else if (line.startsWith(QLatin1String("SCALE="))) {
                    if (!scaleDone)
                        out << scaleLine;
                    scaleDone = true;
                } else {
                    out << line;
                }
            }
            if (!printerDone)
                out.prepend(printerLine);
            if (!scaleDone)
                out << scaleLine;
            // A logo path that the code page cannot hold would be lost in ANSI.
            if (encoding == platform::TextEncoding::Ansi &&
                platform::TextFile::decodeAnsi(platform::TextFile::encodeRaw(out.join(u'\n'), encoding)) != out.join(u'\n'))
                encoding = platform::TextEncoding::Utf16Le;
            if (platform::TextFile::writeLines(*path, out, encoding, &error))
                return true;
        }
        error = *path + QStringLiteral(" (") + error + u')';
    }
    m_prompter.message(platform::ResourceModule::ResText(kTextKalibrierungNichtGeschrieben) + u' ' + error,
                       common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                       platform::Prompter::Icon::Critical);
    return false;
}

}  // namespace zarp::printform
