/*
 * Checks that edits made through the mask control reach the saved report, and that the mask learns
 * how a save or an import ended. Edits enter as late-bound calls on the mask, such as SetFeld; the
 * mask's SAVE command comes back as a VarCommand event of the control, and the test, acting as
 * host, answers it with SendMessWerte. Control, mask and model work on process-wide state, so the
 * fixture resets it around each test. The order desktopStart, DoWork, Clear, then loading is the
 * same wherever a report is opened.
 */
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/Zarp.h"

#include "ControlStart.h"
#include "reportlib/model/ReportSession.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zarp;
using zarp::testing::TestPrompter;
using Kind = zarp::com::MemberKind;

namespace {

/// The report control with the real mask control (created by ProgID from
/// the built mask library) and a host that saves where the test says.
class MaskRoundTrip : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Has to come before the first ZarpMess, since the control creates its mask from the
        // registered library.
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                     QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
        control::testenv::resetStates();
        // A fixed clock keeps a time written into a report from differing between two runs whose
        // files are compared line by line.
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
    }
    void TearDown() override
    {
        common::SystemClock::setForTesting({});
        control::testenv::resetStates();
        IsolatedTest::TearDown();
    }

    /// Opens the sample report in a new control, lets `edit` work on the
    /// mask, saves through the mask's SAVE command and returns the lines the
    /// host wrote.
    QStringList openEditSave(const QString& target, const std::function<void(com::ComObject&)>& edit)
    {
        control::ZarpMess c;
        com::ComObject* mask = c.maskObject();
        EXPECT_NE(mask, nullptr);
        // EXPECT with an explicit return, because gtest's ASSERT macros only compile in functions
        // returning void. The empty list then stops the caller at its isEmpty check.
        if (!mask)
            return {};
        int saves = 0;
        // Command 2 is the mask's request to save. The handler runs inside the Kommando call
        // below, so `saves` can be checked as soon as that returns.
        QObject::connect(&c, &com::ComObject::eventRaised, [&](int, const QString& name, com::Args& args) {
            if (name == u"VarCommand" && args[0].toInteger() == 2) {
                ++saves;
                c.SendMessWerte(target);  // the host saves the report it was told to
            }
        });
        control::testenv::desktopStart(c);
        c.setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c.DoWork();
        c.Clear();
        EXPECT_TRUE(control::testenv::loadAsTheDesktop(c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
        c.DoPruef();
        // The customer's name is mandatory and empty in the sample: both
        // runs fill it the same way.
        mask->invoke(u"SetFeld", Kind::Method, {vb::Variant(QStringLiteral("l_name_kd")), vb::Variant(QStringLiteral("Bauer"))});
        edit(*mask);
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Yes);  // the mask's save question
            mask->invoke(u"Kommando", Kind::Method, {vb::Variant(QStringLiteral("SAVE"))});
            EXPECT_EQ(prompter.seen().size(), 1);  // only the save question
        }
        EXPECT_EQ(saves, 1);
        EXPECT_FALSE(model::session().EditLocked);
        c.UserControl_Terminate();
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << target.toStdString();
        // Splitting keeps empty parts: a file that could not be opened has already failed above
        // and yields one empty line, not an empty list.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
};

}  // namespace

TEST_F(MaskRoundTrip, AHeaderFieldAndAGridCellChangedInTheMaskAreSavedAndNothingElse)
{
    const QString plain = path(QStringLiteral("plain.bfr"));
    const QString edited = path(QStringLiteral("edited.bfr"));
    // The baseline goes through the same opening, filling and saving with no edit, so whatever a
    // save itself rewrites is in both files and drops out of the comparison.
    const QStringList before = openEditSave(plain, [](com::ComObject&) {});
    const QStringList after = openEditSave(edited, [](com::ComObject& mask) {
        mask.invoke(u"SetFeld", Kind::Method, {vb::Variant(QStringLiteral("l_benennung")), vb::Variant(QStringLiteral("Deckel Getriebe"))});
        // Part report 2, row 3, column 13: the cell turns up in the file in the line "MERK=3^..."
        // and in the model as symbol bem1 of characteristic 3.
        mask.invoke(u"SetScrollCell", Kind::Method,
                    {vb::Variant(int16_t(2)), vb::Variant(int16_t(3)), vb::Variant(int16_t(13)), vb::Variant(QStringLiteral("nachgemessen"))});
    });
    ASSERT_FALSE(before.isEmpty());
    // Lines are paired by index, so one line more or less would shift every pair after it.
    ASSERT_EQ(before.size(), after.size());
    QStringList differing, was;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            differing << after[i];
            was << before[i];
        }
    // Must be an ASSERT, as entries 0 and 1 are read below.
    ASSERT_EQ(differing.size(), 2) << differing.join(u'\n').toStdString();
    EXPECT_TRUE(differing[0].startsWith(QStringLiteral("KOPFDATA=")));
    EXPECT_TRUE(differing[0].contains(QStringLiteral("^Deckel Getriebe^")));
    // The row's remark, and nothing else of the row.
    EXPECT_TRUE(differing[1].startsWith(QStringLiteral("MERK=3^")));
    // The expected line is built from the old one with just the remark exchanged. Were the old
    // remark not in it, replace would change nothing and the comparison would fail too.
    EXPECT_EQ(differing[1], QString(was[1]).replace(QStringLiteral("^Werte Nest 1 : Nest 2^"), QStringLiteral("^nachgemessen^")));

    // Reopened: both changes are there.
    control::ZarpMess c;
    control::testenv::desktopStart(c);
    c.DoWork();
    c.Clear();
    ASSERT_TRUE(control::testenv::loadAsTheDesktop(c, edited));
    EXPECT_EQ(c.bericht()->zrpZarp()->VariSym(QStringLiteral("l_benennung")), QStringLiteral("Deckel Getriebe"));
    EXPECT_EQ(c.bericht()->zrpZarp()->teilBericht(2)->GetSymValue(3, QStringLiteral("bem1"), QString()), QStringLiteral("nachgemessen"));
    c.UserControl_Terminate();
}

TEST_F(MaskRoundTrip, OnlyAReportWrittenToItsFileClearsTheMasksChangeMark)
{
    struct Case {
        const char* name;
        QString target;
        bool cleared;
    };
    const Case cases[] = {
        {"report file", path(QStringLiteral("saved.bfr")), true},
        {"file that cannot be written", path(QStringLiteral("gone/saved.bfr")), false},
        {"backup", QStringLiteral("tmp"), false},
        {"lines for the host", QString(), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        control::ZarpMess c;
        com::ComObject* mask = c.maskObject();
        ASSERT_NE(mask, nullptr);
        control::testenv::desktopStart(c);
        c.DoWork();
        c.Clear();
        ASSERT_TRUE(control::testenv::loadAsTheDesktop(c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
        mask->invoke(u"SetFeld", Kind::Method, {vb::Variant(QStringLiteral("l_benennung")), vb::Variant(QStringLiteral("Deckel"))});
        // The mark has to be set before the save, or the first case would pass without anything
        // having been cleared.
        mask->invoke(u"ChangeMode", Kind::PropertyLet, {vb::Variant(true)});
        {
            TestPrompter prompter;
            // Picks out the unwritable file alone: "saved.bfr" also has a slash in its path but is
            // a cleared case, and the last two targets have none. In those no message is prepared.
            if (!k.cleared && k.target.contains(u'/'))
                prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Cannot write the file"));
            c.SendMessWerte(k.target);
        }
        EXPECT_EQ(mask->invoke(u"m_bChange", Kind::PropertyGet).toBool(), !k.cleared);
        c.UserControl_Terminate();
    }
}

TEST_F(MaskRoundTrip, AnArchiveRefusedAfterTheMasksIqsCommandIsToldToTheUser)
{
    // The mask's events run under a handler that ends an event quietly on
    // an error: the refusal must be said before that.
    control::ZarpMess c;
    com::ComObject* mask = c.maskObject();
    ASSERT_NE(mask, nullptr);
    control::testenv::desktopStart(c);
    c.setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
    c.DoWork();
    c.Clear();
    ASSERT_TRUE(control::testenv::loadAsTheDesktop(c, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
    c.DoPruef();
    // Stands in for showing the dialog and sets its result directly. The shower outlives the
    // control, so it is taken out at the end; the ASSERTs all come before this line, so no early
    // return can leave it installed.
    iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) { d.m_iResult = 1; });
    writeBytes(path(QStringLiteral("broken.zip")), "no archive at all");
    // With the dialog never worked by hand, the archive to import is supplied through the
    // remembered import path.
    foundation::lib<foundation::DialogMemory>().IqsImportPfad = path(QStringLiteral("broken.zip"));
    {
        TestPrompter prompter;
        // The message names the bare file name, not the full path set above.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The archive 'broken.zip' was not imported: it is damaged or not a ZIP archive."));
        mask->invoke(u"Kommando", Kind::Method, {vb::Variant(QStringLiteral("IQS"))});
    }
    iqs::frmIQS_ImportExport::setShower({});
}
