#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zarp::pdf::testtools {

/// Output of a poppler tool (pdftotext, pdfinfo, pdffonts...); empty when it failed.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& file) { return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}); }

}  // namespace zarp::pdf::testtools
