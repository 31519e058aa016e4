// The IMDS hand-over's file side: the kind line from the file's own name
// and the lines up to the stop line.
#include "reportlib/formats/imds/ImdsDatei.h"

#include "platform/vb/VbError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zarp::imdsimport::ImdsArtZeile;
using zarp::imdsimport::ImdsZeilenLesen;

namespace {

TEST(ImdsDatei, KindLineComesFromTheFilesOwnName)
{
    struct Row {
        const char* name;
        const char* path;
        const char* kind;
    };
    // The rows cover both separators, dots in folder names and a path without a folder. In
    // "C:\\Company\\x.dat" the prefix sits only in the folder, so the kind must stay empty.
    const Row rows[] = {
        {"company file", "C:\\imds\\Company_4711.dat", "EDS_Company"},
        {"pure substances", "/data/imds/Reinstoffe.dat", "EDS_Reinstoffe"},
        {"case is kept", "C:\\imds\\reinstoffe.dat", ""},
        {"folder with a dot", "C:\\imds.2026\\Company_4711.dat", "EDS_Company"},
        {"unix folder with a dot", "/home/u/v1.2/Reinstoffe_x.dat", "EDS_Reinstoffe"},
        {"mixed separators", "C:\\a.b/c.d\\Company.dat", "EDS_Company"},
        {"no folder", "Company.dat", "EDS_Company"},
        {"other file", "C:\\imds\\Material.dat", ""},
        {"company only in the folder", "C:\\Company\\x.dat", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ImdsArtZeile(QString::fromUtf8(r.path)), QString::fromUtf8(r.kind));
    }
}

TEST(ImdsDatei, LinesStopBeforeTheFirstContactLineInBothEncodings)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("A;1\r\nB;\u00e4\r\nCONTACT_IDs;x\r\nC;3\r\n");
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    QByteArray utf16("\xff\xfe", 2);
    // size() counts 16-bit units, hence the factor 2 for the byte count. The bytes are in the
    // host's order, which fits the FF FE mark on a little-endian machine.
    utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The first two rows must give the same two lines although their bytes differ. Lower-case
    // "contact_ids" is handed over like other lines, because the stop comparison keeps case, so
    // that row expects four lines.
    const Row rows[] = {
        {"ANSI with stop line", QByteArray("A;1\r\nB;\xe4\r\nCONTACT_IDs;x\r\nC;3\r\n"), {"A;1", QStringLiteral("B;\u00e4")}},
        {"UTF-16 with stop line", utf16, {"A;1", QStringLiteral("B;\u00e4")}},
        {"no stop line, no final line break", QByteArray("A\nB\ncontact_ids\nC"), {"A", "B", "contact_ids", "C"}},
        {"empty file", QByteArray(), {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.filePath(QStringLiteral("Company.dat"));
        QFile f(path);
        // Each row reuses the same path, so Truncate is needed to drop the bytes of the row
        // before.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.bytes);
        // Closing writes out buffered bytes before the reader opens the file.
        f.close();
        QStringList got;
        const int n = ImdsZeilenLesen(path, [&](const QString& l) { got << l; });
        EXPECT_EQ(got, r.lines);
        // The returned count must match the calls made to the callback, with the stop line not
        // counted.
        EXPECT_EQ(n, r.lines.size());
    }
}

TEST(ImdsDatei, AMissingFileFails)
{
    // The folder is new and empty, so the name is sure not to exist.
    QTemporaryDir dir;
    EXPECT_THROW(ImdsZeilenLesen(dir.filePath(QStringLiteral("missing.dat")), [](const QString&) {}), zarp::vb::VbError);
}

}  // namespace
