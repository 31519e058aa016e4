// The evaluation of a characteristic line when the user changes its
// measured values in the mask's grid: the report control with the real mask
// control (created by ProgID from the built mask library), on the samples.
#include "platform/com/ComObject.h"
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include "ControlStart.h"

#include <gtest/gtest.h>

using namespace zarp;
using Kind = zarp::com::MemberKind;
using vb::Variant;

namespace {

/// Line 4 of the dimensions: bearing seat 62 H7, nominal 62, +0.030 / 0,
/// its values in tolerance and evaluated as passing in both samples.
constexpr int16_t kPart = 2;
constexpr int16_t kLine = 4;

class EvaluationReview : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        control::testenv::resetStates();
    }
    void TearDown() override
    {
        control::testenv::resetStates();
        IsolatedTest::TearDown();
    }

    struct Opened {
        control::ZarpMess c;
        com::ComObject* mask = nullptr;
        model::TeilBericht* dims = nullptr;
        int16_t column(const char* sym) const { return int16_t(dims->SymPosi(QString::fromLatin1(sym)) + 1); }
        /// A cell typed into the mask's grid; the mask hands its rows to the
        /// report as when the user leaves them.
        void type(const char* sym, const QString& text)
        {
            mask->invoke(u"SetScrollCell", Kind::Method, {Variant(kPart), Variant(kLine), Variant(column(sym)), Variant(text)});
            mask->invoke(u"SendeAlleDaten", Kind::Method);
        }
        QString gridCell(const char* sym) const
        {
            return mask->invoke(u"GetScrollCell", Kind::Method, {Variant(kPart), Variant(kLine), Variant(column(sym))}).toString();
        }
        QString line(const char* sym) const { return dims->GetSymString(kLine, QString::fromLatin1(sym)); }
    };
    void open(Opened& o, const char* sample)
    {
        o.mask = o.c.maskObject();
        ASSERT_NE(o.mask, nullptr);
        control::testenv::desktopStart(o.c);
        o.c.setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        o.c.DoWork();
        o.c.Clear();
        ASSERT_TRUE(control::testenv::loadAsTheDesktop(o.c, QStringLiteral(ZARP_SOURCE_DIR "/examples/") + QString::fromLatin1(sample)));
        o.c.DoPruef();
        o.dims = o.c.bericht()->zrpZarp()->teilBericht(kPart);
        ASSERT_NE(o.dims, nullptr);
        ASSERT_EQ(o.line("sollwert"), QStringLiteral("62"));
    }
};

}  // namespace

TEST_F(EvaluationReview, AValueTypedOutsideTheToleranceFailsAPassingEvaluation)
{
    struct Case {
        const char* name;
        const char* sample;
        const char* values;
        const char* passing;
        const char* after;
    } cases[] = {
        {"above the upper limit", "vda25eng_bearing_housing.bfr", "62.011;62.035;62.021", "OK", "NOK"},
        {"below the lower limit", "vda25eng_bearing_housing.bfr", "61.998;62.011", "OK", "NOK"},
        {"German words", "vda25_lagergehaeuse.bfr", "62.011;62.035;62.021", "i.O.", "n.i.O."},
        {"on the limits", "vda25eng_bearing_housing.bfr", "62.000;62.030", "OK", "OK"},
        {"inside", "vda25_lagergehaeuse.bfr", "62.011;62.029", "i.O.", "i.O."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Opened o;
        open(o, k.sample);
        ASSERT_EQ(o.line("ok"), QString::fromLatin1(k.passing));
        o.type("ist1", QString::fromLatin1(k.values));
        EXPECT_EQ(o.line("ist1"), QString::fromLatin1(k.values));
        EXPECT_EQ(o.line("ok"), QString::fromLatin1(k.after));
        EXPECT_EQ(o.gridCell("ok"), QString::fromLatin1(k.after));
        o.c.UserControl_Terminate();
    }
}

TEST_F(EvaluationReview, AnEvaluationTheUserGivesStaysAndSoDoesOneOverUnchangedValues)
{
    Opened o;
    open(o, "vda25eng_bearing_housing.bfr");
    // The user releases the line although a value is out: their word.
    o.type("ist1", QStringLiteral("62.011;62.035"));
    ASSERT_EQ(o.line("ok"), QStringLiteral("NOK"));
    o.type("ok", QStringLiteral("OK"));
    EXPECT_EQ(o.line("ok"), QStringLiteral("OK"));
    EXPECT_EQ(o.gridCell("ok"), QStringLiteral("OK"));
    // An edit of another column of the line leaves it as it is.
    o.type("bem1", QStringLiteral("released by customer"));
    EXPECT_EQ(o.line("ok"), QStringLiteral("OK"));
    // A word that is no passing evaluation is never turned.
    o.type("ok", QStringLiteral("b.i.O."));
    o.type("ist1", QStringLiteral("62.011;62.040"));
    EXPECT_EQ(o.line("ok"), QStringLiteral("b.i.O."));
    o.c.UserControl_Terminate();
}

TEST_F(EvaluationReview, AValueTheHostWritesIsJudgedAsWell)
{
    Opened o;
    open(o, "vda25eng_bearing_housing.bfr");
    o.c.invoke(u"SetScrollCell", Kind::Method,
               {Variant(kPart), Variant(kLine), Variant(o.column("ist1")), Variant(QStringLiteral("62.011;62.035"))});
    EXPECT_EQ(o.line("ist1"), QStringLiteral("62.011;62.035"));
    EXPECT_EQ(o.line("ok"), QStringLiteral("NOK"));
    EXPECT_EQ(o.gridCell("ok"), QStringLiteral("NOK"));
    o.c.UserControl_Terminate();
}

TEST_F(EvaluationReview, TheEvaluationFollowsTheValuesBothWays)
{
    Opened o;
    open(o, "vda25eng_bearing_housing.bfr");
    ASSERT_EQ(o.line("ok"), QStringLiteral("OK"));
    const struct Step {
        const char* name;
        const char* sym;
        QString text;
        const char* after;
    } steps[] = {
        {"a value out", "ist1", QStringLiteral("62.011;62.035"), "NOK"},
        {"back in", "ist1", QStringLiteral("62.011;62.021"), "OK"},
        {"the nominal moved away", "sollwert", QStringLiteral("65"), "NOK"},
        {"and back", "sollwert", QStringLiteral("62"), "OK"},
        {"a value that is no number never passes", "ist1", QStringLiteral("62,01,1"), "NOK"},
        {"a decimal comma is read as such", "ist1", QStringLiteral("62,011"), "OK"},
        // The user fails a line whose values pass: a further passing edit
        // leaves their word.
        {"the user's own word", "ok", QStringLiteral("NOK"), "NOK"},
        {"values still inside", "ist1", QStringLiteral("62.015"), "NOK"},
        // A line not yet judged is judged in the words of the current language.
        {"no evaluation", "ok", QString(), ""},
        {"judged out", "ist1", QStringLiteral("62.031"), "rej."},
        {"judged in again", "ist1", QStringLiteral("62.021"), "appr."},
        {"judged in from the start", "ok", QString(), ""},
        {"a passing value", "ist1", QStringLiteral("62.022"), "appr."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        o.type(s.sym, s.text);
        EXPECT_EQ(o.line("ok"), QString::fromLatin1(s.after));
        EXPECT_EQ(o.gridCell("ok"), QString::fromLatin1(s.after));
    }
    o.c.UserControl_Terminate();
}
