#include "ControlTestEnv.h"

#include "reportlib/control/ui/ZarpMessSurface.h"
#include "reportlib/model/Bericht.h"

#include "platform/testsupport/TestPrompter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;

namespace {
class SurfaceWidget : public ControlTest {};
}  // namespace

TEST_F(SurfaceWidget, ShowsTheOpenReportAndFollowsTheEditLock)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    surface.resize(1200, 700);
    EXPECT_EQ(surface.fraData()->title(), QStringLiteral("Part Report"));
    EXPECT_FALSE(surface.lblAuto()->isVisibleTo(&surface));

    desktopStart(*c);
    c->AddInst(QStringLiteral("^1^10^"));
    c->DoWork();
    ASSERT_TRUE(c->LoadMessWerte(example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    EXPECT_TRUE(surface.lblAuto()->isVisibleTo(&surface));
    EXPECT_EQ(surface.lblAuto()->text(), QStringLiteral("AUTO"));
    EXPECT_GT(surface.vmsDialog()->rowCount(), 10);
    EXPECT_EQ(surface.lblAnzmerk()->text(), QStringLiteral("53"));
    EXPECT_EQ(surface.txtAnlagen()->text(), QStringLiteral("2"));
    EXPECT_EQ(surface.comLanguage()->count(), 2);
    EXPECT_EQ(surface.comLanguage()->currentText(), QStringLiteral("Deutsch"));

    // In stand-alone mode the open report keeps the language box disabled.
    const bool languageBefore = surface.comLanguage()->isEnabled();
    c->SetEditLock(true);
    EXPECT_FALSE(surface.comLanguage()->isEnabled());
    EXPECT_FALSE(surface.txtAnlagen()->isEnabled());
    EXPECT_FALSE(surface.vmsDialog()->isEnabled());
    c->SetEditLock(false);
    EXPECT_EQ(surface.comLanguage()->isEnabled(), languageBefore);
    EXPECT_TRUE(surface.txtAnlagen()->isEnabled());
    EXPECT_TRUE(surface.vmsDialog()->isEnabled());

    if (qEnvironmentVariableIsSet("ZARP_SURFACE_SHOT")) {
        surface.show();
        surface.grab().save(QString::fromLocal8Bit(qgetenv("ZARP_SURFACE_SHOT")));
    }
    c->Clear();
    EXPECT_EQ(surface.vmsDialog()->rowCount(), 0);
}

TEST_F(SurfaceWidget, EscAndEnterOnTheBareSurfaceShowTheirBox)
{
    auto c = makeControl();
    ZarpMessSurface surface(c);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("ESC")).answerMessage(platform::Prompter::Ok, QStringLiteral("Enter"));
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_F2)}) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface, &release);
    }
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(prompter.seen().size(), 2);
}
