#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace zarp::testing {

/// True when the LibreOffice program soffice loads a text document, that is
/// when its Writer part is installed: LibreOffice installed with Calc alone
/// runs, but refuses every Word document ("source file could not be
/// loaded"). Found out once per program by converting a one-line flat text
/// document, which only Writer reads, with a private profile.
inline bool libreOfficeLoadsTextDocuments(const QString& soffice)
{
    static QHash<QString, bool> known;
    if (soffice.isEmpty())
        return false;
    const auto it = known.constFind(soffice);
    if (it != known.cend())
        return *it;
    QTemporaryDir work;
    const QString document = QDir(work.path()).filePath(QStringLiteral("probe.fodt"));
    QFile file(document);
    bool loads = false;
    if (work.isValid() && file.open(QIODevice::WriteOnly)) {
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text><text:p>probe</text:p></office:text></office:body></office:document>
)");
        file.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(QDir(work.path()).filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("txt"),
                          QStringLiteral("--outdir"), work.path(), document});
        loads = p.waitForFinished(180000) && QFileInfo(QDir(work.path()).filePath(QStringLiteral("probe.txt"))).isFile();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    known.insert(soffice, loads);
    return loads;
}

}  // namespace zarp::testing
