// The import dialog's window offscreen: what it shows of the headless
// dialog and how clicks, typing and the close box reach it.
#include "reportlib/import/ui/ImportDialog.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/ReportSession.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zarp::import {
namespace {

// Each test gets its own fixture and so its own model, which is built before SetUp runs. SetUp
// therefore resets the library state first and then loads the model, so what one test stored there
// does not reach the next.
class ImportDialogWindow : public testing::IsolatedTest {
protected:
    frmImport model{zarp::platform::Prompter::installed()};
    void SetUp() override
    {
        IsolatedTest::SetUp();
        foundation::resetLibraryState();
        model::setStandAlone(false);
        // The remembered path must be in place before Form_Load, as the first test expects the
        // freshly loaded dialog to show it.
        foundation::lib<foundation::DialogMemory>().ImportTeilPfad = QStringLiteral("/mess/alt.dfq");
        model.m_iResult = 3;
        model.m_sProtokoll = QStringLiteral("DFQ|*.dfq");
        model.Form_Load();
        // Both lists get the same two names. Position 1 is the second one, which the model reports
        // as part report 2.
        model.ComboTeilberichtImport.items = model.ComboTeilberichtImport2.items = {QStringLiteral("Deckblatt"), QStringLiteral("Ma\u00dfe")};
    }
    void TearDown() override
    {
        // The flag lives outside the fixture, so it is set back here even when a test ends early
        // while stand-alone is on.
        model::setStandAlone(false);
        IsolatedTest::TearDown();
    }
    // Finds a widget by its object name. A miss is recorded as a failure but still returns null,
    // so a caller that uses the pointer goes no further.
    template <class W>
    static W* part(ImportDialog& d, const char* name)
    {
        auto* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

TEST_F(ImportDialogWindow, ShowsTheChosenOptionAndImportsTheTypedFile)
{
    ImportDialog d(model);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Import of external data/characteristics"));
    EXPECT_TRUE(part<QRadioButton>(d, "optTeilImport")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(d, "bfrimport")->isChecked());
    EXPECT_FALSE(part<QLineEdit>(d, "DateipfadImport")->isEnabled());
    auto* pfad = part<QLineEdit>(d, "DateiPfadTeilImport");
    EXPECT_EQ(pfad->text(), QStringLiteral("/mess/alt.dfq"));
    // keyClicks types into the text already there, so the old path has to go first.
    pfad->clear();
    QTest::keyClicks(pfad, QStringLiteral("/mess/lauf.dfq"));
    auto* liste = part<QComboBox>(d, "ComboTeilberichtImport");
    liste->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit liste->activated(1);
    QTest::mouseClick(part<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(model.hidden);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(model.m_iResult, 3);
    // List positions count from 0 and part reports from 1, so position 1 gives 2.
    EXPECT_EQ(model.m_iTeilBericht, 2);
    model.Form_Unload();
    EXPECT_EQ(model.m_sTeilBerichtImport, QStringLiteral("Ma\u00dfe"));
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().ImportTeilPfad, QStringLiteral("/mess/lauf.dfq"));
}

TEST_F(ImportDialogWindow, ClickingAnOptionSwitchesTheGroups)
{
    ImportDialog d(model);
    d.show();
    // The model starts on option 3, so the click has to move the mark and swap which group's path
    // field is enabled.
    QTest::mouseClick(part<QRadioButton>(d, "bfrimport"), Qt::LeftButton);
    EXPECT_EQ(model.m_iOption, 1);
    EXPECT_TRUE(part<QRadioButton>(d, "bfrimport")->isChecked());
    EXPECT_FALSE(part<QRadioButton>(d, "optTeilImport")->isChecked());
    EXPECT_TRUE(part<QLineEdit>(d, "DateipfadImport")->isEnabled());
    EXPECT_FALSE(part<QLineEdit>(d, "DateiPfadTeilImport")->isEnabled());
}

TEST_F(ImportDialogWindow, TheCloseBoxAndEscapeCancel)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "close box");
        // Both rounds share one model. Without this reset the Escape round would pass on the -1
        // and the hidden flag left by the close box round.
        model.m_iResult = 3;
        model.hidden = false;
        ImportDialog d(model);
        d.show();
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        EXPECT_EQ(model.m_iResult, -1);
        EXPECT_TRUE(model.hidden);
        // Cancelling changes the result only; the chosen option stays.
        EXPECT_EQ(model.m_iOption, 3);
    }
}

TEST_F(ImportDialogWindow, StandAloneLeavesOnlyBackAndCancelUsable)
{
    for (const bool standAlone : {true, false}) {
        SCOPED_TRACE(standAlone ? "stand-alone" : "host");
        model::setStandAlone(standAlone);
        // A new model is loaded in each round, after the flag is set, so no state from the
        // stand-alone round reaches the host round.
        frmImport shown{zarp::platform::Prompter::installed()};
        shown.SPCFreigabe = shown.EDSFreigabe = true;
        shown.m_sProtokoll = QStringLiteral("DFQ|*.dfq");
        shown.m_sSyntaxSchema = QStringLiteral("Standard^");
        shown.m_iResult = 3;
        shown.Form_Load();
        ImportDialog d(shown);
        d.show();
        QStringList usable;
        // Counts named widgets only and leaves out Qt's own inner ones, whose names begin with
        // qt_. isVisibleTo asks whether a widget shows within the dialog.
        for (auto* w : d.findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_") && w->isEnabled() && w->isVisibleTo(&d))
                usable << w->objectName();
        // Sorting makes the joined text independent of the order in which the children were
        // created.
        usable.sort();
        // Stand-alone is checked for the exact set, the host only for containing these names.
        if (standAlone)
            EXPECT_EQ(usable.join(u' ').toStdString(), "cmdCancel cmdZurueck");
        else
            for (const char* offered : {"bfrimport", "optExcelimport", "optTeilImport", "DateiPfadTeilImport", "cmdDatei3", "cmdOK", "cmdCancel"})
                EXPECT_TRUE(usable.contains(QLatin1String(offered))) << offered;
    }
}

}  // namespace
}  // namespace zarp::import
