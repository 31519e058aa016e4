#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zarp::platform;

namespace {

struct StoreFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("store.reg")); }
};

}  // namespace

TEST_F(StoreFixture, KeysAndValueNamesIgnoreCaseButKeepIt)
{
    RegistryStore s(path());
    ASSERT_TRUE(s.setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"), QStringLiteral("Path"), QStringLiteral("C:\\ZARP\\")));
    EXPECT_EQ(s.stringValue(QStringLiteral("SOFTWARE\\tarvenwerk\\zarp varir-edition\\INSTALL"), QStringLiteral("path")), QStringLiteral("C:\\ZARP\\"));
    EXPECT_EQ(s.subKeys(QStringLiteral("software\\TARVENWERK")), QStringList{QStringLiteral("ZARP Varir-Edition")});
    EXPECT_EQ(s.valueNames(QStringLiteral("Software/Tarvenwerk/ZARP Varir-Edition/Install")), QStringList{QStringLiteral("Path")});
    // Overwriting through another spelling keeps the first spelling.
    ASSERT_TRUE(s.setString(QStringLiteral("software\\tarvenwerk\\zarp varir-edition\\install"), QStringLiteral("PATH"), QStringLiteral("D:\\")));
    EXPECT_EQ(s.valueNames(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install")), QStringList{QStringLiteral("Path")});
}

TEST_F(StoreFixture, MissingIsNotEmptyAndTypesAreKept)
{
    RegistryStore s(path());
    const QString key = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP");
    EXPECT_FALSE(s.value(key, QStringLiteral("LogFile")).has_value());
    EXPECT_FALSE(s.keyExists(key));
    ASSERT_TRUE(s.setString(key, QStringLiteral("LogFile"), QString()));
    ASSERT_TRUE(s.setDword(key, QStringLiteral("SaveLogFile"), -1));
    EXPECT_EQ(s.stringValue(key, QStringLiteral("LogFile")), QString());
    EXPECT_TRUE(s.stringValue(key, QStringLiteral("LogFile")).has_value());
    EXPECT_EQ(s.dwordValue(key, QStringLiteral("SaveLogFile")), -1);
    // A number is not a string and the reverse.
    EXPECT_FALSE(s.stringValue(key, QStringLiteral("SaveLogFile")).has_value());
    EXPECT_FALSE(s.dwordValue(key, QStringLiteral("LogFile")).has_value());
}

TEST_F(StoreFixture, SurvivesAReloadWithAwkwardTextsAndOtherTypes)
{
    const QString key = QStringLiteral("A\\B");
    const QString awkward = QStringLiteral("quote \" back \\ line\nend = [x] äß€");
    {
        RegistryStore s(path());
        ASSERT_TRUE(s.setString(key, QString(), QStringLiteral("default")));
        ASSERT_TRUE(s.setString(key, QStringLiteral("name with \"quotes\""), awkward));
        RegValue multi;
        multi.type = RegType::MultiString;
        multi.raw = QByteArray("a\0b\0\0", 5);
        ASSERT_TRUE(s.setValue(key, QStringLiteral("multi"), multi));
        ASSERT_TRUE(s.setDword(key, QStringLiteral("n"), qint32(0x80000000)));
    }
    RegistryStore again(path());
    EXPECT_EQ(again.stringValue(key, QString()), QStringLiteral("default"));
    EXPECT_EQ(again.stringValue(key, QStringLiteral("name with \"quotes\"")), awkward);
    const auto multi = again.value(key, QStringLiteral("multi"));
    ASSERT_TRUE(multi.has_value());
    EXPECT_EQ(multi->type, RegType::MultiString);
    EXPECT_EQ(multi->raw, QByteArray("a\0b\0\0", 5));
    EXPECT_EQ(again.dwordValue(key, QStringLiteral("n")), qint32(0x80000000));
}

TEST_F(StoreFixture, SeesChangesMadeByAnotherWriter)
{
    RegistryStore reader(path());
    EXPECT_FALSE(reader.keyExists(QStringLiteral("X")));
    RegistryStore writer(path());
    ASSERT_TRUE(writer.setDword(QStringLiteral("X"), QStringLiteral("v"), 7));
    EXPECT_EQ(reader.dwordValue(QStringLiteral("x"), QStringLiteral("V")), 7);
}

TEST_F(StoreFixture, DeleteKeyRemovesSubkeys)
{
    RegistryStore s(path());
    ASSERT_TRUE(s.setDword(QStringLiteral("Root\\Child\\Grandchild"), QStringLiteral("v"), 1));
    ASSERT_TRUE(s.setDword(QStringLiteral("Root\\Other"), QStringLiteral("v"), 2));
    ASSERT_TRUE(s.setDword(QStringLiteral("Rooted"), QStringLiteral("v"), 3));
    EXPECT_TRUE(s.deleteKey(QStringLiteral("root\\child")));
    EXPECT_FALSE(s.keyExists(QStringLiteral("Root\\Child\\Grandchild")));
    EXPECT_EQ(s.subKeys(QStringLiteral("Root")), QStringList{QStringLiteral("Other")});
    EXPECT_TRUE(s.keyExists(QStringLiteral("Rooted")));
    EXPECT_FALSE(s.deleteKey(QStringLiteral("Nothing")));
    EXPECT_TRUE(s.deleteValue(QStringLiteral("Root\\Other"), QStringLiteral("V")));
    EXPECT_FALSE(s.value(QStringLiteral("Root\\Other"), QStringLiteral("v")).has_value());
}

TEST_F(StoreFixture, ReadsAHandWrittenFile)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("REGEDIT4\r\n\r\n; installation\r\n[Software\\Tarvenwerk\\Quellwerk\\Settings]\r\n\"zarp_formspath\"=\"C:\\\\Forms\\\\\"\r\n"
            "\"Width\"=dword:00001c84\r\n\"bad line\r\n\"bin\"=hex:01,ff\r\n");
    f.close();
    RegistryStore s(path());
    EXPECT_EQ(s.stringValue(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath")),
              QStringLiteral("C:\\Forms\\"));
    EXPECT_EQ(s.dwordValue(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("width")), 7300);
    EXPECT_EQ(s.value(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("bin"))->raw, QByteArray("\x01\xff"));
}

TEST_F(StoreFixture, DefaultStoresFollowTheEnvironment)
{
    qputenv("ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("m.reg")).toLocal8Bit());
    qputenv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("u.reg")).toLocal8Bit());
    RegistryStore::resetDefaults();
    EXPECT_EQ(RegistryStore::machine().filePath(), dir.filePath(QStringLiteral("m.reg")));
    EXPECT_EQ(RegistryStore::user().filePath(), dir.filePath(QStringLiteral("u.reg")));
    qunsetenv("ZARP_MACHINE_CONFIG");
    qunsetenv("ZARP_USER_CONFIG");
    RegistryStore::resetDefaults();
}

TEST_F(StoreFixture, UserSettingsGiveTheDefaultWhenMissing)
{
    RegistryStore s(path());
    UserSettings settings(&s);
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1000"));
    ASSERT_TRUE(settings.save(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1440")));
    ASSERT_TRUE(settings.save(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("Empty"), QString()));
    EXPECT_EQ(settings.get(QStringLiteral("zarp"), QStringLiteral("settings"), QStringLiteral("mainleft"), QStringLiteral("1000")), QStringLiteral("1440"));
    // A stored empty text is a value, not a missing key.
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("Empty"), QStringLiteral("x")), QString());
    EXPECT_EQ(settings.all(QStringLiteral("ZARP"), QStringLiteral("Settings")).size(), 2);
    EXPECT_TRUE(settings.remove(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("MainLeft")));
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1000"));
    EXPECT_TRUE(settings.remove(QStringLiteral("ZARP"), QStringLiteral("Settings")));
    EXPECT_TRUE(settings.all(QStringLiteral("ZARP"), QStringLiteral("Settings")).isEmpty());
}
