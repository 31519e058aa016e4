// The drawing window's CAD options under the report control: the control
// reads the four settings when it starts, the options dialog changes the
// control's one copy and the user's settings together, and the readers
// made for the next import follow.
#include "ControlTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/frmCAD.h"
#include "reportlib/formats/cad/window/frmCADSkalierung.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ui/DrawingWindow.h"

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;

namespace {

class CadOptionsInControl : public ControlTest {
protected:
    void TearDown() override
    {
        cadimport::frmCADSkalierung::setPresenter(nullptr);
        ControlTest::TearDown();
    }
    static QString stored(const char* key)
    {
        return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    /// "Options" of a drawing window the control opened.
    static void options(const std::function<void(cadimport::frmCADSkalierung&)>& script)
    {
        ControlCadWindowHost host;
        auto window = std::make_shared<cadimport::frmCAD>(zarp::platform::Prompter::installed());
        window->setHost(&host);
        cadimport::frmCADSkalierung::setPresenter(script);
        window->mnu_scalefaktor_Click();
    }
    /// The first record of the fixture drawing read with the control's switches.
    static QString firstX()
    {
        cadimport::clsDXF reader(zarp::platform::Prompter::installed(), dxfReaderSwitches());
        EXPECT_TRUE(reader.DXF_Import(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf")));
        return reader.invoke(u"XKoordinate", com::MemberKind::PropertyGet, {vb::Variant(int16_t(0))}).toString();
    }
};

TEST_F(CadOptionsInControl, ChangesReachTheControlTheUserSettingsTheReadersAndTheNextStart)
{
    auto control = makeControl();
    // Defaults of a user without settings.
    EXPECT_TRUE(controlState().CADBlockRefAn);
    EXPECT_FALSE(controlState().CADAlleTexteAn);
    EXPECT_EQ(firstX(), u"105");

    zarp::testing::TestPrompter prompter;
    prompter.answerFolder(path(QStringLiteral("stamps")));
    options([&](cadimport::frmCADSkalierung& d) {
        EXPECT_TRUE(d.chkBlockRef);
        d.chkBlockRef = false;
        d.chkBlockRef_Click();
        d.chkAlleTexte = true;
        d.chkAlleTexte_Click();
        d.chkBlockAlleTexte = true;
        d.chkBlockAlleTexte_Click();
        d.Command2_Click();
        d.btnCancel_Click();
    });
    const ControlState& cs = controlState();
    EXPECT_FALSE(cs.CADBlockRefAn);
    EXPECT_TRUE(cs.CADAlleTexteAn);
    EXPECT_TRUE(cs.CADStempelBlockAlleTexteAn);
    EXPECT_EQ(cs.CADStempelPfad, path(QStringLiteral("stamps")));
    EXPECT_EQ(stored("CADBlockRef"), u"0");
    EXPECT_EQ(stored("CADAlleTexte"), u"1");
    EXPECT_EQ(stored("CADStempelBlockAlleTexte"), u"1");
    EXPECT_EQ(stored("CADStempelPath"), path(QStringLiteral("stamps")));
    // The next reading: the block's text stays where the block defines it.
    EXPECT_EQ(firstX(), u"5.0");
    EXPECT_TRUE(igesReaderOptions().alleTexte);
    EXPECT_TRUE(dxfReaderSwitches().everyTextOwnRecord);

    // A control started later reads what the dialog stored.
    control.reset();
    resetControlState();
    auto next = makeControl();
    EXPECT_FALSE(controlState().CADBlockRefAn);
    EXPECT_TRUE(controlState().CADAlleTexteAn);
    EXPECT_TRUE(controlState().CADStempelBlockAlleTexteAn);
    EXPECT_EQ(controlState().CADStempelPfad, path(QStringLiteral("stamps")));
}

TEST_F(CadOptionsInControl, OkStoresTheTypedFolderAndTheBlockReferenceBox)
{
    auto control = makeControl();
    options([&](cadimport::frmCADSkalierung& d) {
        d.Text2 = path(QStringLiteral("typed"));
        d.btnOK_Click();
    });
    EXPECT_EQ(controlState().CADStempelPfad, path(QStringLiteral("typed")));
    EXPECT_EQ(stored("CADStempelPath"), path(QStringLiteral("typed")));
    EXPECT_EQ(stored("CADBlockRef"), u"1");
    EXPECT_EQ(stored("CADAlleTexte"), u"<none>");
}

}  // namespace
