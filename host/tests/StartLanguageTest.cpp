// The program's start and languages: its own texts are English from the
// start, whatever the session's language; the platform's own words
// (message-box buttons, file dialogs) come in the session's language.
#include "host/Module1.h"
#include "host/tests/DeskTestEnv.h"

#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::vb::Variant;

namespace {

QStringList menuTitles(MainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    return titles;
}

/// The platform's translations for one test, English again afterwards.
class PlatformLanguage {
public:
    explicit PlatformLanguage(const char* locale) { zarp::host::Module1::installPlatformTranslations(QLocale(QString::fromLatin1(locale))); }
    ~PlatformLanguage() { zarp::host::Module1::installPlatformTranslations(QLocale(QLocale::English)); }
};

}  // namespace

TEST_F(DeskWindowTest, TheStartShowsTheStartWindowThreeSecondsAndTheProgramSpeaksEnglish)
{
    // Whatever language was set before, the program starts in 1033.
    zarp::platform::ownStringTable().LangNr = 1031;
    const QString report = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    QElapsedTimer started;
    started.start();
    const std::unique_ptr<MainWindow> w = zarp::host::Module1::Main(u'"' + report + u'"');
    EXPECT_GE(started.elapsed(), 3000);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(zarp::platform::ownStringTable().LangNr, 1033);
    // Gone once the main window loads.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == u"frmSplashNew" && top->isVisible());
    ASSERT_TRUE(w->docOpen());
    EXPECT_EQ(menuTitles(*w), (QStringList{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Help")}));
    // The report control speaks the program's language.
    const auto* label = w->reportContainer()->findChild<QLabel*>(QStringLiteral("lblText2"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().trimmed(), QStringLiteral("Pages:"));
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::Yes, QStringLiteral("Cancel processing?"));
    w->mnuFileClose_Click();
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(DeskWindowTest, UnderAGermanLocaleTheButtonsOfMessagesAndFileDialogsAreGerman)
{
    PlatformLanguage german("de_DE");
    QMessageBox box(QMessageBox::Question, QStringLiteral("ZARP Varir Edition"), QStringLiteral("Quit the document?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QFileDialog dialog(nullptr, QStringLiteral("Open ZARP"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    // The program's own texts stay English.
    MainWindow w;
    EXPECT_EQ(w.item(QStringLiteral("mnuFileOpen"))->text(), QStringLiteral("&Open"));
}

TEST_F(DeskWindowTest, TheGermanSamplePrintsSignsAndNoMarkers)
{
    const QString pdf = path(QStringLiteral("lager.pdf"));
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
    // No marker reaches the paper: the cover's reason text shows the
    // position sign, the grid's tolerance symbols are drawn in their frames.
    EXPECT_TRUE(words.filter(QStringLiteral("~")).isEmpty()) << words.filter(QStringLiteral("~")).join(u' ').toStdString();
    EXPECT_FALSE(words.filter(QString::fromUcs4(U"\u2316")).isEmpty());
}
