/*
 * Opens document files in the desktop's program unless they count as programs themselves, and
 * turns the paths stored in reports into files and pictures. DateiOeffnen converts the path, asks
 * IstProgrammDatei, which judges the name through IstProgrammName before it looks at the content,
 * and only then hands the file to the opener. Refusals and failures go to the caller's prompter
 * under the title kept in commonState(). AnlagenDatei and BildLaden show no message.
 */
#include "common/MessModuleDocuments.h"

#include "platform/gdi/SharedPictures.h"
#include "platform/registry/Installation.h"
#include "platform/text/FilePass.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "common/CommonState.h"
#include "common/modTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>


namespace zarp::common::MessModule {

namespace {

// The system's result when no program is associated with the file: the
// desktop opener reports only success or failure, and a missing
// association is by far the most common reason.
constexpr int32_t SE_ERR_NOASSOC = 31;

// "Programs and scripts are not opened:" and the file. The number stands in
// the table of each library that opens documents (report and mask), so the
// text comes in that library's current language.
constexpr int32_t kTextProgramNotOpened = 3009;

const QStringList& programSuffixes()
{
    // Entries are in lower case and without the dot, because they are compared exactly with the
    // suffix of a lower-cased name.
    static const QStringList s = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("scr"),
        QStringLiteral("pif"), QStringLiteral("msi"), QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"),
        QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("hta"),
        QStringLiteral("cpl"), QStringLiteral("lnk"), QStringLiteral("jar"), QStringLiteral("sh"), QStringLiteral("bash"),
        QStringLiteral("zsh"), QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("py"), QStringLiteral("pyw"),
        QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"), QStringLiteral("run"),
        QStringLiteral("appimage"), QStringLiteral("desktop"), QStringLiteral("so"), QStringLiteral("dll"),
    };
    return s;
}

const QStringList& programMimeTypes()
{
    static const QStringList s = {
        QStringLiteral("application/x-executable"),     QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),      QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),     QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-java-archive"),   QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),               QStringLiteral("application/x-perl"),
        QStringLiteral("application/x-ruby"),           QStringLiteral("application/x-php"),
        QStringLiteral("application/javascript"),       QStringLiteral("application/x-executable-script"),
    };
    return s;
}

}  // namespace

QString ShellFehlerText(int32_t nErgebnis)
{
    switch (nErgebnis) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Path not found");
    case 5: return QStringLiteral("Access denied");
    case 8: return QStringLiteral("Out of memory");
    case 32: return QStringLiteral("DLL not found");
    case 26: return QStringLiteral("A sharing violation occurred");
    case 27: return QStringLiteral("Incomplete or invalid file association");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transaction failed");
    case 30: return QStringLiteral("DDE busy");
    case 31: return QStringLiteral("No association for file extension");
    case 11: return QStringLiteral("Invalid EXE file or error in EXE image");
    // Shown as unsigned, so a negative code appears in full: -1 gives "0xFFFFFFFF".
    default: return QStringLiteral("Unknown error 0x") + QString::number(quint32(nErgebnis), 16).toUpper();
    }
}

// Judges by the name alone, so the file need not exist. Only the last suffix counts:
// "Plan.pdf.EXE" is lower-cased and found as "exe", while "setup.exe.pdf" is not a program by
// name.
bool IstProgrammName(const QString& sName)
{
    const QString name = QFileInfo(sName).fileName().toLower();
    if (programSuffixes().contains(QFileInfo(name).suffix()))
        return true;
    // The loader takes "libx.so.1.2" as readily as "libx.so".
    static const QRegularExpression versionedLibrary(QStringLiteral(R"(\.so(\.[0-9]+)+$)"));
    return versionedLibrary.match(name).hasMatch();
}

// Goes from the cheapest test to the dearest: name, first bytes, then MIME type. A file that can't
// be opened for reading skips the second test and is still judged by the third.
bool IstProgrammDatei(const QString& sPfad)
{
    const QString path = modTextFile::nativePath(sPfad);
    const QFileInfo info(path);
    if (IstProgrammName(info.fileName()))
        return true;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Four bytes hold the longest of these signatures. The ELF literal is written in two parts
        // because "\x7FE" would be read as one hex escape.
        const QByteArray head = f.read(4);
        if (head.startsWith("#!") || head.startsWith("\x7F" "ELF") || head.startsWith("MZ"))
            return true;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // inherits() also accepts types derived from a listed one, so the list needs only the base
    // types.
    for (const QString& name : programMimeTypes())
        if (type.inherits(name))
            return true;
    return false;
}

void DateiOeffnen(const QString& sPfad, platform::Prompter& prompter)
{
    const QString path = modTextFile::nativePath(sPfad);
    const QFileInfo info(path);
    // An empty path, a missing file and a folder all end here without a message.
    if (sPfad.isEmpty() || !info.isFile())
        return;
    const QString& title = commonState().AppTitle;
    // Attachments come from other people: never run them.
    if (IstProgrammDatei(path)) {
        prompter.message(platform::ResourceModule::ResText(kTextProgramNotOpened).arg(info.absoluteFilePath()), title,
                         platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Warning);
        return;
    }
    if (!platform::DocumentOpener::open(info.absoluteFilePath()))
        prompter.message(ShellFehlerText(SE_ERR_NOASSOC), title, platform::Prompter::Buttons::OkOnly);
}

QString AnlagenDatei(const QString& sPfad)
{
    // Only a plain relative path: a document link ("4;...", "(DMS) ...") or
    // an address names no file of the installation.
    if (sPfad.isEmpty() || platform::PathHelper::isAbsoluteWindowsPath(sPfad) || sPfad.contains(u':') || sPfad.contains(u';'))
        return modTextFile::nativePath(sPfad);
    // Where resolveInside gives no result, the plain conversion below is used, so a returned path
    // is no proof that the file exists.
    if (const auto inside = platform::PathHelper::resolveInside(platform::Installation::root(), sPfad))
        return *inside;
    return modTextFile::nativePath(sPfad);
}

QImage BildLaden(const QString& sPfad)
{
    if (sPfad.isEmpty())
        return {};
    QString path = modTextFile::nativePath(sPfad);
    struct stat st {};
    if (platform::FilePass::stat(path, &st) != 0) {
        // Names in report data were written on a case-insensitive system.
        const QFileInfo info(path);
        const QDir dir = info.dir();
        // Reached only when the exact path fails. Just the file name is matched, so "LOGO.BMP"
        // finds "logo.bmp", but a folder written in the wrong case is not found. The first match
        // wins, and without one the path stays unchanged.
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
                path = dir.filePath(name);
                break;
            }
        }
    }
    return gdi::SharedPictures::picture(path);
}

// Measures in pieces of at most 500 characters and adds the widths: 1200 characters are measured
// as 500, 500 and 200. The rest is already a whole number when it is added, so the sum can differ
// slightly from a single measurement.
int32_t TextBreite(const QString& sText, const std::function<double(const QString&)>& measure)
{
    constexpr qsizetype kTeil = 500;
    if (sText.size() <= kTeil)
        return vb::CLng(measure(sText));
    return vb::CLng(measure(sText.left(kTeil)) + TextBreite(sText.mid(kTeil), measure));
}

// Any answer other than Yes counts as no.
bool FrageJaNein(const QString& sFrage, platform::Prompter& prompter)
{
    return prompter.message(sFrage, commonState().AppTitle, platform::Prompter::Buttons::YesNo, platform::Prompter::Icon::Question) ==
           platform::Prompter::Yes;
}

}  // namespace zarp::common::MessModule
