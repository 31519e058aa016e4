// The IQS dialog's window offscreen: the part-report list, the modes and
// the lock, the file dialogs and how the window ends.
#include "reportlib/formats/iqs/ui/IqsDialog.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/BerichtFakes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zarp::iqs {
namespace {

// Gives each test a report with five part reports, two remembered paths and a model that already
// has its part-report list. Form_Load is left to the tests, so that they can set the lock before
// it.
class IqsDialogWindow : public testing::IsolatedTest {
protected:
    // The order of these members matters: host is built from log, and report gets a pointer to
    // host. Destruction runs in reverse, so model goes before the report it points to, and report
    // before its host.
    model::testenv::CallLog log;
    model::testenv::FakeHost host{log};
    std::unique_ptr<model::Bericht> report;
    frmIQS_ImportExport model{zarp::platform::Prompter::installed()};

    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Runs before the paths are put into DialogMemory below, so that the reset cannot undo
        // them.
        foundation::resetLibraryState();
        report = std::make_unique<model::Bericht>(&host);
        int16_t n = 0;
        // Numbering starts at 1, which makes Prüfmittelliste number 4 and Haptik number 5.
        for (const char* name : {"Maßprüfung", "Werkstoffprüfung", "Funktionsprüfung", "Prüfmittelliste", "Haptik"})
            report->zrpZarp()->AddTeilbericht(++n, QString::fromUtf8(name));
        auto& mm = foundation::lib<foundation::DialogMemory>();
        mm.IqsImportPfad = QStringLiteral("/iqs/alt.xml");
        mm.IqsExportPfad = QStringLiteral("/iqs/aus.zip");
        model.m_berBericht = report.get();
        // Needs m_berBericht to be set, because the list comes from that report's part reports.
        model.ComboTeilBerInit();
    }
    // Finds a widget by the name given to m_controls.add; W must also match the widget's class, or
    // nothing is found.
    template <class W>
    static W* part(IqsDialog& d, const char* name)
    {
        auto* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

TEST_F(IqsDialogWindow, ListsThePartReportsTheFileDoesNotNameAndReturnsTheChosenOne)
{
    model.Form_Load();
    // A known start value, so that the check after typing can tell "unchanged" from "chosen".
    model.m_iTeilBericht = 1;
    IqsDialog d(model);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("IQS Data import/export"));
    auto* combo = part<QComboBox>(d, "ComboTeilberichtImport");
    // Of the five part reports the first three are left out, so positions 0 and 1 stand for
    // numbers 4 and 5.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Prüfmittelliste"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Haptik"));
    // Typing a name changes nothing; choosing an entry does.
    combo->setEditText(QStringLiteral("Haptik"));
    EXPECT_EQ(model.m_iTeilBericht, 1);
    combo->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated, which Qt keeps for choices by the user, so the
    // test emits it. Position 1 is Haptik, hence 5 in the model.
    emit combo->activated(1);
    EXPECT_EQ(model.m_iTeilBericht, 5);
    EXPECT_EQ(part<QPushButton>(d, "cmdOK")->text(), QStringLiteral("Import"));
    EXPECT_EQ(part<QLineEdit>(d, "txtDateiPfadImport")->text(), QStringLiteral("/iqs/alt.xml"));
    EXPECT_FALSE(part<QLineEdit>(d, "txtDateiPfadExport")->isEnabled());
    part<QPushButton>(d, "cmdOK")->click();
    EXPECT_FALSE(d.isVisible());
    // Import confirmed by OK gives 1; the other tests see 2 for export and -1 for cancel.
    EXPECT_EQ(model.m_iResult, 1);
}

TEST_F(IqsDialogWindow, ALockedReportOpensInExportModeWithoutTheImport)
{
    // Set ahead of Form_Load so that the form already loads with the lock in place.
    model.m_bGesperrt = true;
    model.Form_Load();
    IqsDialog d(model);
    d.show();
    EXPECT_FALSE(part<QRadioButton>(d, "optImport")->isEnabled());
    EXPECT_TRUE(part<QRadioButton>(d, "optExport")->isChecked());
    EXPECT_EQ(part<QPushButton>(d, "cmdOK")->text(), QStringLiteral("Export"));
    EXPECT_FALSE(part<QComboBox>(d, "ComboTeilberichtImport")->isEnabled());
    // OK has not been clicked here: 2 is in place as soon as the locked form has loaded.
    EXPECT_EQ(model.m_iResult, 2);
}

TEST_F(IqsDialogWindow, ACancelledFileDialogKeepsThePathAndAChosenFileReplacesIt)
{
    model.Form_Load();
    IqsDialog d(model);
    d.show();
    {
        zarp::testing::TestPrompter prompter;
        // An empty optional plays the cancelled file dialog; both the box and DialogMemory must
        // then keep the old path.
        prompter.answerFileDialog(std::nullopt);
        part<QPushButton>(d, "cmdImportDurchsuch")->click();
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(part<QLineEdit>(d, "txtDateiPfadImport")->text(), QStringLiteral("/iqs/alt.xml"));
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().IqsImportPfad, QStringLiteral("/iqs/alt.xml"));

    part<QRadioButton>(d, "optExport")->click();
    // The radio buttons are not auto-exclusive in Qt, so this shows that the model itself cleared
    // the other one.
    EXPECT_FALSE(part<QRadioButton>(d, "optImport")->isChecked());
    {
        zarp::testing::TestPrompter prompter;
        zarp::platform::Prompter::FileResult chosen;
        chosen.files = {QStringLiteral("/iqs/neu.xml")};
        prompter.answerFileDialog(chosen);
        part<QPushButton>(d, "cmdExportDurchsuch")->click();
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Export from IQS XML-file"));
    }
    // The chosen file replaces /iqs/aus.zip in the box and in DialogMemory alike.
    EXPECT_EQ(part<QLineEdit>(d, "txtDateiPfadExport")->text(), QStringLiteral("/iqs/neu.xml"));
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().IqsExportPfad, QStringLiteral("/iqs/neu.xml"));
    // The path boxes only show the paths.
    EXPECT_TRUE(part<QLineEdit>(d, "txtDateiPfadExport")->isReadOnly());
}

TEST_F(IqsDialogWindow, TheCloseBoxAndEscapeCancel)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "close box");
        // A new model for each pass, since m_iResult and hidden would otherwise carry over from
        // the pass before.
        frmIQS_ImportExport m{zarp::platform::Prompter::installed()};
        m.m_berBericht = report.get();
        m.ComboTeilBerInit();
        m.Form_Load();
        IqsDialog d(m);
        // The window has to be visible, because QDialog turns close() into reject() only then.
        d.show();
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        EXPECT_EQ(m.m_iResult, -1);
        EXPECT_TRUE(m.hidden);
    }
}

}  // namespace
}  // namespace zarp::iqs
