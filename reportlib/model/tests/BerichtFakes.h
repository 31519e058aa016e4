#pragma once

#include "reportlib/model/tests/BerichtFakesCore.h"

#include <gtest/gtest.h>

namespace zarp::model::testenv {

inline const bool kFakeFailuresFailTests = (fakeFailure() = [](const QString& m) { ADD_FAILURE() << m.toStdString(); }, true);

/// Writes an ANSI text file (CR LF) below root, creating its folders.
inline void writeFile(const QString& root, const QString& rel, const QStringList& lines)
{
    const QString path = root + u'/' + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(platform::TextFile::writeLines(path, lines, platform::TextEncoding::Ansi)) << path.toStdString();
}

/// The calls with runs of equal names folded: "AddMaskPos x3".
inline QStringList folded(const QStringList& calls)
{
    QStringList out;
    QString last;
    int run = 0;
    auto flush = [&] {
        if (run > 0)
            out << (run == 1 ? last : last + QStringLiteral(" x") + QString::number(run));
    };
    for (const QString& c : calls) {
        // Header fields fold by name, grid columns by grid and kind.
        QString key = c.startsWith(u"AddMaskPos(") ? QStringLiteral("AddMaskPos") : c;
        if (c.startsWith(u"AddScrollData(") && c.endsWith(u",false)"))
            key = c.section(u',', 0, 0) + QStringLiteral(",POSI)");
        if (key == last) {
            ++run;
            continue;
        }
        flush();
        last = key;
        run = 1;
    }
    flush();
    return out;
}

}  // namespace zarp::model::testenv
