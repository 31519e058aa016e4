#include "platform/office/LegacyConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace zarp::platform::office {

namespace {

using Reason = OfficeError::Reason;

// A conversion that takes longer than this is taken as hung.
constexpr int kTimeoutMs = 180 * 1000;

// The private profile: macros of the converted documents never run, whatever
// the user's own LibreOffice allows.
const char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

// The LibreOffice profile of this process: made once (the first start of a
// profile takes most of a conversion's time), private to the user, removed
// when the process ends.
QString privateProfile()
{
    static QTemporaryDir folder;
    static const bool ready = [] {
        if (!folder.isValid() || !QDir().mkpath(folder.filePath(QStringLiteral("user"))))
            return false;
        QFile settings(folder.filePath(QStringLiteral("user/registrymodifications.xcu")));
        return settings.open(QIODevice::WriteOnly) && settings.write(kProfileSettings) > 0;
    }();
    return ready ? folder.path() : QString();
}

}  // namespace

bool LegacyConverter::isLegacy(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"xls" || suffix == u"xlt" || suffix == u"doc";
}

QString LegacyConverter::program()
{
    for (const QString& name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString LegacyConverter::convert(const QString& path, const QString& outFolder, const QString& extension)
{
    const QString soffice = program();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (soffice.isEmpty()) {
        throw OfficeError(Reason::NoConverter, 429,
                          QStringLiteral("The file \"%1\" is in the old binary Office format, which can only be read when "
                                         "LibreOffice is installed. Install LibreOffice or save the file as %2.")
                              .arg(QFileInfo(path).fileName(), suffix == u"doc" ? QStringLiteral(".docx") : QStringLiteral(".xlsx")));
    }
    const QString target = !extension.isEmpty() ? extension : suffix == u"doc" ? QStringLiteral("docx") : QStringLiteral("xlsx");
    // One conversion at a time: they share the profile, and LibreOffice
    // hands a second start with the same profile to the running one.
    static QMutex running;
    const QMutexLocker lock(&running);
    const QString profile = privateProfile();
    QTemporaryDir work;
    if (!work.isValid() || profile.isEmpty())
        throw OfficeError(Reason::NotWritten, 75, QStringLiteral("No temporary folder for converting \"%1\".").arg(path));
    const QString input = QDir(work.path()).filePath(QStringLiteral("in"));
    const QString output = QDir(work.path()).filePath(QStringLiteral("out"));
    QDir().mkpath(input);
    QDir().mkpath(output);
    // A copy under a plain name: the user's file name never reaches the
    // command line, and LibreOffice's output name is known.
    const QString copy = QDir(input).filePath(QStringLiteral("document.") + suffix);
    if (!QFile::copy(path, copy))
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" cannot be read.").arg(path));

    QProcess process;
    process.setProgram(soffice);
    process.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"), QStringLiteral("--nodefault"), QStringLiteral("--nologo"),
                          QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), output, copy});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    const bool finished = process.waitForStarted() && process.waitForFinished(kTimeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    const QString produced = QDir(output).filePath(QStringLiteral("document.") + target);
    if (!finished || process.exitCode() != 0 || !QFileInfo(produced).isFile()) {
        throw OfficeError(Reason::ConversionFailed, 75,
                          QStringLiteral("LibreOffice could not convert \"%1\" to %2.").arg(QFileInfo(path).fileName(), target));
    }
    const QString result = QDir(outFolder).filePath(QFileInfo(path).completeBaseName() + u'.' + target);
    QFile::remove(result);
    if (!QFile::copy(produced, result))
        throw OfficeError(Reason::NotWritten, 75, QStringLiteral("The converted file \"%1\" could not be written.").arg(result));
    return result;
}

}  // namespace zarp::platform::office
