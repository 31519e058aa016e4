// The drawing window's CAD options, reached as the user reaches them: the
// window's Tools entry "Options" shows the dialog, whose handlers the
// scripted presenter runs in the order of the user's clicks and keys.
#include "reportlib/formats/cad/window/frmCADSkalierung.h"

#include "FakeViewer.h"

#include "platform/cad/viewer/ViewerSettings.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/window/frmCAD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zarp::cadimport {
namespace {

using vb::Variant;

/// The report control's side: one copy of each value, counted writes.
class OptionsHost : public CadWindowHost {
public:
    // The starting values matter to the tests below: the block-reference switch is on, so opening
    // the dialog stores it once more and leaves "block=1" in the writes.
    QString folder;
    bool all = false, block = true, blockAll = false;
    QString working;
    // Setter calls in their order, including those that store an unchanged value. Tests compare
    // the whole list, so a surplus write fails them.
    QStringList writes;
    QString stampFolder() const override { return folder; }
    void setStampFolder(const QString& f) override
    {
        folder = f;
        writes << QStringLiteral("folder=") + f;
    }
    bool allTexts() const override { return all; }
    void setAllTexts(bool on) override
    {
        all = on;
        // A bool is formatted as a number here, giving 1 or 0.
        writes << QStringLiteral("all=%1").arg(on);
    }
    bool blockRefs() const override { return block; }
    void setBlockRefs(bool on) override
    {
        block = on;
        writes << QStringLiteral("block=%1").arg(on);
    }
    bool blockAllTexts() const override { return blockAll; }
    void setBlockAllTexts(bool on) override
    {
        blockAll = on;
        writes << QStringLiteral("blockAll=%1").arg(on);
    }
    QString workingFolder() const override { return working; }
};

/// Types keys into a scale box as its text box does: each key passes the
/// box's key filter, and what comes back is typed (8 deletes the last).
void typeKeys(frmCADSkalierung& d, QString frmCADSkalierung::*box, const QString& keys)
{
    for (QChar c : keys) {
        // The handler may change the key through its parameter: a comma can come back as a point,
        // and 0 means the key was dropped.
        int16_t ascii = c == u'\b' ? 8 : int16_t(c.unicode());
        // The member pointer chooses the handler, so each box is tested through its own filter.
        if (box == &frmCADSkalierung::txtSkalierungsfaktorIGS)
            d.txtSkalierungsfaktorIGS_KeyPress(ascii);
        else
            d.txtSkalierungsfaktorDXF_KeyPress(ascii);
        if (ascii == 8)
            (d.*box).chop(1);
        else if (ascii != 0)
            (d.*box) += QChar(ascii);
    }
}

// Creates the folder too, since some tests place the file in one that does not exist yet. The
// assertion leaves this helper when opening fails, but does not stop the calling test.
void writeViewerIni(const QString& path, const QString& igs, const QString& dxf)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[File]\r\nIGS Input Scale Factor=%1\r\nDXF Input Scale Factor=%2\r\n").arg(igs, dxf).toUtf8());
}

class CadOptions : public testing::IsolatedTest {
protected:
    // The fake viewer has to exist before the window that creates its controls on it, and the host
    // is set before Form_Load. No settings file is written here, so a test starts without one
    // unless it writes its own.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        viewer = std::make_unique<test::FakeViewer>();
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        window->setHost(&host);
        window->Form_Load();
        ownIni = cad::ViewerSettings().path();
    }
    void TearDown() override
    {
        // The presenter is static and its lambda refers to locals of options() that are gone by
        // now, so it must not remain for the next test. The window goes before the viewer it uses.
        frmCADSkalierung::setPresenter(nullptr);
        window.reset();
        viewer.reset();
        IsolatedTest::TearDown();
    }
    /// "Options" from the window's Tools menu; the script plays the user.
    void options(const std::function<void(frmCADSkalierung&)>& script)
    {
        // Guards against a menu entry that opens nothing: the expectations inside a script would
        // then not run at all and the test would pass.
        bool shown = false;
        // Capturing by reference works because the menu handler runs the presenter before it
        // returns. The script itself has to close the dialog with OK or Cancel.
        frmCADSkalierung::setPresenter([&](frmCADSkalierung& d) {
            shown = true;
            EXPECT_TRUE(d.visible());
            script(d);
            EXPECT_FALSE(d.visible()) << "the dialog was not closed";
        });
        window->mnu_scalefaktor_Click();
        EXPECT_TRUE(shown);
    }
    static QString stored(const char* key)
    {
        return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    OptionsHost host;
    std::unique_ptr<test::FakeViewer> viewer;
    std::shared_ptr<frmCAD> window;
    QString ownIni;
};

TEST_F(CadOptions, StartShowsTheViewersOwnFileItsFactorsTheHostsValuesAndTheVersion)
{
    // Written after the window was loaded, which is early enough because the dialog reads the
    // factors when it is shown.
    writeViewerIni(ownIni, QStringLiteral("2.5"), QStringLiteral("0.1"));
    host.folder = QStringLiteral("/stamps");
    host.all = true;
    host.block = false;
    host.blockAll = true;
    options([&](frmCADSkalierung& d) {
        EXPECT_EQ(d.Text1, ownIni);
        EXPECT_TRUE(ownIni.endsWith(u"/cadviewer.ini"));
        EXPECT_EQ(d.Text2, u"/stamps");
        EXPECT_EQ(d.txtSkalierungsfaktorIGS, u"2.5");
        EXPECT_EQ(d.txtSkalierungsfaktorDXF, u"0.1");
        EXPECT_TRUE(d.chkAlleTexte);
        EXPECT_FALSE(d.chkBlockRef);
        EXPECT_TRUE(d.chkBlockAlleTexte);
        EXPECT_EQ(d.lblVersion, u"8.1 ZARP");
        d.btnCancel_Click();
    });
    // Ticked boxes stored their value again; nothing else was written.
    EXPECT_EQ(host.writes, (QStringList{QStringLiteral("all=1"), QStringLiteral("blockAll=1")}));
}

TEST_F(CadOptions, MissingFileGivesOneAndAFailedVersionQueryAnEmptyLabel)
{
    // Makes the version query fail by member name; the dialog must still open. No settings file
    // was written, so both factors fall back to 1.
    viewer->state.failing << QStringLiteral("SpicerConfiguration.GetVersionInfo");
    options([&](frmCADSkalierung& d) {
        EXPECT_EQ(d.txtSkalierungsfaktorIGS, u"1");
        EXPECT_EQ(d.txtSkalierungsfaktorDXF, u"1");
        EXPECT_TRUE(d.lblVersion.isEmpty());
        d.btnCancel_Click();
    });
}

// The file shown and the file written differ. Browsing changes the path and the factors on
// display, but OK stores into the viewer's own file and leaves the browsed one byte for byte as it
// was.
TEST_F(CadOptions, BrowsingToAnotherFileShowsItsFactorsButOkWritesTheViewersOwnFile)
{
    writeViewerIni(ownIni, QStringLiteral("1"), QStringLiteral("1"));
    const QString other = path(QStringLiteral("other/image.ini"));
    writeViewerIni(other, QStringLiteral("3"), QStringLiteral("4"));
    const QByteArray otherBefore = bytesOf(other);
    // The file dialog is expected to open in this folder, checked through the recorded request
    // below.
    host.working = path(QStringLiteral("work"));
    testing::TestPrompter prompter;
    prompter.answerFileDialog(platform::Prompter::FileResult{{other}, 1});
    options([&](frmCADSkalierung& d) {
        d.Command1_Click();
        EXPECT_EQ(d.Text1, other);
        EXPECT_EQ(d.txtSkalierungsfaktorIGS, u"3");
        EXPECT_EQ(d.txtSkalierungsfaktorDXF, u"4");
        // The box holds 4; the backspace empties it and the 5 takes its place. The IGS box keeps
        // the 3 from the browsed file, and that factor is stored as well.
        typeKeys(d, &frmCADSkalierung::txtSkalierungsfaktorDXF, QStringLiteral("\b5"));
        d.btnOK_Click();
    });
    const auto& request = prompter.lastFileRequest();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, platform::ResourceModule::ResText(2360));
    EXPECT_EQ(request.folder, host.working);
    EXPECT_EQ(request.defaultSuffix, u"ini");
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_TRUE(request.filters[0].startsWith(u"Spicer INI-Datei (*.ini)"));
    // Both factors as shown went to the file the viewer reads.
    EXPECT_EQ(cad::ViewerSettings().scaleText(QStringLiteral("igs")), u"3");
    EXPECT_EQ(cad::ViewerSettings().scaleText(QStringLiteral("dxf")), u"5");
    EXPECT_EQ(bytesOf(other), otherBefore);
}

// OK compares the boxes with the text as last read, not with the viewer's own file. Browsing to 3
// and 4 is therefore no edit, and the viewer's file is not even created.
TEST_F(CadOptions, OkWithoutEditingWritesNoSettingsFile)
{
    const QString other = path(QStringLiteral("other/image.ini"));
    writeViewerIni(other, QStringLiteral("3"), QStringLiteral("4"));
    const QByteArray otherBefore = bytesOf(other);
    testing::TestPrompter prompter;
    prompter.answerFileDialog(platform::Prompter::FileResult{{other}, 1});
    options([&](frmCADSkalierung& d) {
        d.Command1_Click();
        // Typed and taken back: the text is as read.
        typeKeys(d, &frmCADSkalierung::txtSkalierungsfaktorIGS, QStringLiteral("7\b"));
        d.btnOK_Click();
    });
    EXPECT_FALSE(QFileInfo::exists(ownIni));
    EXPECT_EQ(bytesOf(other), otherBefore);
}

TEST_F(CadOptions, CancelledBrowsingKeepsTheFile)
{
    testing::TestPrompter prompter;
    // An empty optional stands for the user cancelling the file dialog.
    prompter.answerFileDialog(std::nullopt);
    options([&](frmCADSkalierung& d) {
        d.Command1_Click();
        EXPECT_EQ(d.Text1, ownIni);
        d.btnCancel_Click();
    });
}

TEST_F(CadOptions, UnreadableFileIsReportedAndLeavesTheBoxes)
{
    writeViewerIni(ownIni, QStringLiteral("2"), QStringLiteral("3"));
    // A folder with the right suffix exists but cannot be read as a file, which makes reading fail
    // without depending on file permissions.
    const QString folder = path(QStringLiteral("a-folder.ini"));
    QDir().mkpath(folder);
    testing::TestPrompter prompter;
    prompter.answerFileDialog(platform::Prompter::FileResult{{folder}, 1});
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Spicer INI-Datei nicht gefunden"));
    options([&](frmCADSkalierung& d) {
        d.Command1_Click();
        // The path on display has moved to the unreadable entry although the factors have not.
        EXPECT_EQ(d.Text1, folder);
        EXPECT_EQ(d.txtSkalierungsfaktorIGS, u"2");
        EXPECT_EQ(d.txtSkalierungsfaktorDXF, u"3");
        d.btnCancel_Click();
    });
    EXPECT_TRUE(prompter.allAnswered());
    // The prompter records the file dialog too, so messages are picked out to show that the
    // failure is reported once.
    QStringList told;
    for (const auto& s : prompter.seen())
        if (s.kind == u"message")
            told << s.text;
    EXPECT_EQ(told, QStringList{QStringLiteral("Spicer INI-Datei nicht gefunden")});
}

// The filter decides key by key from the text already in the box. For "1.5,2" the comma would
// become a second point and is dropped, giving 1.52. For "1." with backspace, comma and 5 the old
// point is gone, so the comma is taken as a new one and the result is 1.5.
TEST_F(CadOptions, ScaleBoxesTakeDigitsAndOnePoint)
{
    const struct {
        const char* name;
        const char* start;
        const char* keys;
        const char* result;
    } cases[] = {
        {"comma becomes the point", "", "1,5", "1.5"},
        {"second point dropped", "", "1.5.2", "1.52"},
        {"comma after a point dropped", "", "1.5,2", "1.52"},
        {"comma after a point already there", "2.5", ",", "2.5"},
        {"minus never taken", "", "-1-", "1"},
        {"letters and blanks dropped", "", "a1 b", "1"},
        {"backspace taken", "12", "\b", "1"},
        {"point after the point was deleted", "1.", "\b,5", "1.5"},
        {"a long factor takes more digits", "1234567890.123456789", "55", "1234567890.12345678955"},
    };
    options([&](frmCADSkalierung& d) {
        for (const auto& c : cases) {
            for (QString frmCADSkalierung::*box : {&frmCADSkalierung::txtSkalierungsfaktorIGS, &frmCADSkalierung::txtSkalierungsfaktorDXF}) {
                SCOPED_TRACE(c.name);
                // Set directly, past the filter, to give the box a starting text.
                d.*box = QString::fromLatin1(c.start);
                typeKeys(d, box, QString::fromLatin1(c.keys));
                EXPECT_EQ(d.*box, QString::fromLatin1(c.result));
            }
        }
        d.btnCancel_Click();
    });
}

TEST_F(CadOptions, SwitchesAreStoredAtOnceAndStayAfterCancel)
{
    options([&](frmCADSkalierung& d) {
        EXPECT_TRUE(d.chkBlockRef);
        // Opening the dialog with the block-reference box ticked has already stored that value;
        // the list is emptied so that the clicks alone are compared.
        host.writes.clear();
        // Assigning the field ticks or clears the box but runs no handler, so the click has to be
        // called as well.
        d.chkBlockRef = false;
        d.chkBlockRef_Click();
        d.chkAlleTexte = true;
        d.chkAlleTexte_Click();
        d.chkBlockAlleTexte = true;
        d.chkBlockAlleTexte_Click();
        d.btnCancel_Click();
    });
    EXPECT_EQ(host.writes, (QStringList{QStringLiteral("block=0"), QStringLiteral("all=1"), QStringLiteral("blockAll=1")}));
}

TEST_F(CadOptions, BrowsedFolderIsStoredAtOnceATypedOneOnlyWithOk)
{
    testing::TestPrompter prompter;
    // The answers are used in order; the empty path is a cancelled folder dialog.
    prompter.answerFolder(QString()).answerFolder(path(QStringLiteral("stamps")));
    options([&](frmCADSkalierung& d) {
        d.Command2_Click();  // cancelled: nothing changes
        EXPECT_TRUE(d.Text2.isEmpty());
        // The one write comes from opening the dialog, so cancelling the folder choice stored
        // nothing.
        EXPECT_EQ(host.writes, QStringList{QStringLiteral("block=1")});
        d.Command2_Click();
        EXPECT_EQ(d.Text2, path(QStringLiteral("stamps")));
        d.btnCancel_Click();
    });
    EXPECT_EQ(prompter.seen().value(0).text, platform::ResourceModule::ResText(2254));
    EXPECT_EQ(host.folder, path(QStringLiteral("stamps")));

    // A typed folder is held in the box until OK, so Cancel leaves the browsed folder in force.
    options([&](frmCADSkalierung& d) {
        d.Text2 = QStringLiteral("/typed");
        d.btnCancel_Click();
    });
    EXPECT_EQ(host.folder, path(QStringLiteral("stamps")));
    options([&](frmCADSkalierung& d) {
        d.Text2 = QStringLiteral("/typed");
        // No click follows on purpose: the change reaches the host through OK alone.
        d.chkBlockRef = false;  // OK stores the box as it stands
        d.btnOK_Click();
    });
    EXPECT_EQ(host.folder, u"/typed");
    EXPECT_FALSE(host.block);
}

TEST_F(CadOptions, WithoutAHostTheUserSettingsAreChanged)
{
    // Without a host the dialog reads from and writes to the user settings, under the keys checked
    // below.
    window->setHost(nullptr);
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("CADStempelPath"), QStringLiteral("/old"));
    options([&](frmCADSkalierung& d) {
        EXPECT_EQ(d.Text2, u"/old");
        EXPECT_TRUE(d.chkBlockRef);  // default "1"
        d.chkBlockRef = false;
        d.chkBlockRef_Click();
        d.chkAlleTexte = true;
        d.chkAlleTexte_Click();
        d.btnCancel_Click();
    });
    EXPECT_EQ(stored("CADBlockRef"), u"0");
    EXPECT_EQ(stored("CADAlleTexte"), u"1");
    // This box was neither ticked nor clicked, so its key was not created.
    EXPECT_EQ(stored("CADStempelBlockAlleTexte"), u"<none>");
    EXPECT_EQ(stored("CADStempelPath"), u"/old");
}

TEST_F(CadOptions, WithoutPresenterTheDialogClosesAsCancelled)
{
    // TearDown clears the presenter after each test and none is set here, so nobody plays the
    // user. The call has to return by itself and count as Cancel.
    window->mnu_scalefaktor_Click();
    // Only the ticked block-reference box stored its value again.
    EXPECT_EQ(host.writes, QStringList{QStringLiteral("block=1")});
    EXPECT_EQ(host.folder, QString());
}

// --- the configuration control's event --------------------------------------------------------

TEST_F(CadOptions, ConfigurationEventWritesItsValueIntoSettingThree)
{
    const auto& configuration = window->spicerConfiguration();
    ASSERT_TRUE(configuration);
    viewer->state.calls.clear();
    // The value is above the 16-bit range, so it has to travel as a Long; the & in the recorded
    // call confirms it.
    com::Args args{Variant(int32_t(123456))};
    emit configuration->eventRaised(1, QStringLiteral("ConfigurationEvent"), args);
    // Another event of the same control must leave no call behind.
    com::Args other{Variant(int32_t(9))};
    emit configuration->eventRaised(2, QStringLiteral("Other"), other);
    EXPECT_EQ(viewer->state.calls, QStringList{QStringLiteral("SpicerConfiguration.Setting(3&) = 123456&")});
}

TEST_F(CadOptions, FailingConfigurationSettingStaysInsideTheHandler)
{
    // The fake viewer fails when the setting is written. The handler has to catch that, because
    // the error would otherwise pass through the signal into whoever raised the event.
    viewer->state.failing << QStringLiteral("SpicerConfiguration.Setting");
    com::Args args{Variant(int32_t(1))};
    EXPECT_NO_THROW(emit window->spicerConfiguration()->eventRaised(1, QStringLiteral("ConfigurationEvent"), args));
}

}  // namespace
}  // namespace zarp::cadimport
