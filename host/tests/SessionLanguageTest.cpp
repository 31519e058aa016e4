// The language of a session reaches the desktop: a German session shows
// German menus, the report control's status line in German and hands the
// language on to the controls; a language the program has no table for
// gets English.
#include "host/DeskLanguage.h"
#include "host/tests/DeskTestEnv.h"

#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::vb::Variant;

namespace {

/// Sets the program's language for one test, as the program's start does,
/// and puts the one before back.
class ProgramLanguage {
public:
    explicit ProgramLanguage(int32_t sessionLanguage) : m_before(zarp::platform::ownStringTable().LangNr)
    {
        zarp::platform::ownStringTable().LangNr = zarp::host::deskLanguage(sessionLanguage);
    }
    ~ProgramLanguage() { zarp::platform::ownStringTable().LangNr = m_before; }

private:
    int32_t m_before;
};

QStringList menuTitles(MainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    return titles;
}

}  // namespace

TEST(DeskLanguage, ASessionLanguageFindsTheTableOfItsLanguage)
{
    const struct {
        int32_t session;
        int32_t program;
    } cases[] = {
        {1031, 1031},  // German
        {2055, 1031},  // Swiss German: the German table
        {1033, 1033},
        {2057, 1033},  // British English
        {3082, 1034},  // Spanish (modern sort) finds the Spanish table
        {1036, 1036},
        {1045, 1033},  // Polish: no table of the program, English
        {0, 1033},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zarp::host::deskLanguage(c.session), c.program) << c.session;
}

TEST_F(DeskWindowTest, AGermanSessionShowsGermanMenusAndAGermanStatusLine)
{
    ProgramLanguage german(1031);
    MainWindow w;
    openThroughFileMenu(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    ASSERT_TRUE(w.docOpen());
    EXPECT_EQ(menuTitles(w), (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Ansicht"), QStringLiteral("&Hilfe")}));
    EXPECT_EQ(w.item(QStringLiteral("mnuFileOpen"))->text(), QString::fromUtf8("Ö&ffnen"));
    // The report control's status line, in the language the program handed on.
    const auto label = [&](const char* name) {
        const auto* l = w.reportContainer()->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text().trimmed() : QStringLiteral("<missing>");
    };
    EXPECT_EQ(label("lblText1"), QStringLiteral("Positionen:"));
    EXPECT_EQ(label("lblText2"), QStringLiteral("Seiten:"));
    EXPECT_EQ(label("lblText4"), QStringLiteral("Anlagen:"));
    // The mask asks in German, too.
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::Yes, QStringLiteral("Soll Bearbeitung abgebrochen werden"));
    w.mnuFileClose_Click();
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(DeskWindowTest, TheGermanSamplePrintsSignsAndGermanWordsInEitherSessionLanguage)
{
    for (const int32_t session : {1031, 1033}) {
        SCOPED_TRACE(session);
        ProgramLanguage language(session);
        const QString pdf = path(QStringLiteral("lager_%1.pdf").arg(session));
        {
            MainWindow w;
            openThroughFileMenu(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
            ASSERT_TRUE(w.docOpen());
            auto call = [&](const char16_t* member, std::vector<Variant> args) {
                return w.reportControl()->invoke(QStringView(member), MemberKind::Method, std::move(args));
            };
            call(u"SetFlag_Event", {Variant(QString()), Variant(int16_t(12))});
            ASSERT_EQ(call(u"CreatePDFFile", {Variant(pdf)}).toInteger(), -1);
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(zarp::platform::Prompter::Yes);
            w.mnuFileClose_Click();
        }
        QStringList words;
        for (const auto& page : zarp::pdf::testtools::wordsByPage(pdf))
            for (const auto& word : page)
                words << word.text;
        ASSERT_FALSE(words.isEmpty());
        // No marker reaches the paper, in either form: the cover's reason
        // text shows the position sign, the grid's tolerance symbols are
        // drawn in their frames.
        EXPECT_TRUE(words.filter(QStringLiteral("~")).isEmpty()) << words.filter(QStringLiteral("~")).join(u' ').toStdString();
        EXPECT_FALSE(words.filter(QString::fromUcs4(U"\u2316")).isEmpty());
        EXPECT_TRUE(words.filter(QStringLiteral("Cartesian")).isEmpty());
        EXPECT_TRUE(words.filter(QStringLiteral("Roundness")).isEmpty());
    }
}
