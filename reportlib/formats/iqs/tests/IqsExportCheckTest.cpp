// What the IQS export asks before it writes: lines without a format marker
// or without an evaluation are marked when the user agrees, and a refusal
// leaves the report as it was.
#include "IqsExportFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/formats/iqs/IqsExportCheck.h"

using namespace zarp;
using namespace zarp::iqs;
using namespace zarp::iqs::testenv;
using zarp::testing::StrictPrompter;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

TestReport report()
{
    return TestReport({}, {{QStringLiteral("Maße"),
                            {{{QStringLiteral("pos"), QStringLiteral("1")}, {QStringLiteral("format"), QStringLiteral("#var")},
                              {QStringLiteral("ok"), QStringLiteral("i.O.")}},
                             {{QStringLiteral("pos"), QStringLiteral("2")}, {QStringLiteral("format"), QStringLiteral("zahl")},
                              {QStringLiteral("ok"), QStringLiteral("i.O.")}},
                             {{QStringLiteral("pos"), QStringLiteral("3")}}}}});
}

// Reads the cells of one column from the first part report, top to bottom. A cell without a value
// adds an empty entry, so an entry's place in the list still tells its line.
QStringList column(const model::Zarp& z, const char* sym)
{
    QStringList out;
    const model::TeilBericht* tb = z.teilBericht(1);
    // Lines count from 1, so the last one is anzmerk() itself.
    for (int16_t r = 1; r <= tb->anzmerk(); ++r)
        out << tb->GetSymString(r, QString::fromLatin1(sym));
    return out;
}

}  // namespace

TEST_F(IqsExportTest, UnmarkedAndUnevaluatedLinesAreMarkedOnlyWhenTheUserAgrees)
{
    const QString kFormat = QStringLiteral("ART='Attributiv'"), kOk = QStringLiteral("Status='n.i.O.'"),
                  kRefused = QStringLiteral("IQS-Export sind nicht alle Merkmale");
    // The callback reports columns counted from 1 while indexOf counts from 0, hence the + 1.
    const int formatCol = int(kColumns.indexOf(QStringLiteral("format"))) + 1, okCol = int(kColumns.indexOf(QStringLiteral("ok"))) + 1;
    const struct {
        const char* name;
        // The answers in the order the messages must come, each with a fragment of the text it
        // belongs to. A refusal is followed by a notice that is closed with Ok.
        QList<std::pair<Answer, QString>> answers;
        bool ready;
        // The two columns afterwards, then the reported cells as "part report,line,column,value".
        // Markers come before evaluations, and a marker is appended to an existing format: "zahl"
        // becomes "zahl #attr", an empty cell just "#attr".
        QStringList formats, oks, shown;
    } cases[] = {
        {"both agreed",
         {{Answer::Yes, kFormat}, {Answer::Yes, kOk}},
         true,
         {QStringLiteral("#var"), QStringLiteral("zahl #attr"), QStringLiteral("#attr")},
         {QStringLiteral("i.O."), QStringLiteral("i.O."), QStringLiteral("n.i.O.")},
         {QStringLiteral("1,2,%1,zahl #attr").arg(formatCol), QStringLiteral("1,3,%1,#attr").arg(formatCol),
          QStringLiteral("1,3,%1,n.i.O.").arg(okCol)}},
        {"markers refused: nothing changes",
         {{Answer::No, kFormat}, {Answer::Ok, kRefused}},
         false,
         {QStringLiteral("#var"), QStringLiteral("zahl"), QString()},
         {QStringLiteral("i.O."), QStringLiteral("i.O."), QString()},
         {}},
        {"evaluation refused: nothing changes",
         {{Answer::Yes, kFormat}, {Answer::No, kOk}, {Answer::Ok, kRefused}},
         false,
         {QStringLiteral("#var"), QStringLiteral("zahl"), QString()},
         {QStringLiteral("i.O."), QStringLiteral("i.O."), QString()},
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh report for each case, since the agreed case changes cells and would leave
        // nothing to ask about in the next.
        TestReport r = report();
        QStringList shown;
        bool ready = false;
        {
            TestPrompter prompter;
            for (const auto& [answer, text] : k.answers)
                prompter.answerMessage(answer, text);
            ready = IqsExportCheck::prepare(r.zarp, prompter, [&](int16_t t, int16_t row, int16_t col, const QString& value) {
                shown << QStringLiteral("%1,%2,%3,%4").arg(t).arg(row).arg(col).arg(value);
            });
            // Catches a message that was expected but did not come, such as the notice after a
            // refusal.
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(ready, k.ready);
        EXPECT_EQ(column(r.zarp, "format"), k.formats);
        EXPECT_EQ(column(r.zarp, "ok"), k.oks);
        // Empty after either refusal, even when the markers were agreed first: no cell is reported
        // until both questions have a Yes.
        EXPECT_EQ(shown, k.shown);
    }
}

TEST_F(IqsExportTest, AMarkedAndEvaluatedReportIsReadyWithoutAQuestion)
{
    // "#vonbis" counts as a marker as well, so this line needs neither question.
    TestReport r({}, {{QStringLiteral("Maße"), {{{QStringLiteral("format"), QStringLiteral("#vonbis")}, {QStringLiteral("ok"), QStringLiteral("i.O.")}}}}});
    TestPrompter prompter;  // a question would fail the test
    EXPECT_TRUE(IqsExportCheck::prepare(r.zarp, prompter, {}));
    EXPECT_TRUE(prompter.seen().isEmpty());
}

TEST_F(IqsExportTest, TheQuestionsGoToThePrompterTheCallerHandsInNotToTheInstalledOne)
{
    TestReport r = report();
    TestPrompter handedIn;
    handedIn.answerMessage(Answer::Yes, QStringLiteral("ART='Attributiv'")).answerMessage(Answer::Yes, QStringLiteral("Status='n.i.O.'"));
    // Installed over the handed-in one: a question that went to the installed prompter would fail the test.
    StrictPrompter installed;
    // Declared after the prompter it installs, so the scope ends before that prompter is
    // destroyed.
    platform::PrompterScope scope(installed);
    // The callback may be empty even though three cells change here.
    EXPECT_TRUE(IqsExportCheck::prepare(r.zarp, handedIn, {}));
    EXPECT_TRUE(handedIn.allAnswered());
    EXPECT_EQ(column(r.zarp, "format"), (QStringList{QStringLiteral("#var"), QStringLiteral("zahl #attr"), QStringLiteral("#attr")}));
}

TEST_F(IqsExportTest, TheQuestionsAreTheSameGermanTextsInEveryLanguage)
{
    const QStringList texts{QStringLiteral("Es sind nicht alle Merkmale als Attributiv oder Variabel gekennzeichnet!\n"
                                           "Sollen alle nicht gekennzeichneten Merkmale auf ART='Attributiv' gesetzt werden?"),
                            QStringLiteral("Es sind nicht alle Merkmale bewertet worden\nSollen alle nicht bewerteten Merkmale auf Status='n.i.O.' gesetzt werden?"),
                            QStringLiteral("F\u00fcr den IQS-Export sind nicht alle Merkmale richtig gekennzeichnet!")};
    for (const int32_t lang : {1031, 1033}) {
        SCOPED_TRACE(lang);
        platform::ownStringTable().LangNr = lang;
        TestReport r = report();
        TestPrompter prompter;
        // Yes, then No, brings up all three messages in one run. The answers carry no text
        // fragment because the full texts are compared below.
        prompter.answerMessage(Answer::Yes).answerMessage(Answer::No).answerMessage(Answer::Ok);
        EXPECT_FALSE(IqsExportCheck::prepare(r.zarp, prompter, {}));
        QStringList seen;
        for (const auto& m : prompter.seen())
            seen << m.text;
        EXPECT_EQ(seen, texts);
        // The questions carry the default title.
        ASSERT_EQ(prompter.seen().size(), 3);
        EXPECT_TRUE(prompter.seen()[0].title.isEmpty());
        EXPECT_TRUE(prompter.seen()[1].title.isEmpty());
    }
}

TEST_F(IqsExportTest, UndoPutsTheMarkedCellsBack)
{
    TestReport r = report();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Yes).answerMessage(Answer::Yes);
    QList<IqsExportCheck::Change> made;
    ASSERT_TRUE(IqsExportCheck::prepare(r.zarp, prompter, {}, &made));
    EXPECT_EQ(made.size(), 3);
    QStringList shown;
    IqsExportCheck::undo(r.zarp, made, [&](int16_t t, int16_t row, int16_t col, const QString& value) {
        shown << QStringLiteral("%1,%2,%3,%4").arg(t).arg(row).arg(col).arg(value);
    });
    EXPECT_EQ(column(r.zarp, "format"), (QStringList{QStringLiteral("#var"), QStringLiteral("zahl"), QString()}));
    EXPECT_EQ(column(r.zarp, "ok"), (QStringList{QStringLiteral("i.O."), QStringLiteral("i.O."), QString()}));
    // The grid on screen shows the old values again.
    const int formatCol = int(kColumns.indexOf(QStringLiteral("format"))) + 1, okCol = int(kColumns.indexOf(QStringLiteral("ok"))) + 1;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1,3,%1,").arg(okCol), QStringLiteral("1,3,%1,").arg(formatCol),
                                  QStringLiteral("1,2,%1,zahl").arg(formatCol)}));
}
