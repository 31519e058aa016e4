/*
 * Saves a loaded sample as report, backup and XML export under a fixed umask and compares each
 * file's permission bits, then saves over a file whose mode was changed.
 */
#include "ReportFileFixture.h"

#include "reportlib/model/ReportFileEngine.h"

#include <sys/stat.h>

using namespace zarp;
using namespace zarp::model::testenv;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    // The mask drops the file type bits. A failed stat gives mode_t(-1), which equals no masked
    // mode, so a missing file fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Reports, backups and exports are data: the user's umask decides who reads them.
class ReportFileModeTest : public ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        // The umask belongs to the whole process, so the old one is kept for TearDown. With 022, a
        // file created with 0666 ends up 0644.
        oldMask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(oldMask);
        ReportFileFixture::TearDown();
    }
    mode_t oldMask = 0;
};

}  // namespace

TEST_F(ReportFileModeTest, SavedReportsBackupsAndExportsFollowTheUmask)
{
    ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);

    const QString report = tmp(QStringLiteral("report.bfr"));
    ASSERT_TRUE(engine.SendMessWerte(report));
    EXPECT_EQ(modeOf(report), mode_t(0644));

    // "tmp" is no file name here: it makes the engine write to BackupPfad().
    ASSERT_TRUE(engine.SendMessWerte(QStringLiteral("tmp")));
    EXPECT_EQ(modeOf(engine.BackupPfad()), mode_t(0644));

    const QString xml = tmp(QStringLiteral("report.xml"));
    ASSERT_TRUE(engine.SaveXml(xml));
    EXPECT_EQ(modeOf(xml), mode_t(0644));

    // Saving again over a file the user made group-writable keeps that.
    ASSERT_EQ(::chmod(QFile::encodeName(report).constData(), 0664), 0);
    ASSERT_TRUE(engine.SendMessWerte(report));
    // A newly created file would show 0644, since the umask 022 clears the group's write bit.
    EXPECT_EQ(modeOf(report), mode_t(0664));
}
