/*
 * Checks the lookup of texts by language and number and the parser for the table files.
 * LadeResText is given the language, while ResText takes it from LangNr in the library state.
 * English stands in for a language without a table. A parsed StringTableLanguage keeps two cases
 * apart: a number without text in a listed block is an empty text, a number outside the listed
 * blocks is no text at all. The last test holds the German and English tables against each other.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/ResourceModule.h"
#include "reportlib/foundation/StringTable.h"

#include <QFile>

using namespace zarp::foundation;

namespace {

// A file that can't be opened gives an empty text and no error.
QString readTable(int lang)
{
    QFile f(stringTableFolder() + QStringLiteral("/%1.txt").arg(lang));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Only the low 16 bits of the language count: 0x10407 becomes 0x0407, which is 1031. Number 1024
// has no text but its block is listed, so it gives an empty text and neither falls back nor fails.
TEST(ResourceModule, LooksTextsUpByLanguageWithFallback)
{
    struct Case {
        const char* name;
        int32_t lang;
        int32_t id;
        QString expected;
    } cases[] = {
        {"german", 1031, 1636, QStringLiteral("i.O.")},
        {"english", 1033, 1636, QStringLiteral("appr.")},
        {"locale id with sort bits selects by its low 16 bits", 0x10407, 1636, QStringLiteral("i.O.")},
        {"language without a table falls back to English", 1049, 1637, QStringLiteral("rej.")},
        {"language 0 (not yet set) falls back", 0, 1002, QStringLiteral("OK")},
        {"empty entry of a listed block is empty in every language", 1031, 1024, QString()},
        {"empty entry, English", 1033, 1024, QString()},
        {"empty entry, language without table", 1049, 1024, QString()},
        {"German marker name", 1031, 2266, QStringLiteral("Kleiner_Gleich")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResourceModule::LadeResText(c.lang, c.id), c.expected);
    }
}

TEST(ResourceModule, ResTextUsesTheCurrentLanguage)
{
    // This test has no fixture, so it resets the state itself at both ends; otherwise the last
    // LangNr would stay set for later tests.
    resetLibraryState();
    lib().ResourceModule.LangNr = 1031;
    EXPECT_EQ(ResourceModule::ResText(1637), QStringLiteral("n.i.O."));
    // LangNr is read at each call, so the switch takes effect with the next ResText.
    lib().ResourceModule.LangNr = 1033;
    EXPECT_EQ(ResourceModule::ResText(1637), QStringLiteral("rej."));
    resetLibraryState();
}

// A number that no table covers raises VbError 326 instead of giving an empty text; negative
// numbers and those above 16 bits do the same.
TEST(ResourceModule, NumberWithoutAnyTextFails)
{
    for (int32_t id : {9999, -1, 70000}) {
        SCOPED_TRACE(id);
        try {
            ResourceModule::LadeResText(1033, id);
            FAIL() << "no error";
        } catch (const zarp::vb::VbError& e) {
            EXPECT_EQ(e.number(), 326);
        }
    }
}

TEST(StringTable, ParsesEscapesAndRejectsMalformedLines)
{
    StringTableLanguage t;
    // The first line holds the escapes for tab, line feed and backslash. Its CR belongs to the
    // line end and not to the text, and the blank line after it is skipped.
    ASSERT_TRUE(parseStringTable(QStringLiteral("1\ta\\tb\\nc\\\\d\r\n\n17\t\n"), t));
    EXPECT_EQ(t.text(1), QStringLiteral("a\tb\nc\\d"));
    EXPECT_EQ(t.text(17), QString());  // listed as empty
    EXPECT_EQ(t.text(5), QString());   // block 0 is listed
    EXPECT_EQ(t.text(40), std::nullopt);

    // In order: no number, a blank instead of the tab, a number given twice, an unknown escape,
    // and a backslash with nothing after it.
    const char* bad[] = {"x\ttext", "12 text", "1\ta\n1\tb", "3\tbad\\q", "4\ttrailing\\"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // Starts at 0, which is no valid line number, so a value above 0 proves that the parser
        // reported one.
        int badLine = 0;
        EXPECT_FALSE(parseStringTable(QString::fromUtf8(line), t, &badLine));
        EXPECT_GT(badLine, 0);
    }
}

TEST(StringTable, ShippedTablesParseAndCoverTheSameNumbers)
{
    StringTableLanguage english;
    StringTableLanguage german;
    int badLine = 0;
    // Both tables must parse completely before they are compared, or each unread line would show
    // up as a missing text.
    ASSERT_TRUE(parseStringTable(readTable(1033), english, &badLine)) << "1033.txt line " << badLine;
    ASSERT_TRUE(parseStringTable(readTable(1031), german, &badLine)) << "1031.txt line " << badLine;
    for (auto it = english.texts.cbegin(); it != english.texts.cend(); ++it) {
        EXPECT_TRUE(german.texts.contains(it.key())) << "German lacks " << it.key();
        // Placeholders that callers fill must survive the translation.
        for (const char* ph : {"%s", "%s1", "%s2", "%s3"}) {
            if (it.value().contains(QLatin1String(ph))) {
                EXPECT_TRUE(german.texts.value(it.key()).contains(QLatin1String(ph))) << it.key() << " " << ph;
            }
        }
    }
    // The loop above finds numbers that German lacks, this one those that English lacks; together
    // they require the same set.
    for (auto it = german.texts.cbegin(); it != german.texts.cend(); ++it)
        EXPECT_TRUE(english.texts.contains(it.key())) << "English lacks " << it.key();
}
