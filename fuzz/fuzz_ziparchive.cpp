// The archive reader: any bytes given as an archive either unpack into the
// target folder or are refused; nothing is ever written beside it, every
// file unpacked lies directly in it, and a refused archive leaves it empty.
#include "fuzz/FuzzEnv.h"

#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QDirIterator>

using zarp::platform::zip::ExtractLimits;
using zarp::platform::zip::ZipArchive;

// Each run rebuilds the folder, extracts once and then judges the result only by what lies on
// disk. Only VbError counts as a refusal; another exception leaves the function and stops the
// fuzzer. Returning -1 keeps the input out of the corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString base = zarp::fuzz::workDir() + QStringLiteral("/zip");
    // Files left by the previous input would be counted as this one's, so the whole folder goes
    // first.
    QDir(base).removeRecursively();
    QDir().mkpath(base + QStringLiteral("/target"));
    const QString zipFile = zarp::fuzz::writeInput(QStringLiteral("input.zip"), data, size);
    // The archive is moved into the base folder so that its listing has exactly two expected
    // names.
    QFile::rename(zipFile, base + QStringLiteral("/input.zip"));

    bool refused = false;
    QStringList written;
    try {
        written = ZipArchive(ExtractLimits{256 * 1024, 1024 * 1024, 200}).Extract(base + QStringLiteral("/input.zip"),
                                                                                   base + QStringLiteral("/target"));
    } catch (const zarp::vb::VbError&) {
        refused = true;
    }
    // Hidden and system entries are asked for too, so that dot files and broken links show up. The
    // listing is sorted by name, which the comparison with "input.zip", "target" relies on.
    const QStringList beside = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (beside != QStringList{QStringLiteral("input.zip"), QStringLiteral("target")})
        zarp::fuzz::fail("something was written beside the target folder", beside.join(u','));
    QStringList found;
    // The search descends into subfolders so that a failure names the nested entry itself.
    QDirIterator it(base + QStringLiteral("/target"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || info.isDir() || info.absolutePath() != QDir(base + QStringLiteral("/target")).absolutePath())
            zarp::fuzz::fail("an unpacked entry is not a plain file directly in the target folder", it.filePath());
        found << it.filePath();
    }
    if (refused && !found.isEmpty())
        zarp::fuzz::fail("a refused archive left files", found.join(u','));
    if (!refused && found.size() != written.size())
        zarp::fuzz::fail("the files found differ from those reported", found.join(u','));
    return 0;
}
