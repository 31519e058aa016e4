// The name of a mailed export in the temporary folder.
#include "reportlib/formats/mail/MailAnhang.h"

#include "platform/testsupport/IsolatedTest.h"

namespace zarp::mailexport {
namespace {

class MailAnhangTest : public zarp::testing::IsolatedTest {};

TEST_F(MailAnhangTest, TheTypedNameLosesItsSpecialCharactersAndGetsTheKindsExtension)
{
    struct Case {
        const char* name;
        const char* art;
        bool html;
        const char* expected;
    };
    // In the second row the typed text is ..\..\x: four dots and two backslashes give six
    // underscores before the x. The kind's first three letters make the extension, so "html-File"
    // ends in "htm".
    const Case cases[] = {
        {"a.b/c", "BFR-Datei (*.bfr)", false, "a_b_c.bfr"},
        {"..\\..\\x", "BFR-Datei (*.bfr)", false, "______x.bfr"},
        {"Bericht 4711", "QDX-Datei (*.qdx)", false, "Bericht 4711.qdx"},
        {"", "html-File", true, "temp.htm"},
        {"", "PDF-Datei", false, "ZARP.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case writes a file, so an earlier row cannot push a later one to a numbered name.
        EXPECT_EQ(mailDateiname(dir.path(), QString::fromUtf8(c.name), QString::fromUtf8(c.art), c.html), QString::fromUtf8(c.expected));
    }
}

TEST_F(MailAnhangTest, ATakenNameIsMadeUniqueBeforeItsExtension)
{
    // The file on disk bears the cleaned name, because the lookup runs after the cleaning.
    writeBytes(path(QStringLiteral("a_b_c.bfr")), "x");
    EXPECT_EQ(mailDateiname(dir.path(), QStringLiteral("a.b/c"), QStringLiteral("bfr"), false), QStringLiteral("a_b_c_2.bfr"));
    // With both names taken, the loop passes n = 2 and stops at 3.
    writeBytes(path(QStringLiteral("a_b_c_2.bfr")), "x");
    EXPECT_EQ(mailDateiname(dir.path(), QStringLiteral("a.b/c"), QStringLiteral("bfr"), false), QStringLiteral("a_b_c_3.bfr"));
}

}  // namespace
}  // namespace zarp::mailexport
