#pragma once

#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/ModelTestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>

namespace zarp::htmlexport::testenv {

/// The sample installation's template folder.
inline QString sampleTemplates() { return QStringLiteral(ZARP_SOURCE_DIR "/resources/install/vorlagen/"); }

/// A report of type vda25 built in memory: cover symbols and values as
/// given, part reports by name with their symbol line and lines.
struct ReportFixture {
    model::Zarp zarp;
    std::shared_ptr<common::csvSep> symbols = std::make_shared<common::csvSep>();

    ReportFixture(const QStringList& syms, const QStringList& values)
    {
        symbols->setQuellstring(syms.join(u'^') + u'^');
        zarp.csvSym(symbols);
        zarp.setDataString(values.join(u'^') + u'^');
    }
    model::TeilBericht& addPart(int16_t n, const QString& name, const QString& symbolLine, const QStringList& lines = {})
    {
        zarp.AddTeilbericht(n, name);
        zarp.m_nAnzTeilberichte = std::max(zarp.m_nAnzTeilberichte, n);
        model::TeilBericht& tb = *zarp.teilBericht(n);
        tb.setSymbols(symbolLine);
        for (qsizetype i = 0; i < lines.size(); ++i)
            tb.AddMerkStr(int16_t(i + 1), lines.at(i));
        return tb;
    }
};

/// Runs a Python program on the arguments and returns what it printed as
/// JSON; skips the test when html5lib is not installed.
inline QJsonObject python(const char* program, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(program)} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline bool haveHtml5lib()
{
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import html5lib")}) == 0;
}

}  // namespace zarp::htmlexport::testenv
