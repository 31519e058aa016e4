#pragma once

#include "platform/text/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace zarp::testing {

/// Counts how often one file is replaced through AtomicFile while the
/// counter lives (one counter at a time), so that a test can tell one
/// save of a file from several.
class ReplaceCounter {
public:
    explicit ReplaceCounter(const QString& path)
    {
        target() = QFile::encodeName(QFileInfo(path).absoluteFilePath());
        replaces() = 0;
        platform::AtomicFile::setRenameFunctionForTesting([](const char* from, const char* to) {
            if (target() == to)
                ++replaces();
            return std::rename(from, to);
        });
    }
    ~ReplaceCounter() { platform::AtomicFile::setRenameFunctionForTesting(nullptr); }
    ReplaceCounter(const ReplaceCounter&) = delete;
    ReplaceCounter& operator=(const ReplaceCounter&) = delete;

    int count() const { return replaces(); }

private:
    static QByteArray& target()
    {
        static QByteArray t;
        return t;
    }
    static int& replaces()
    {
        static int n = 0;
        return n;
    }
};

}  // namespace zarp::testing
