/*
 * Checks how texts are looked up by language and number, how table files are parsed, and whether
 * the tables in the source tree agree with one another. The lookup tests run on a fixture that
 * points the program's own table, which ResourceModule reads, at small test tables. That table is
 * shared by the whole process, so the fixture has to put its source back after each test. The last
 * test hands the real tables to auditStringTables, with rules that depend on which translations
 * are in place.
 */
#include <gtest/gtest.h>

#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"
#include "platform/vb/VbError.h"
#include "StringTableAudit.h"
#include "platform/testsupport/ShippedStrings.h"

#include <QDir>
#include <QFile>

using namespace zarp::platform;
using namespace zarp::platform::testing;

namespace {

const QString kTestTable = QStringLiteral(PLATFORM_TESTDATA "/strings");

/// Points this program's own table at the test table for one test and
/// restores it afterwards.
class OwnTableTest : public ::testing::Test {
protected:
    // The old source is noted before setSource replaces it. Language 0 means none set, so a test
    // starts without the choice of an earlier one.
    void SetUp() override
    {
        m_library = ownStringTable().library();
        m_folder = ownStringTable().folder();
        ownStringTable().setSource(QStringLiteral("test"), kTestTable);
        ownStringTable().LangNr = 0;
    }
    // Runs after a failed assertion as well. The language goes back to 0, not to the value it had
    // before SetUp.
    void TearDown() override
    {
        ownStringTable().setSource(m_library, m_folder);
        ownStringTable().LangNr = 0;
    }

private:
    QString m_library;
    QString m_folder;
};

}  // namespace

TEST_F(OwnTableTest, LooksTextsUpByLanguageWithFallback)
{
    // Fallback goes by block, not by single text. Number 5 is unlisted in a block German has, so
    // it is empty and English is not asked; number 33 lies in a block German lacks and comes from
    // English. If English lacks the block too, another language answers. 0x10407 has the low 16
    // bits 0x0407, which is 1031.
    struct Case {
        const char* name;
        int32_t lang;
        int32_t id;
        QString expected;
    } cases[] = {
        {"german", 1031, 1, QStringLiteral("eins")},
        {"english", 1033, 1, QStringLiteral("one")},
        {"locale id with sort bits selects by its low 16 bits", 0x10407, 1, QStringLiteral("eins")},
        {"language without a table falls back to English", 1049, 1, QStringLiteral("one")},
        {"language 0 (not yet set) falls back", 0, 2, QStringLiteral("two %s")},
        {"empty entry of a listed block is empty", 1031, 17, QString()},
        {"unlisted number of a listed block is empty", 1031, 5, QString()},
        {"block missing in German comes from English", 1031, 33, QStringLiteral("English only")},
        {"block only in German answers for English too", 1033, 70, QStringLiteral("nur deutsch")},
        {"block only in a third language", 1033, 50, QStringLiteral("seulement français")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResourceModule::LadeResText(c.lang, c.id), c.expected);
    }
}

TEST_F(OwnTableTest, ResTextUsesTheLibrarysCurrentLanguage)
{
    // ResText takes no language and reads LangNr at each call, so a change counts from the next
    // lookup.
    ownStringTable().LangNr = 1031;
    EXPECT_EQ(ResourceModule::ResText(1), QStringLiteral("eins"));
    ownStringTable().LangNr = 1033;
    EXPECT_EQ(ResourceModule::ResText(1), QStringLiteral("one"));

    // Another library's table keeps its own language.
    StringTable other;
    other.setSource(QStringLiteral("other"), kTestTable);
    other.LangNr = 1031;
    EXPECT_EQ(other.ResText(1), QStringLiteral("eins"));
    EXPECT_EQ(ResourceModule::ResText(1), QStringLiteral("one"));
}

TEST_F(OwnTableTest, NumberWithoutAnyTextFails)
{
    // No language has a text for these numbers, so the fallback ends in an error, unlike an
    // unlisted number of a known block, which is empty.
    for (int32_t id : {9999, -1, 70000}) {
        SCOPED_TRACE(id);
        try {
            ResourceModule::LadeResText(1033, id);
            // FAIL returns from the test and throws nothing, so the handler below cannot mistake
            // it for the expected error.
            FAIL() << "no error";
        } catch (const zarp::vb::VbError& e) {
            EXPECT_EQ(e.number(), 326);
        }
    }
}

TEST(StringTable, WithoutARegisteredTableEveryLookupFails)
{
    StringTable none;
    EXPECT_TRUE(none.languages().empty());
    EXPECT_THROW(none.LadeResText(1033, 1), zarp::vb::VbError);
}

TEST(StringTable, ParsesEscapesAndRejectsMalformedLines)
{
    StringTableLanguage t;
    // The input mixes line ends, has an empty line to be skipped, and uses the three escapes for
    // tab, line break and backslash. Empty text and std::nullopt differ: 5 shares a block with 1
    // and is empty, while 40 lies in a block with no entry at all.
    ASSERT_TRUE(parseStringTable(QStringLiteral("1\ta\\tb\\nc\\\\d\r\n\n17\t\n"), t));
    EXPECT_EQ(t.text(1), QStringLiteral("a\tb\nc\\d"));
    EXPECT_EQ(t.text(17), QString());  // listed as empty
    EXPECT_EQ(t.text(5), QString());   // block 0 is listed
    EXPECT_EQ(t.text(40), std::nullopt);

    // In turn: no number, no tab, a number used twice, an unknown escape, and a backslash with
    // nothing after it.
    const char* bad[] = {"x\ttext", "12 text", "1\ta\n1\tb", "3\tbad\\q", "4\ttrailing\\"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // Starts at 0, which is no line number, so a value above 0 shows that the parser reported
        // a line.
        int badLine = 0;
        EXPECT_FALSE(parseStringTable(QString::fromUtf8(line), t, &badLine));
        EXPECT_GT(badLine, 0);
    }
}

namespace {

// Until every translation is in, the libraries whose languages are not all
// there yet are held to English and German only.
StringTableRules shippedRules()
{
    StringTableRules rules;
    rules.exactLanguages = zarp::testsupport::kEveryLanguageShipped;
    for (const char* library : {"hxzarp", "hxmenue", "zarpdesk", "hxstatgraph", "hxcadview"}) {
        const QString name = QString::fromLatin1(library);
        const std::vector<int> all = zarp::testsupport::shippedLanguages(name);
        // A library left out of the map falls back to the default set of 1031 and 1033.
        // hxstatgraph is listed in either case and so must have all its languages.
        if (rules.exactLanguages || name == u"hxstatgraph")
            rules.languages[name] = std::set<int>(all.begin(), all.end());
    }
    return rules;
}

}  // namespace

// Every shipped table is well-formed, and each language holds English's
// numbers with the same placeholders, accelerators, line breaks and markers.
TEST(StringTable, ShippedTablesParseAndCoverTheSameNumbers)
{
    // The folder is fixed at build time from the source tree, so the test reads the tables there
    // wherever it is started.
    const QStringList problems = auditStringTables(QStringLiteral(ZARP_SOURCE_DIR "/resources/strings"), shippedRules());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
