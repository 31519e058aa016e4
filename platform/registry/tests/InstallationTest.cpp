/*
 * Checks on a real file system that the per-user folder is a directory of mode 0700 and not a
 * link, whatever lay at its name before, and that removing a tree leaves the targets of links
 * alone. The fixture redirects the temporary folder and sets up a "victim" folder with known
 * content. The tests plant links to it, call Installation or SafeFolder, and then compare the
 * victim's mode or files with what was set up.
 */
#include "platform/registry/Installation.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/SafeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zarp::platform;

namespace {

/// The per-user folder with the system's temporary folder moved into the
/// test's own folder, where "another user" can plant names beforehand.
class UserDirTest : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        // The victim gets one file and an explicit mode, because the mode mkpath gives depends on
        // the umask. A write or a chmod through a planted link then shows up as a difference.
        IsolatedTest::SetUp();
        QDir().mkpath(path(QStringLiteral("tmp")));
        setEnv("TMPDIR", path(QStringLiteral("tmp")));
        QDir().mkpath(path(QStringLiteral("victim")));
        writeBytes(path(QStringLiteral("victim/keep.txt")), "keep");
        ::chmod(QFile::encodeName(path(QStringLiteral("victim"))).constData(), 0755);
    }
    // For the effective user id 1000 this is "<test folder>/tmp/zarp-1000".
    QString sharedName() const { return path(QStringLiteral("tmp/zarp-")) + QString::number(::geteuid()); }
    static int modeOf(const QString& p)
    {
        struct stat st {};
        // lstat describes a link itself, where stat would give its target's mode. A missing path
        // gives -1, which equals no real mode.
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // ASSERT_TRUE leaves just this helper when it fails, and it needs a function that returns
    // void.
    void plantLink(const QString& at) { ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), at)); }
};

}  // namespace

TEST_F(UserDirTest, TheFolderIsUserOnlyAndNeverALinkWhateverWasThereBefore)
{
    enum class Found { Nothing, OpenFolder, Link, File };
    struct Case {
        const char* what;
        Found own;     // what lies at the configured name
        Found shared;  // what lies at "<tmp>/zarp-<uid>"
        const char* expected;  // "own", "shared" or "fresh"
    };
    // A directory at the configured name is used even when it was open to others. A link or a file
    // there moves the choice to the shared name, and when that is taken in the same way, to a new
    // name that starts with the shared one and "-".
    const Case cases[] = {
        {"missing", Found::Nothing, Found::Nothing, "own"},
        {"left open to others", Found::OpenFolder, Found::Nothing, "own"},
        {"a link", Found::Link, Found::Nothing, "shared"},
        {"a file", Found::File, Found::Nothing, "shared"},
        {"a link, the shared name left open", Found::Link, Found::OpenFolder, "shared"},
        {"a link, the shared name a link too", Found::Link, Found::Link, "fresh"},
        {"a file, the shared name a file too", Found::File, Found::File, "fresh"},
    };
    auto plant = [&](Found f, const QString& at) {
        switch (f) {
        case Found::Nothing: break;
        case Found::OpenFolder:
            // The chmod has to follow, since the umask would normally take the write bits for
            // others from a new folder.
            QDir().mkpath(at);
            ::chmod(QFile::encodeName(at).constData(), 0777);
            break;
        case Found::Link: plantLink(at); break;
        case Found::File: writeBytes(at, "x"); break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one test folder, so what the last one planted or created goes first,
        // "fresh" folders with their varying names included.
        SafeFolder::removeTree(path(QStringLiteral("state")));
        for (const QString& name : QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            SafeFolder::removeTree(path(QStringLiteral("tmp/")) + name);
        plant(c.own, path(QStringLiteral("state")));
        plant(c.shared, sharedName());

        const QString dir = Installation::userDir();
        ASSERT_FALSE(dir.isEmpty());
        const QString expected = c.expected;
        if (expected == u"own")
            EXPECT_EQ(dir.toStdString(), path(QStringLiteral("state")).toStdString());
        else if (expected == u"shared")
            EXPECT_EQ(dir.toStdString(), sharedName().toStdString());
        else
            EXPECT_TRUE(dir.startsWith(sharedName() + u'-')) << dir.toStdString();
        // isDir follows links and would accept a link to the victim, so the link is asked about
        // separately.
        EXPECT_FALSE(SafeFolder::isLink(dir));
        EXPECT_TRUE(QFileInfo(dir).isDir());
        // This also covers the cases where the folder was found with mode 0777.
        EXPECT_EQ(modeOf(dir), 0700);
        // What a planted link points at is neither used nor changed.
        EXPECT_EQ(modeOf(path(QStringLiteral("victim"))), 0755);
        EXPECT_EQ(QDir(path(QStringLiteral("victim"))).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
        // Asked again, the same folder.
        EXPECT_EQ(Installation::userDir(), dir);
    }
}

// Covers a link to a folder inside the tree, a link to a file inside it, and a link that is itself
// the path to remove.
TEST_F(UserDirTest, RemovingATreeUnlinksLinksAndNeverEmptiesWhatTheyPointAt)
{
    const QString work = path(QStringLiteral("work"));
    QDir().mkpath(work + QStringLiteral("/sub"));
    writeBytes(work + QStringLiteral("/sub/a.txt"), "a");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), work + QStringLiteral("/sub/inner")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim/keep.txt")), work + QStringLiteral("/file-link")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), path(QStringLiteral("top"))));

    EXPECT_TRUE(SafeFolder::removeTree(work));
    EXPECT_FALSE(QFileInfo::exists(work));
    // A link given as the folder itself goes; its target stays whole.
    EXPECT_TRUE(SafeFolder::removeTree(path(QStringLiteral("top"))));
    // QFileInfo::exists looks at a link's target, so isLink is the question that tells whether the
    // link itself is gone.
    EXPECT_FALSE(SafeFolder::isLink(path(QStringLiteral("top"))));
    EXPECT_EQ(bytesOf(path(QStringLiteral("victim/keep.txt"))), "keep");
    // Removing what is not there counts as success, which lets callers clear a path without
    // looking first.
    EXPECT_TRUE(SafeFolder::removeTree(path(QStringLiteral("never-there"))));
}
