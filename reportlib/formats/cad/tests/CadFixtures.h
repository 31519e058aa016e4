#pragma once

#include <QString>

namespace zarp::cadimport::test {

/// A fixture of one reader's tests: reportlib/formats/cad/<format>/tests/fixtures/<name>.
inline QString fixture(const char* format, const char* name)
{
    return QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/") + QLatin1String(format) + QStringLiteral("/tests/fixtures/") + QLatin1String(name);
}

}  // namespace zarp::cadimport::test
