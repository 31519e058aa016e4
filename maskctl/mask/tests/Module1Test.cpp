/*
 * Checks small helpers of Module1 against literal values: the 6-bit encoding, the key filter, the
 * date check, the extremes of a separated list, and the start log with the path of the
 * previous-entry file. The tests under StartLog use the MaskTest fixture, whose path() and
 * installAt() choose the folders. They create the temporary folder before logging, because without
 * it no log is written and no error is raised.
 */
#include "MaskTestEnv.h"

#include "maskctl/mask/Module1.h"
#include "platform/text/TextFile.h"

#include <QDateTime>

using namespace zarp::mask;
using namespace zarp::mask::testing;
using zarp::vb::Variant;

TEST(Module1, Encode6BitGivesFourCharactersPerThreeBytes)
{
    int16_t pad = 7;
    // Each group of 6 bits becomes the character 64 + value: "abc" is 61 62 63 hex, splits into
    // 24, 22, 9 and 35, and gives X, V, I, c.
    EXPECT_EQ(Module1::Encode6Bit(QStringLiteral("abc"), pad), QStringLiteral("XVIc"));
    EXPECT_EQ(pad, 0);
    // One byte fills only the groups 24 and 16, hence "XP"; the rest is "@", the character for 0.
    // pad receives the number of missing bytes.
    EXPECT_EQ(Module1::Encode6Bit(QStringLiteral("a"), pad), QStringLiteral("XP@@"));
    EXPECT_EQ(pad, 2);
    EXPECT_EQ(Module1::Encode6Bit(QStringLiteral("abcd"), pad).size(), 8);
    EXPECT_EQ(pad, 2);
    // ANSI bytes, not UTF-16: "ä" is one byte 0xE4.
    EXPECT_EQ(Module1::Encode6Bit(QStringLiteral("äää"), pad), QStringLiteral("yNSd"));
    pad = 5;
    EXPECT_EQ(Module1::Encode6Bit(QString(), pad), QString());
    EXPECT_EQ(pad, 5);
}

TEST(Module1, FilterNumericKeyDropsAllButNumberCharacters)
{
    // The key is passed in and out: a comma comes back as a point. Dropped keys, Backspace (8) and
    // Enter (13) among them, return true but keep their code, so a caller has to act on the
    // result.
    const struct {
        int16_t key;
        bool drop;
        int16_t after;
    } cases[] = {{',', false, '.'}, {'.', false, '.'}, {'7', false, '7'}, {'-', false, '-'}, {'+', false, '+'}, {'/', false, '/'},
                 {'#', false, '#'}, {'e', true, 'e'},  {' ', true, ' '},  {8, true, 8},      {13, true, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int16_t key = c.key;
        EXPECT_EQ(Module1::FilterNumericKey(key), c.drop);
        EXPECT_EQ(key, c.after);
    }
}

TEST(Module1, CheckDatumAcceptsDdMmYy)
{
    // Empty text is valid. Otherwise two digits each for day, month and year are needed, and the
    // day must exist: 29.02.00 passes because year 00 counts as a leap year, 29.02.01 does not.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"", true},          {"29.02.00", true},  {"29.02.96", true},  {"29.02.01", false}, {"30.02.04", false}, {"31.04.05", false},
                 {"31.05.05", true},  {"1.1.2005", false}, {"00.01.05", false}, {"01.13.05", false}, {"ab.01.05", false}, {"01.01.99", true},
                 {"01-01-05", false}, {"01.01.050", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Module1::CheckDatum(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(Module1, MaxAndMinOfAValueList)
{
    zarp::common::csvSep list;
    list.setQuellstring(QStringLiteral("3^-1^^7.5^"));
    EXPECT_EQ(Module1::MaxWert(list), QStringLiteral("7.5000"));
    EXPECT_EQ(Module1::MinWert(list), QStringLiteral("-1.0000"));
    // With nothing but empty items there is no extreme value, so the result is empty and not
    // "0.0000".
    list.setQuellstring(QStringLiteral("^^"));
    EXPECT_EQ(Module1::MaxWert(list), QString());
    EXPECT_EQ(Module1::MinWert(list), QString());
    list.setQuellstring(QStringLiteral("2^9"));  // the last item is never read
    EXPECT_EQ(Module1::MaxWert(list), QStringLiteral("2.0000"));
    EXPECT_EQ(Module1::JaNeinText(0), QStringLiteral("nein"));
    EXPECT_EQ(Module1::JaNeinText(1), QStringLiteral("ja"));
    EXPECT_EQ(Module1::JaNeinText(2), QString());
}

using StartLog = MaskTest;

TEST_F(StartLog, MinusOneStartsANewUtf16Log)
{
    QDir().mkpath(path(QStringLiteral("install/tmp")));
    zarp::common::SystemClock::setForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    // The number -1 starts the log afresh, while the text "-1" below is logged like an ordinary
    // entry. The SetFocusX entry is left out of the file.
    Module1::WriteStartLog(Variant(int16_t(-1)));
    Module1::WriteStartLog(Variant(QStringLiteral("SetFocusX 3")));
    Module1::WriteStartLog(Variant(QStringLiteral("-1")));
    Module1::WriteStartLog(Variant(QStringLiteral("clear")));
    const QByteArray bytes = bytesOf(Module1::startLogPath());
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(zarp::platform::TextFile::decode(bytes),
              QStringLiteral("Startprotokoll HXMENUE am 03-05-2024 14:07:09\r\nHxMenue: -1\r\nHxMenue: clear\r\n"));
    EXPECT_EQ(QFileInfo(Module1::startLogPath()).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

TEST_F(StartLog, AppendingCreatesAMissingLogAndNeverFails)
{
    QDir().mkpath(path(QStringLiteral("install/tmp")));
    // No -1 came before, so the missing file is created with its byte order mark but without the
    // header line.
    Module1::WriteStartLog(Variant(QStringLiteral("first")));
    EXPECT_EQ(bytesOf(Module1::startLogPath()), QByteArray("\xFF\xFE", 2) + zarp::platform::TextFile::encodeRaw(QStringLiteral("HxMenue: first\r\n"),
                                                                                                      zarp::platform::TextEncoding::Utf16Le));
    installAt(path(QStringLiteral("missing")));
    Module1::WriteStartLog(Variant(int16_t(-1)));
    Module1::WriteStartLog(Variant(QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(Module1::startLogPath()));
}

TEST_F(StartLog, PreviousEntryFileStaysInsideTmpAndNeedsAPlainKey)
{
    const QString base = path(QStringLiteral("f2"));
    QDir().mkpath(base + QStringLiteral("/TMP"));
    // The file name is the key followed by "f2data"; the key may be empty. A point inside it is
    // accepted, a leading one is not, and path separators and blanks are refused.
    const struct {
        const char* folder;
        const char* key;
        const char* expected;  // relative to the temporary folder, or null
    } cases[] = {{"f2", "vda", "f2/TMP/vdaf2data"},
                 {"f2", "", "f2/TMP/f2data"},
                 {"f2", "vda_2-x.y", "f2/TMP/vda_2-x.yf2data"},
                 {"f2", "../vda", nullptr},
                 {"f2", "..", nullptr},
                 {"f2", ".hidden", nullptr},
                 {"f2", "a\\b", nullptr},
                 {"f2", "a/b", nullptr},
                 {"f2", "a b", nullptr},
                 {"", "vda", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString folder = *c.folder ? path(QString::fromUtf8(c.folder)) : QString();
        const auto file = Module1::PreviousEntryFile(folder, QString::fromUtf8(c.key));
        if (c.expected)
            EXPECT_EQ(file.value_or(QString()), path(QString::fromUtf8(c.expected)));
        else
            EXPECT_FALSE(file.has_value());
    }
}
