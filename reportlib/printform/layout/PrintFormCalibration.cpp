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
#include <vector>

namespace zarp::printform {

namespace {

// "The calibration file could not be written:"
constexpr int32_t kTextKalibrierungNichtGeschrieben = 2741;

double calibrationNumber(const QString& field) { return vb::Val(field); }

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

/// A line of a calibration file with a key, split once for every sheet
/// that reads the file.
struct CalibrationLine {
    enum class Key : uint8_t { Printer, Scale, Logo, LogoKoord, LogoZizi, LogoKoordZizi };
    Key key;
    QString value;       // behind the key
    QStringList fields;  // the value split, for the keys with numbers
    bool withFolder;     // the line names a folder ("/" or "\\")
};

namespace {

enum class CalibrationSplit : uint8_t { None, Comma, CommaOrSemicolon };

struct CalibrationKeyText {
    CalibrationLine::Key key;
    QLatin1StringView text;  // with its "="
    CalibrationSplit split;
};

// In the order they are tested: the first key the line begins with is its
// key. SCALE= and the logo coordinates were once written with ",", now with ";".
constexpr CalibrationKeyText kCalibrationKeys[] = {
    {CalibrationLine::Key::Printer, QLatin1StringView("PRINTER="), CalibrationSplit::Comma},
    {CalibrationLine::Key::Scale, QLatin1StringView("SCALE="), CalibrationSplit::CommaOrSemicolon},
    {CalibrationLine::Key::Logo, QLatin1StringView("LOGO="), CalibrationSplit::None},
    {CalibrationLine::Key::LogoKoord, QLatin1StringView("LOGOKOORD="), CalibrationSplit::CommaOrSemicolon},
    {CalibrationLine::Key::LogoZizi, QLatin1StringView("LOGO_ZIZI="), CalibrationSplit::None},
    {CalibrationLine::Key::LogoKoordZizi, QLatin1StringView("LOGOKOORD_ZIZI="), CalibrationSplit::CommaOrSemicolon},
};

struct CalibrationLines {
    std::vector<CalibrationLine> lines;  // lines without a key set nothing and are left out
};

CalibrationLines parseCalibrationLines(const QStringList& lines)
{
    CalibrationLines parsed;
    for (const QString& line : lines) {
        for (const CalibrationKeyText& key : kCalibrationKeys) {
            if (!line.startsWith(key.text))
                continue;
            CalibrationLine& c = parsed.lines.emplace_back(
                CalibrationLine{key.key, line.mid(key.text.size()), {}, line.contains(u'/') || line.contains(u'\\')});
            if (key.split == CalibrationSplit::Comma)
                c.fields = c.value.split(u',');
            else if (key.split == CalibrationSplit::CommaOrSemicolon)
                c.fields = c.value.split(line.contains(u',') ? u',' : u';');
            break;
        }
    }
    return parsed;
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
    if (!path)
        return;
    try {
        // Read and split once per file like the definition itself. A sheet
        // without calibration file is no failure.
        const auto calibration = model::modelState().typeFiles.parsed(*path, &parseCalibrationLines);
        if (!calibration && !QFileInfo::exists(*path))
            return;
        if (!calibration)
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
        for (const CalibrationLine& line : calibration->lines)
            readCalibrationLine(line);
    } catch (const vb::VbError& e) {
        m_prompter.message(e.description() + u'=' + QString::number(e.number()), QString());
    } catch (const std::exception& e) {
        m_prompter.message(QString::fromUtf8(e.what()) + QStringLiteral("=0"), QString());
    }
}

void PrintForm::readCalibrationLine(const CalibrationLine& line)
{
    auto& lib = foundation::lib<foundation::ReportTypeSettings>();
    const QString& v = line.value;
    const QStringList& f = line.fields;
    switch (line.key) {
    case CalibrationLine::Key::Printer:
        m_view.m_dblPrnXFak = calibrationNumber(f.value(0));
        m_view.m_dblPrnYFak = calibrationNumber(f.value(1));
        m_loadedDef.m_dblPrnXAdd = calibrationNumber(f.value(2));
        m_loadedDef.m_dblPrnYAdd = calibrationNumber(f.value(3));
        m_loadedDef.m_bPrinterKdn = true;
        break;
    case CalibrationLine::Key::Scale:
        m_loadedDef.m_dblUserXFak = calibrationNumber(f.value(0));
        m_loadedDef.m_dblUserYFak = calibrationNumber(f.value(1));
        m_loadedDef.m_nUserXAdd = vb::CInt(calibrationNumber(f.value(2)));
        m_loadedDef.m_nUserYAdd = vb::CInt(calibrationNumber(f.value(3)));
        break;
    case CalibrationLine::Key::Logo: {
        const QString typ = lib.AktBerTyp.toLower();
        if ((typ == u"lorvig" || typ == u"lorvign") && model::session().Mandant != u"10") {
            m_loadedDef.m_bLogo = false;
            return;
        }
        m_loadedDef.m_picLogo = common::MessModule::BildLaden(line.withFolder ? v : templatesFolder() + v);
        m_loadedDef.m_bLogo = true;
        break;
    }
    case CalibrationLine::Key::LogoKoord:
        m_loadedDef.m_sngLogoX = float(calibrationNumber(f.value(0)));
        m_loadedDef.m_sngLogoY = float(calibrationNumber(f.value(1)));
        m_loadedDef.m_sngLogoWidth = float(calibrationNumber(f.value(2)));
        m_loadedDef.m_sngLogoHeight = float(calibrationNumber(f.value(3)));
        break;
    case CalibrationLine::Key::LogoZizi:
        m_loadedDef.m_picZiziLogo = common::MessModule::BildLaden(foundation::lib<foundation::LibraryPaths>().DatenPfad + QStringLiteral("vorlagen\\") + v);
        m_loadedDef.m_bZiziLogo = true;
        foundation::lib<foundation::FormSheetState>().g_bZiziLogo = true;
        break;
    case CalibrationLine::Key::LogoKoordZizi:
        m_loadedDef.m_sngZiziX = float(calibrationNumber(f.value(0)));
        m_loadedDef.m_sngZiziY = float(calibrationNumber(f.value(1)));
        m_loadedDef.m_sngZiziWidth = float(calibrationNumber(f.value(2)));
        m_loadedDef.m_sngZiziHeight = float(calibrationNumber(f.value(3)));
        break;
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
