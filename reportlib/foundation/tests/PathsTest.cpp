/*
 * Checks how special folders are resolved, how server paths are rewritten to local ones and how a
 * folder choice is answered. The folder tests steer the result through XDG_DATA_HOME, the mapping
 * test through DatenPfad in the library state, and the choice test through queued prompter
 * answers. Both suite names are aliases of one fixture and differ only in how the tests are
 * grouped.
 */
#include "FoundationTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/MessModulePaths.h"

#include <QDir>

using namespace zarp::foundation;

namespace {

using GetSysPathTest = testenv::FoundationTest;
using MessModulePathsTest = testenv::FoundationTest;

}  // namespace

TEST_F(GetSysPathTest, SpecialFoldersFollowTheXdgFolders)
{
    const QString data = path(QStringLiteral("xdg-data"));
    setEnv("XDG_DATA_HOME", data);
    // Not created, not checked: the path is given all the same.
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_APPDATA, false, false), data);
    // With the last flag set, a folder that doesn't exist gives an empty text. This has to run
    // before the call with both flags, which creates the folder.
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_APPDATA, false, true), QString());
    EXPECT_FALSE(QDir(data).exists());
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_APPDATA, true, true), data);
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_PROFILE, false, true), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(GetSysPath::SpezialOrdner(0x2B /* common files: none here */, true, false), QString());

    // The data folder exists by now, but AppDatenPfad only appends its own part and doesn't create
    // that subfolder.
    EXPECT_EQ(GetSysPath::AppDatenPfad(), data + QStringLiteral("\\tessaro\\"));
    EXPECT_FALSE(QDir(data + QStringLiteral("/tessaro")).exists());
}

// Without a DatenPfad only the slashes are turned round. With one, the slash before "pcx" goes
// too, so "x/pcx/logo.bmp" becomes "xvorlagen\logo.bmp".
TEST_F(MessModulePathsTest, MapsServerFoldersOnlyWithADataFolder)
{
    struct Case {
        const char* datenPfad;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", "/data/a/pcx/b", "\\data\\a\\pcx\\b"},
        {"C:\\HxZarp\\", "/data/a/pcx/b", "daten\\avorlagen\\b"},
        {"C:\\HxZarp\\", "AFILE=/data/x.zrp", "AFILE=daten\\x.zrp"},
        {"C:\\HxZarp\\", "x/pcx/logo.bmp", "xvorlagen\\logo.bmp"},
        // Only the first of each is mapped, and case counts.
        {"C:\\HxZarp\\", "/data/data/x", "daten\\data\\x"},
        {"C:\\HxZarp\\", "/DATA/x", "\\DATA\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        lib<LibraryPaths>().DatenPfad = QString::fromUtf8(c.datenPfad);
        QString s = QString::fromUtf8(c.in);
        MessModule::PfadAnpassen(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out));
    }
}

TEST_F(MessModulePathsTest, FolderChoiceGoesThroughThePrompter)
{
    zarp::testing::TestPrompter prompter;
    // Answers are handed out in the order they are queued; the empty one comes back as an empty
    // text.
    prompter.answerFolder(QStringLiteral("/srv/formulare")).answerFolder(QString());
    EXPECT_EQ(MessModule::OrdnerWahl(QStringLiteral("Ordner wählen"), zarp::platform::Prompter::installed()), QStringLiteral("/srv/formulare"));
    EXPECT_EQ(MessModule::OrdnerWahl(QStringLiteral("Ordner wählen"), zarp::platform::Prompter::installed()), QString());
    // Stops the test here if a prompt is missing, since the next line reads the first entry.
    ASSERT_EQ(prompter.seen().size(), 2);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Ordner wählen"));
}
