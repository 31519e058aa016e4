/*
 * Checks that registry values come back as texts or numbers with the right status, then how
 * special folders, server paths and folder choices are handled. Values are written straight into
 * the machine store and read back in two ways: RegWertLesen returns a status and fills the
 * caller's Variant, while RegLesen returns the value itself or an Empty Variant. The other tests
 * depend on an environment variable, on DatenPfad in the library state or on a prompter, which
 * they set up before the call.
 */
#include "FoundationTestEnv.h"

#include "platform/registry/RegistryStore.h"
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "reportlib/foundation/Registry.h"
#include "platform/testsupport/TestPrompter.h"

#include <QDir>

using namespace zarp::foundation;
using zarp::platform::RegistryStore;
using zarp::platform::RegType;
using zarp::platform::RegValue;
using zarp::vb::Variant;
using zarp::vb::VarType;

namespace {

using RegistryTest = testenv::FoundationTest;
using GetSysPathTest = testenv::FoundationTest;
using MessModulePathsTest = testenv::FoundationTest;

// Values are stored under this key in the machine store only, which the CurrentUser check relies
// on. The missing key case appends a part that must stay unused.
const QString kKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings");

}  // namespace

TEST_F(RegistryTest, ReadsTextsAndNumbersAndNothingElse)
{
    RegistryStore& m = RegistryStore::machine();
    ASSERT_TRUE(m.setString(kKey, QStringLiteral("zarp_formspath"), QStringLiteral("C:\\Daten\\")));
    ASSERT_TRUE(m.setString(kKey, QStringLiteral("leer"), QString()));
    // The number has its top bit set, so it reads back as a signed Long: 2147483649 - 4294967296 =
    // -2147483647.
    ASSERT_TRUE(m.setDword(kKey, QStringLiteral("zahl"), qint32(0x80000001)));
    // Binary is neither text nor number, so this value stands for the types that reading refuses.
    RegValue raw;
    raw.type = RegType::Binary;
    raw.raw = QByteArray("\x01\x02", 2);
    ASSERT_TRUE(m.setValue(kKey, QStringLiteral("roh"), raw));

    struct Case {
        const char* name;
        QString key;
        QString value;
        int32_t status;
        Variant expected;
    };
    // The first case asks in capitals for a name stored in small letters, as value names ignore
    // case. A missing value under an existing key gives ERROR_FILE_NOT_FOUND. A missing key
    // already fails in open, and the handle it returns then leads to ERROR_INVALID_HANDLE.
    const Case cases[] = {
        {"text", kKey, QStringLiteral("ZARP_FORMSPATH"), 0, Variant(QStringLiteral("C:\\Daten\\"))},
        {"empty text", kKey, QStringLiteral("leer"), 0, Variant(QString())},
        {"negative number", kKey, QStringLiteral("zahl"), 0, Variant(int32_t(-2147483647))},
        {"other type", kKey, QStringLiteral("roh"), Registry::TYPE_NOT_HANDLED, Variant(QStringLiteral("untouched"))},
        {"missing value", kKey, QStringLiteral("fehlt"), Registry::ERROR_FILE_NOT_FOUND, Variant(QStringLiteral("untouched"))},
        {"missing key", kKey + QStringLiteral("\\Nix"), QStringLiteral("Path"), Registry::ERROR_INVALID_HANDLE,
         Variant(QStringLiteral("untouched"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset text shows whether the call wrote to the holder: after a failure it must
        // still be there.
        Variant holder(QStringLiteral("untouched"));
        EXPECT_EQ(Registry::RegWertLesen(Registry::open(Registry::Root::LocalMachine, c.key), c.value, holder), c.status);
        EXPECT_EQ(holder, c.expected);
        // RegLesen gives the value or nothing.
        const Variant read = Registry::RegLesen(Registry::Root::LocalMachine, c.key, c.value);
        // Status 0 is success; an empty text counts as a value here and must not come back as
        // Empty.
        if (c.status == 0)
            EXPECT_EQ(read, c.expected);
        else
            EXPECT_EQ(read.type(), VarType::Empty);
    }
    // Pins the type as well: a stored number arrives as Long and not as its digits in a text.
    EXPECT_EQ(Registry::RegLesen(Registry::Root::LocalMachine, kKey, QStringLiteral("zahl")).type(), VarType::Long);
    // The roots are separate stores; nothing converts to the empty text.
    EXPECT_EQ(Registry::RegLesen(Registry::Root::CurrentUser, kKey, QStringLiteral("zarp_formspath")).toString(), QString());
}

// The checks build on each other: the folder is missing until the call with both flags creates it,
// so their order can't be changed.
TEST_F(GetSysPathTest, SpecialFoldersFollowTheXdgFolders)
{
    const QString data = path(QStringLiteral("xdg-data"));
    setEnv("XDG_DATA_HOME", data);
    // Not created, not checked: the path is given all the same.
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_APPDATA, false, false), data);
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_APPDATA, false, true), QString());
    EXPECT_FALSE(QDir(data).exists());
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_APPDATA, true, true), data);
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_EQ(GetSysPath::SpezialOrdner(GetSysPath::CSIDL_PROFILE, false, true), QDir::cleanPath(QDir::homePath()));
    // An id without a folder here gives an empty text even when creation is asked for.
    EXPECT_EQ(GetSysPath::SpezialOrdner(0x2B /* common files: none here */, true, false), QString());

    // The result ends in a backslash, so a file name can be appended directly.
    EXPECT_EQ(GetSysPath::AppDatenPfad(), data + QStringLiteral("\\tessaro\\"));
    EXPECT_FALSE(QDir(data + QStringLiteral("/tessaro")).exists());
}

// DatenPfad acts as a switch: its own text never shows up in the results, only whether it is empty
// matters.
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
        // PfadAnpassen reads this from the library state, so it must be set before the call.
        lib().MessModule.DatenPfad = QString::fromUtf8(c.datenPfad);
        QString s = QString::fromUtf8(c.in);
        // Works on the argument itself, so each case needs its own copy.
        MessModule::PfadAnpassen(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out));
    }
}

TEST_F(MessModulePathsTest, FolderChoiceGoesThroughThePrompter)
{
    // Has to exist before OrdnerWahl is called, as both calls take their answers from it.
    zarp::testing::TestPrompter prompter;
    prompter.answerFolder(QStringLiteral("/srv/formulare")).answerFolder(QString());
    EXPECT_EQ(MessModule::OrdnerWahl(QStringLiteral("Ordner wählen"), 0), QStringLiteral("/srv/formulare"));
    // Leaving the second argument out leads to the same prompter as passing 0.
    EXPECT_EQ(MessModule::OrdnerWahl(QStringLiteral("Ordner wählen")), QString());
    ASSERT_EQ(prompter.seen().size(), 2);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Ordner wählen"));
}
