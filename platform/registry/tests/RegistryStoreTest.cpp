/*
 * Exercises the registry store and the settings layer on real files in a temporary folder. Most
 * tests write through one store object and read through a second one on the same path, so that the
 * answer has to come from the file and not from memory. Others feed hand-written exports to the
 * parser, let forked processes write at the same time or get killed while saving, and put
 * obstacles in the way of a save. The format tests need no file, and a last one checks the text
 * shown to a user after a failed save.
 */
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/StoreObstacles.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace zarp::platform;

namespace {

// The folder is new for each test and goes with the fixture; store.reg does not exist in it until
// a test writes it.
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
    // The query is in another case, but the answer has the spelling the key was created with.
    EXPECT_EQ(s.subKeys(QStringLiteral("software\\TARVENWERK")), QStringList{QStringLiteral("ZARP Varir-Edition")});
    // Also covers "/" as separator, which the store turns into "\".
    EXPECT_EQ(s.valueNames(QStringLiteral("Software/Tarvenwerk/ZARP Varir-Edition/Install")), QStringList{QStringLiteral("Path")});
    // Overwriting through another spelling keeps the first spelling.
    ASSERT_TRUE(s.setString(QStringLiteral("software\\tarvenwerk\\zarp varir-edition\\install"), QStringLiteral("PATH"), QStringLiteral("D:\\")));
    EXPECT_EQ(s.valueNames(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install")), QStringList{QStringLiteral("Path")});
}

// A stored empty text, an absent value and a value of another type must stay distinguishable to a
// caller.
TEST_F(StoreFixture, MissingIsNotEmptyAndTypesAreKept)
{
    RegistryStore s(path());
    const QString key = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP");
    EXPECT_FALSE(s.value(key, QStringLiteral("LogFile")).has_value());
    EXPECT_FALSE(s.keyExists(key));
    ASSERT_TRUE(s.setString(key, QStringLiteral("LogFile"), QString()));
    ASSERT_TRUE(s.setDword(key, QStringLiteral("SaveLogFile"), -1));
    // An optional without a value compares unequal to any text, so this fails if the empty text is
    // lost.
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
    // The text holds what the line-based form uses itself: quotes, backslashes, "=", brackets and
    // a line break, which would split the value in two if it were written as it is.
    const QString awkward = QStringLiteral("quote \" back \\ line\nend = [x] äß€");
    {
        // The scope ends this store before the file is read again.
        RegistryStore s(path());
        ASSERT_TRUE(s.setString(key, QString(), QStringLiteral("default")));
        ASSERT_TRUE(s.setString(key, QStringLiteral("name with \"quotes\""), awkward));
        RegValue multi;
        multi.type = RegType::MultiString;
        // The length is given because the bytes contain zeros; without it QByteArray would stop
        // after "a".
        multi.raw = QByteArray("a\0b\0\0", 5);
        ASSERT_TRUE(s.setValue(key, QStringLiteral("multi"), multi));
        // Bit 31 alone is the smallest signed number, -2147483648, so the sign has to survive the
        // hexadecimal form.
        ASSERT_TRUE(s.setDword(key, QStringLiteral("n"), qint32(0x80000000)));
    }
    RegistryStore again(path());
    EXPECT_EQ(again.stringValue(key, QString()), QStringLiteral("default"));
    EXPECT_EQ(again.stringValue(key, QStringLiteral("name with \"quotes\"")), awkward);
    const auto multi = again.value(key, QStringLiteral("multi"));
    ASSERT_TRUE(multi.has_value());
    EXPECT_EQ(multi->type, RegType::MultiString);
    EXPECT_EQ(multi->raw, QByteArray("a\0b\0\0", 5));
    // Read back as a signed number, 80000000 must not be taken for one that does not fit.
    EXPECT_EQ(again.dwordValue(key, QStringLiteral("n")), qint32(0x80000000));
}

TEST_F(StoreFixture, SeesChangesMadeByAnotherWriter)
{
    RegistryStore reader(path());
    // Makes the reader look while there is no file yet, so the later read has to notice that one
    // appeared.
    EXPECT_FALSE(reader.keyExists(QStringLiteral("X")));
    RegistryStore writer(path());
    ASSERT_TRUE(writer.setDword(QStringLiteral("X"), QStringLiteral("v"), 7));
    EXPECT_EQ(reader.dwordValue(QStringLiteral("x"), QStringLiteral("V")), 7);
}

TEST_F(StoreFixture, DeleteKeyRemovesSubkeys)
{
    RegistryStore s(path());
    // Names only the deepest key; Root and Root\Child come into being as its parents.
    ASSERT_TRUE(s.setDword(QStringLiteral("Root\\Child\\Grandchild"), QStringLiteral("v"), 1));
    ASSERT_TRUE(s.setDword(QStringLiteral("Root\\Other"), QStringLiteral("v"), 2));
    ASSERT_TRUE(s.setDword(QStringLiteral("Rooted"), QStringLiteral("v"), 3));
    EXPECT_TRUE(s.deleteKey(QStringLiteral("root\\child")));
    EXPECT_FALSE(s.keyExists(QStringLiteral("Root\\Child\\Grandchild")));
    // "Rooted" begins with the letters of "Root" but lies beside it, so a search by prefix without
    // the separator would go wrong here.
    EXPECT_EQ(s.subKeys(QStringLiteral("Root")), QStringList{QStringLiteral("Other")});
    EXPECT_TRUE(s.keyExists(QStringLiteral("Rooted")));
    // Deleting a key that does not exist is reported as false.
    EXPECT_FALSE(s.deleteKey(QStringLiteral("Nothing")));
    EXPECT_TRUE(s.deleteValue(QStringLiteral("Root\\Other"), QStringLiteral("V")));
    EXPECT_FALSE(s.value(QStringLiteral("Root\\Other"), QStringLiteral("v")).has_value());
}

TEST_F(StoreFixture, ReadsAHandWrittenFile)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has CRLF line ends, a comment and a name without its closing quote. The values
    // after that broken line must still be read.
    f.write("REGEDIT4\r\n\r\n; installation\r\n[Software\\Tarvenwerk\\Quellwerk\\Settings]\r\n\"zarp_formspath\"=\"C:\\\\Forms\\\\\"\r\n"
            "\"Width\"=dword:00001c84\r\n\"bad line\r\n\"bin\"=hex:01,ff\r\n");
    // Closing flushes the buffered bytes; without it the store could find an empty or partial
    // file.
    f.close();
    RegistryStore s(path());
    EXPECT_EQ(s.stringValue(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath")),
              QStringLiteral("C:\\Forms\\"));
    // 1c84 is 0x1c * 256 + 0x84 = 7168 + 132 = 7300.
    EXPECT_EQ(s.dwordValue(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("width")), 7300);
    EXPECT_EQ(s.value(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("bin"))->raw, QByteArray("\x01\xff"));
}

TEST_F(StoreFixture, DefaultStoresFollowTheEnvironment)
{
    qputenv("ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("m.reg")).toLocal8Bit());
    qputenv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("u.reg")).toLocal8Bit());
    // machine() and user() are cached, so new variables take effect after a reset.
    RegistryStore::resetDefaults();
    EXPECT_EQ(RegistryStore::machine().filePath(), dir.filePath(QStringLiteral("m.reg")));
    EXPECT_EQ(RegistryStore::user().filePath(), dir.filePath(QStringLiteral("u.reg")));
    // The variables and the cached stores would outlive this test and point later ones in the same
    // process at a deleted folder. The checks above are EXPECTs, so a failure still reaches this
    // cleanup.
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
    // MainLeft and Empty; a value with an empty text is listed too.
    EXPECT_EQ(settings.all(QStringLiteral("ZARP"), QStringLiteral("Settings")).size(), 2);
    EXPECT_TRUE(settings.remove(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("MainLeft")));
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000")), QStringLiteral("1000"));
    // No key is given, so the whole section goes, including "Empty", which is still in it.
    EXPECT_TRUE(settings.remove(QStringLiteral("ZARP"), QStringLiteral("Settings")));
    EXPECT_TRUE(settings.all(QStringLiteral("ZARP"), QStringLiteral("Settings")).isEmpty());
}

namespace {

// A file that cannot be opened gives empty bytes, so the content checks on it fail.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QFile closes and flushes at the end of the function, so the bytes are there when a store
// opens the path next.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QString kSettings = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings");

// Every form a registry export may hold, and lines the store cannot read.
const QByteArray kExport =
    "REGEDIT4\r\n"
    "\r\n"
    "[Software\\Tarvenwerk\\Quellwerk\\Settings]\r\n"
    "; kept comment\r\n"
    "\"Titel\"=hex(1):4d,61,c3,9f,00\r\n"
    "\"Breite\"=hex(4):84,1c,00,00\r\n"
    "\"Pfad\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,\\\r\n"
    "  00,00\r\n"
    "\"Kurz\"=dword:2a\r\n"
    "\"Bin\"=hex:01,ff\r\n"
    "\"Kaputt\"=hex:01,zz,03\r\n"
    "\"Zuviel\"=dword:123456789\r\n"
    "\"DreiByte\"=hex(4):01,02,03\r\n"
    "\"offen\r\n"
    "\"Rest\"=\"text\"\r\n"
    "[Software\\VB and VBA Program Settings\\ZARP\\Settings]\r\n"
    "\"AnsiCodePage\"=hex:zz\r\n";

}  // namespace

// Follows one export through reading, an unrelated change, a second read and two replacements.
// What the store cannot interpret must neither turn into a wrong value nor get lost when the file
// is rewritten.
TEST_F(StoreFixture, ValuesKeptAsBytesAndUnreadableLinesSurviveARewrite)
{
    writeFile(path(), kExport);
    RegistryStore s(path());
    // What can be read exactly is read.
    EXPECT_EQ(s.stringValue(kSettings, QStringLiteral("Titel")), QStringLiteral("Maß"));
    // The bytes 84,1c,00,00 have the lowest first: 0x00001c84 = 7300, the same number as in dword
    // form.
    EXPECT_EQ(s.dwordValue(kSettings, QStringLiteral("Breite")), 7300);
    // Fewer than eight digits are accepted: 2a is 2 * 16 + 10 = 42.
    EXPECT_EQ(s.dwordValue(kSettings, QStringLiteral("Kurz")), 42);
    const auto pfad = s.value(kSettings, QStringLiteral("Pfad"));
    ASSERT_TRUE(pfad.has_value());
    EXPECT_EQ(pfad->type, RegType::ExpandString);
    // Seven UTF-16 units of two bytes, the closing zero included, joined from the value's two
    // lines.
    EXPECT_EQ(pfad->raw, QByteArray("%\0H\0O\0M\0E\0%\0\0\0", 14));
    // A malformed hex list is no other bytes, an oversized number no number.
    for (const char* name : {"Kaputt", "Zuviel", "DreiByte"}) {
        SCOPED_TRACE(name);
        // The three fail for different reasons: "zz" is no hexadecimal byte, nine digits do not
        // fit 32 bits, and a dword needs four bytes instead of three. They are still present as
        // values, which tells them apart from missing ones.
        const auto v = s.value(kSettings, QString::fromLatin1(name));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->type, RegType::Unreadable);
        EXPECT_FALSE(s.dwordValue(kSettings, QString::fromLatin1(name)).has_value());
    }
    // A setting the store cannot read gives the caller's default.
    UserSettings settings(&s);
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("AnsiCodePage"), QStringLiteral("Windows-1252")),
              QStringLiteral("Windows-1252"));

    // Each unreadable line is reported with its line number.
    const QList<int> lines{11, 12, 13, 14, 17};
    QList<int> reported;
    for (const RegProblem& p : s.problems())
        reported << p.line;
    EXPECT_EQ(reported, lines);
    EXPECT_EQ(s.problems().at(0).text, QStringLiteral("\"Kaputt\"=hex:01,zz,03"));

    // An unrelated change rewrites the file: every line read comes back as written.
    ASSERT_TRUE(s.setString(kSettings, QStringLiteral("Neu"), QStringLiteral("n")));
    const QByteArray rewritten = fileBytes(path());
    for (const QByteArray& line : kExport.split('\n')) {
        // Trimming drops the "\r" left by the split and the indent of a continued line, so "
        // 00,00" is looked for as "00,00". Key headers are left out of the comparison.
        const QByteArray l = line.trimmed();
        if (!l.isEmpty() && !l.startsWith("[")) {
            EXPECT_TRUE(rewritten.contains(l)) << l.constData() << "\n--- in ---\n" << rewritten.constData();
        }
    }
    RegistryStore again(path());
    EXPECT_EQ(again.stringValue(kSettings, QStringLiteral("Titel")), QStringLiteral("Maß"));
    EXPECT_EQ(again.dwordValue(kSettings, QStringLiteral("Breite")), 7300);
    // The comparison covers the stored text as well as type and bytes, so the value must also have
    // kept its written form.
    EXPECT_EQ(again.value(kSettings, QStringLiteral("Pfad")), pfad);
    EXPECT_EQ(again.value(kSettings, QStringLiteral("Kaputt")), s.value(kSettings, QStringLiteral("Kaputt")));
    EXPECT_EQ(again.stringValue(kSettings, QStringLiteral("Neu")), QStringLiteral("n"));
    // Kaputt, Zuviel, DreiByte, the line "offen" and AnsiCodePage, all unchanged by the added
    // value.
    EXPECT_EQ(again.problems().size(), 5);

    // A changed copy of a read value is written in its new form.
    auto width = *again.value(kSettings, QStringLiteral("Breite"));
    // The copy still carries "hex(4):84,1c,00,00" as its stored text. If the store wrote that
    // back, the file would say 7300 and not 99.
    width.number = 99;
    ASSERT_TRUE(again.setValue(kSettings, QStringLiteral("Breite"), width));
    EXPECT_EQ(RegistryStore(path()).dwordValue(kSettings, QStringLiteral("breite")), 99);
    // Replacing an unreadable value ends its problem.
    ASSERT_TRUE(again.setDword(kSettings, QStringLiteral("Zuviel"), 1));
    // Five problems before, less "Zuviel", which is now a proper dword.
    EXPECT_EQ(RegistryStore(path()).problems().size(), 4);
}

TEST_F(StoreFixture, VersionFiveTextsAreUtf16)
{
    // Under this header hex(1) holds UTF-16 with the low byte first: 41,00 is "A" and ac,20 is
    // U+20AC, the euro sign. "odd" has three bytes, one and a half units, and cannot be text.
    writeFile(path(), "Windows Registry Editor Version 5.00\r\n\r\n[K]\r\n\"t\"=hex(1):41,00,ac,20,00,00\r\n\"odd\"=hex(1):41,00,ac\r\n");
    RegistryStore s(path());
    EXPECT_EQ(s.stringValue(QStringLiteral("K"), QStringLiteral("t")), QStringLiteral("A€"));
    EXPECT_EQ(s.value(QStringLiteral("K"), QStringLiteral("odd"))->type, RegType::Unreadable);
    // An unrelated change that forces a rewrite. The file came with CRLF line ends; the check
    // below expects the new one to end its header with "\n" alone.
    ASSERT_TRUE(s.setDword(QStringLiteral("K"), QStringLiteral("n"), 1));
    // The header stays, so the bytes keep their meaning.
    EXPECT_TRUE(fileBytes(path()).startsWith("Windows Registry Editor Version 5.00\n"));
    EXPECT_EQ(RegistryStore(path()).stringValue(QStringLiteral("K"), QStringLiteral("t")), QStringLiteral("A€"));
}

// The input itself need not come back byte for byte, but one pass must reach a form that further
// passes no longer change. Otherwise a file would drift with every save.
TEST(RegistryStoreFormat, ParseSerializeParseGivesTheSameStore)
{
    const char* inputs[] = {
        "",
        "REGEDIT4\n[A]\n\"x\"=\"1\"\n",
        "\xEF\xBB\xBFREGEDIT4\n[A]\n@=dword:00000001\n",
        // A continued list running into the end of the file.
        "REGEDIT4\n[A]\n\"x\"=hex:01,\\\n 02, \\",
        "REGEDIT4\n[A]\n\"x\"=hex:01,\\ \n\n\"y\"=\"after\"\n",
        // Lines outside a key, before any key and after a key without a name.
        "\"lost\"=\"1\"\n; note\n[A]\n\"a\"=\"1\"\n[]\n\"b\"=\"2\"\n[B]\n\"c\"=\"3\"\n",
        "REGEDIT4\n[A]\n\"a\" = \"spaced\"\n\"b\"=junk\n\"c\"=\n[a]\n\"A\"=\"twice\"\n",
        "junk first\nREGEDIT4\r\r\n[A\\\\B/C]\n\"q\\\"\\\\\"=\"v\\n\\r\"\ttrailing\n",
        "Windows Registry Editor Version 5.00\n[A]\n\"s\"=hex(1):41,00\n\"e\"=hex(0):\n\"big\"=hex(ffffffff):00\n",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const auto first = RegistryStore::parseBytes(QByteArray(input));
        const QByteArray bytes = RegistryStore::serializeBytes(first);
        const auto second = RegistryStore::parseBytes(bytes);
        // Document's comparison leaves out the problems, whose line numbers may differ between the
        // input and the serialized form.
        EXPECT_EQ(second, first) << bytes.constData();
        // Equal documents could still be written differently, so the bytes are compared as well.
        EXPECT_EQ(RegistryStore::serializeBytes(second), bytes);
    }
}

namespace {

const QString kApp = QStringLiteral("Zarp");
const QString kSection = QStringLiteral("Settings");

/// Runs body in a child process that ends without running any destructor
/// of the test's objects; returns the child's id.
template <typename Body>
pid_t inChild(Body body)
{
    // The child has a copy of the test's objects. Leaving through _exit keeps it from running
    // their destructors, among them the one that would delete the parent's temporary folder. A
    // failed fork gives -1 to the caller, which checks for it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

// Waits for the child and collects it. A child that was ended by a signal counts as failed, just
// like one with a non-zero exit code.
bool exitedCleanly(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST_F(StoreFixture, TwoProgramsWritingOneStoreLoseNothing)
{
    // One writes key by key, the other in groups; each writes its own keys.
    constexpr int kEach = 60;
    // Written before either child starts, so a child that saved from a stale or empty document
    // would lose it.
    ASSERT_TRUE(RegistryStore(path()).setString(kSettings, QStringLiteral("Vorher"), QStringLiteral("da")));
    // A failed check in the child would not show up in the parent's test result, so a failure
    // travels as exit code 1. The child opens its own store, as a separate program would.
    const pid_t single = inChild([&] {
        RegistryStore s(path());
        for (int i = 0; i < kEach; ++i)
            if (!s.setString(kSettings, QStringLiteral("a%1").arg(i), QString::number(i)))
                ::_exit(1);
    });
    const pid_t grouped = inChild([&] {
        RegistryStore s(path());
        UserSettings settings(&s);
        // Steps of three: i = 0 saves b0 to b2 as one change and i = 57 saves b57 to b59, 20 saves
        // in all.
        for (int i = 0; i < kEach; i += 3) {
            QList<QPair<QString, QString>> values;
            for (int k = i; k < i + 3; ++k)
                values.append({QStringLiteral("b%1").arg(k), QString::number(k)});
            if (!settings.save(kApp, kSection, values))
                ::_exit(1);
        }
    });
    ASSERT_GT(single, 0);
    ASSERT_GT(grouped, 0);
    EXPECT_TRUE(exitedCleanly(single));
    EXPECT_TRUE(exitedCleanly(grouped));

    RegistryStore s(path());
    UserSettings settings(&s);
    EXPECT_EQ(s.stringValue(kSettings, QStringLiteral("Vorher")), QStringLiteral("da"));
    // All 120 values must be there. One that is missing means that a writer replaced the file
    // without the other's latest change.
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(s.stringValue(kSettings, QStringLiteral("a%1").arg(i)), QString::number(i)) << i;
        EXPECT_EQ(settings.find(kApp, kSection, QStringLiteral("b%1").arg(i)), QString::number(i)) << i;
    }
}

TEST_F(StoreFixture, ASaveOfSeveralKeysKilledHalfWayLeavesAllOldOrAllNew)
{
    const QStringList keys{QStringLiteral("ArbeitsModus"), QStringLiteral("ArbeitsModusKopf"), QStringLiteral("Herkunft_0"),
                           QStringLiteral("Herkunft_1"),  QStringLiteral("Herkunft_2"),       QStringLiteral("FillAutoMaterialBlatt"),
                           QStringLiteral("SeitenAnzahl"), QStringLiteral("EmailAnhang"),     QStringLiteral("AnzahlNester")};
    // Gives all keys the same number, so that a file mixing two saves shows up as two different
    // numbers.
    const auto generation = [&](int g) {
        QList<QPair<QString, QString>> values;
        for (const QString& k : keys)
            values.append({k, QString::number(g)});
        return values;
    };
    {
        // Gives the first round a complete old state, matching the "0" that last starts with.
        RegistryStore s(path());
        ASSERT_TRUE(UserSettings(&s).save(kApp, kSection, generation(0)));
    }
    // A writer saves without pause and reports each save through a pipe;
    // it is killed a little after one of its first saves, so that the kill
    // lands in the middle of a later one.
    constexpr int kKills = 40;
    QString last = QStringLiteral("0");
    for (int round = 0; round < kKills; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t writer = inChild([&] {
            ::close(pipeEnds[0]);
            RegistryStore s(path());
            UserSettings settings(&s);
            // Round 2 writes 200001, 200002 and so on, so its numbers stay apart from those of
            // other rounds. The byte goes into the pipe after a successful save, which lets the
            // parent count finished saves.
            for (int g = 1;; ++g)
                if (settings.save(kApp, kSection, generation(round * 100000 + g)) && ::write(pipeEnds[1], "s", 1) != 1)
                    ::_exit(1);
        });
        ASSERT_GT(writer, 0);
        ::close(pipeEnds[1]);
        // The parent has closed its own write end, so if the writer dies early the read returns 0
        // and the test fails instead of waiting forever.
        char done = 0;
        // Waits for one, two or three saves depending on the round. The pause after it varies from
        // 0 to 3999 microseconds but is the same in each run: round 0 gives 0 and round 1 gives
        // 3761. The kill thus hits different points of a save.
        for (int saves = 0; saves <= round % 3; ++saves)
            ASSERT_EQ(::read(pipeEnds[0], &done, 1), 1);
        ::usleep(useconds_t((round * 2654435761u) % 4000));
        ::kill(writer, SIGKILL);
        // Once the writer is collected no save of it can still be running, so the file read below
        // is what the kill left behind.
        ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
        ::close(pipeEnds[0]);

        // A new store has to cope with whatever the killed writer left, its lock file included.
        RegistryStore s(path());
        UserSettings settings(&s);
        const QString first = settings.get(kApp, kSection, keys.first());
        for (const QString& k : keys)
            ASSERT_EQ(settings.get(kApp, kSection, k), first) << "round " << round << ", key " << k.toStdString();
        // Each writer saved at least once before it died.
        EXPECT_NE(first, last) << "round " << round;
        // The next writer uses higher numbers, so finding this value again would mean that its
        // reported saves did not last.
        last = first;
    }
}

TEST_F(StoreFixture, AKeyThatCannotBeSetLeavesTheOthersOfItsSave)
{
    RegistryStore s(path());
    bool inner = true;
    // The key "\" is nothing but a separator and normalizes to an empty path, so that call fails.
    // The group as a whole still counts as saved, because its outcome speaks for the file.
    ASSERT_TRUE(s.changeTogether([&] {
        EXPECT_TRUE(s.setString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
        EXPECT_FALSE(s.setString(QStringLiteral("\\"), QStringLiteral("y"), QStringLiteral("2")));
        // A nested group joins this one.
        inner = bool(s.changeTogether([&] { s.setDword(QStringLiteral("B"), QStringLiteral("z"), 3); }));
        // Readers inside the group see its changes before they are saved.
        EXPECT_EQ(s.stringValue(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    }));
    EXPECT_TRUE(inner);
    // The reads inside the group could be served from memory; this store shows that both the outer
    // and the nested change reached the file.
    RegistryStore again(path());
    EXPECT_EQ(again.stringValue(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(again.dwordValue(QStringLiteral("B"), QStringLiteral("z")), 3);
}

// A save that cannot be made says why, changes nothing, and the next save
// after the obstacle is gone goes through: another program holding the
// lock past the wait, a folder that takes no files, and a file that cannot
// be replaced although its lock and its content can be had.
TEST_F(StoreFixture, ASaveThatCannotBeMadeSaysWhyAndChangesNothing)
{
    using Kind = SaveOutcome::Kind;
    using std::chrono::milliseconds;
    // The test does not create "config", so the first save has to make the folder.
    const QString store = dir.filePath(QStringLiteral("config/user.reg"));
    // The obstacles have different types. A shared_ptr<void> still runs the right destructor, so
    // one table can hold them all, and letting go of the pointer removes the obstacle.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> obstruct;
        Kind expected;
    };
    const Case cases[] = {
        {"lock held",
         [&] {
             auto holder = std::make_shared<zarp::testing::StoreLockHolder>(store);
             EXPECT_TRUE(holder->holding());
             return std::shared_ptr<void>(holder);
         },
         Kind::Locked},
        {"folder takes no files",
         [&] {
             auto blocked = std::make_shared<zarp::testing::BlockedFolder>(dir.filePath(QStringLiteral("config")));
             EXPECT_TRUE(blocked->blocked());
             return std::shared_ptr<void>(blocked);
         },
         Kind::NotWritten},
        {"file cannot be replaced", [] { return std::shared_ptr<void>(std::make_shared<zarp::testing::FailingReplace>()); }, Kind::NotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryStore s(store);
        UserSettings settings(&s);
        // All cases use the same file; this puts "Modus" back to "alt" after the previous case
        // left "neu" in it.
        ASSERT_TRUE(settings.save(kApp, kSection, {{QStringLiteral("Modus"), QStringLiteral("alt")}}));
        {
            // Has to be kept in a variable: the obstacle lasts until the end of this block, and
            // the code after it relies on it being gone.
            const auto obstacle = c.obstruct();
            QElapsedTimer clock;
            clock.start();
            const SaveOutcome outcome =
                settings.save(kApp, kSection, {{QStringLiteral("Modus"), QStringLiteral("neu")}, {QStringLiteral("Nester"), QStringLiteral("4")}},
                              milliseconds(300));
            EXPECT_FALSE(outcome);
            EXPECT_EQ(outcome.kind, c.expected);
            EXPECT_EQ(outcome.file, store);
            EXPECT_FALSE(outcome.reason.isEmpty());
            // The wait is the limit given, by the clock.
            if (c.expected == Kind::Locked) {
                // The upper limit lies far below the default wait of 10 seconds, so a save that
                // ignored the given 300 ms would fail here.
                EXPECT_GE(clock.elapsed(), 300);
                EXPECT_LT(clock.elapsed(), 1500);
            }
            // What this program reads is the file, not the change it could not save.
            EXPECT_NE(settings.get(kApp, kSection, QStringLiteral("Modus")), QStringLiteral("neu"));
            // No successful save in this test writes "Nester", so it must be absent in later cases
            // too.
            EXPECT_FALSE(settings.find(kApp, kSection, QStringLiteral("Nester")));
        }
        // The old value is asked for once the obstacle is gone; while it stood, the test required
        // merely that the new one was not seen.
        EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("Modus")), QStringLiteral("alt"));
        // Goes through the same store object that just failed, so the failure must not leave it
        // locked or with stale content.
        EXPECT_TRUE(settings.save(kApp, kSection, {{QStringLiteral("Modus"), QStringLiteral("neu")}}, milliseconds(300)));
        RegistryStore again(store);
        EXPECT_EQ(UserSettings(&again).get(kApp, kSection, QStringLiteral("Modus")), QStringLiteral("neu"));
    }
}

// The parts are joined by line breaks, with %1 replaced by the store's file.
TEST(SaveOutcomeMessage, NamesWhatWasNotSavedThenWhyWithTheFile)
{
    const QString what = QStringLiteral("The settings were not saved.");
    const QString locked = QStringLiteral("Another program keeps %1 locked.");
    const QString notWritten = QStringLiteral("%1 cannot be written.");
    const SaveOutcome busy{SaveOutcome::Kind::Locked, QStringLiteral("/home/u/.config/zarp/user.reg"), QStringLiteral("stays locked")};
    // For a lock the system's reason, "stays locked", is left out; the text for the user already
    // says it.
    EXPECT_EQ(busy.message(what, locked, notWritten), what + QStringLiteral("\nAnother program keeps /home/u/.config/zarp/user.reg locked."));
    const SaveOutcome full{SaveOutcome::Kind::NotWritten, QStringLiteral("/u.reg"), QStringLiteral("No space left on device")};
    // For a file that cannot be written the reason follows as a third line, since it tells a full
    // disk from a missing permission.
    EXPECT_EQ(full.message(what, locked, notWritten), what + QStringLiteral("\n/u.reg cannot be written.\nNo space left on device"));
}
