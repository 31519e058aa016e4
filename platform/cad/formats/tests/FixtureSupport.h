/*
 * Gives the tests their input: paths and bytes of files in the fixtures folder, the reference
 * values for one fixture out of expected.json, and a search for a Python that can import ezdxf.
 * Read failures come back as empty values, not as errors.
 */
#pragma once

#include "platform/cad/CadDrawing.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Fixture paths and the reference values make_fixtures.py wrote.

namespace zarp::cad::testing {

inline QString fixture(const QString& name)
{
    return QStringLiteral(ZARP_SOURCE_DIR "/platform/cad/formats/tests/fixtures/") + name;
}

inline QByteArray fixtureBytes(const QString& name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing file, bad JSON or an unknown name all give an empty object, whose numbers read as 0.
inline QJsonObject expected(const QString& name)
{
    return QJsonDocument::fromJson(fixtureBytes(QStringLiteral("expected.json"))).object().value(name).toObject();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// The system Python that has ezdxf (setup.sh installs python3-ezdxf), or empty.
inline QString pythonWithEzdxf()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (candidate.isEmpty())
            continue;
        QProcess p;
        p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        // A candidate that cannot start or runs past 30 seconds is passed over.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return {};
}

}  // namespace zarp::cad::testing
