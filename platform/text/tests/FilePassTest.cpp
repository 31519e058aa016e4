#include "platform/registry/RegistryStore.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/FilePass.h"
#include "platform/text/FileStamp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zarp::platform;

namespace {

// Written as another program writes: not through this program's writer.
void writeElsewhere(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

struct FilePassTest : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("type.zrp"));
};

}  // namespace

// Within a pass the first answer about a file stands; the next pass, and
// any question outside a pass, sees the file as it is now. A pass opened
// inside another joins it.
TEST_F(FilePassTest, AFileIsAskedAboutOnceAPass)
{
    writeElsewhere(file, "one");
    std::optional<FileStamp> first;
    {
        const FilePass pass;
        first = FileStamp::of(file);
        ASSERT_TRUE(first);
        writeElsewhere(file, "longer");
        {
            const FilePass inner;
            EXPECT_EQ(FileStamp::of(file), first);
        }
        EXPECT_EQ(FileStamp::of(file), first) << "the inner pass ended the outer one";
    }
    EXPECT_EQ(FileStamp::of(file)->size, 6);
    const FilePass next;
    EXPECT_EQ(FileStamp::of(file)->size, 6);
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(FileStamp::of(file)->size, 6) << "removed during the pass";
    FilePass::forget();
    EXPECT_FALSE(FileStamp::of(file));
}

// What this program writes, and anything the user may have done while a
// question waited, is asked about again within the same pass.
TEST_F(FilePassTest, OwnWritesAndQuestionsAreSeenAtOnce)
{
    writeElsewhere(file, "one");
    const FilePass pass;
    ASSERT_EQ(FileStamp::of(file)->size, 3);
    ASSERT_TRUE(AtomicFile::write(file, "three"));
    EXPECT_EQ(FileStamp::of(file)->size, 5);
    writeElsewhere(file, "seven!!");
    FilePass::forget();
    EXPECT_EQ(FileStamp::of(file)->size, 7);
}

// A settings store read in one load and written anew by another program
// before the next is read again there; its own saves show at once.
TEST_F(FilePassTest, ASettingsStoreRewrittenBetweenPassesIsReadAgain)
{
    const QString path = dir.filePath(QStringLiteral("user.reg"));
    const QString key = QStringLiteral("Software\\VB and VBA Program Settings\\ZARP\\Settings");
    RegistryStore other(dir.filePath(QStringLiteral("other.reg")));
    ASSERT_TRUE(other.setString(key, QStringLiteral("AnsiCodePage"), QStringLiteral("Windows-1250")));
    const QByteArray first = [&] {
        QFile f(other.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    writeElsewhere(path, first);
    RegistryStore store(path);
    {
        const FilePass load;
        EXPECT_EQ(store.stringValue(key, QStringLiteral("AnsiCodePage")), QStringLiteral("Windows-1250"));
    }
    ASSERT_TRUE(other.setString(key, QStringLiteral("AnsiCodePage"), QStringLiteral("ISO-8859-15")));
    QFile again(other.filePath());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    writeElsewhere(path, again.readAll());
    const FilePass load;
    EXPECT_EQ(store.stringValue(key, QStringLiteral("AnsiCodePage")), QStringLiteral("ISO-8859-15"));
    ASSERT_TRUE(store.setString(key, QStringLiteral("AnsiCodePage"), QStringLiteral("Windows-1251")));
    RegistryStore reader(path);
    EXPECT_EQ(reader.stringValue(key, QStringLiteral("AnsiCodePage")), QStringLiteral("Windows-1251"));
}

// Within a pass a path is made canonical folder by folder, each asked about
// once: the result is the system's, links (to folders, files or nothing)
// followed as outside a pass.
TEST_F(FilePassTest, CanonicalPathsAreTheSystemsOnes)
{
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("real/sub")));
    writeElsewhere(root + QStringLiteral("/real/sub/form.frm"), "x");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/form.frm"), root + QStringLiteral("/real/relative.frm")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/dangling")));
    const QStringList paths{root,
                            root + QStringLiteral("/real/sub/form.frm"),
                            root + QStringLiteral("/linked/sub/form.frm"),
                            root + QStringLiteral("/linked/relative.frm"),
                            root + QStringLiteral("/real/sub/missing.frm"),
                            root + QStringLiteral("/real/sub/form.frm/below"),
                            root + QStringLiteral("/dangling"),
                            root + QStringLiteral("/real/../linked/sub"),
                            QStringLiteral("/")};
    const FilePass pass;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(FilePass::canonicalPath(path), QFileInfo(path).canonicalFilePath());
        EXPECT_EQ(FilePass::canonicalPath(path), QFileInfo(path).canonicalFilePath()) << "asked again";
    }
}
