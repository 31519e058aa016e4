// The test-plan exchange as the mask's MERK command reaches it: the report
// control announces the data origin to its host and then asks the host for
// a test plan, hands the exchange header to the take-over or goes back to
// the wizard. The exchange dialog is answered by a scripted fake.
#include "ControlTestEnv.h"

#include "platform/com/ComError.h"
#include "platform/registry/RegistryStore.h"
#include "reportlib/dialogs/frmMerk.h"
#include "reportlib/import/wizard/frmAssistent.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/control/maskdata/CatalogRequests.h"
#include "reportlib/control/exchange/TestplanExchange.h"

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using dialogs::frmMerk;
using com::MemberKind;
using vb::Variant;

namespace {

/// What the exchange dialog showed when it opened.
struct Opened {
    // No origin used in these tests is -1, so a field that was not filled cannot pass for a real
    // one.
    int32_t herkunft = -1;
    int16_t mode = -1;
    bool importSelected = false;
    bool over = false, ppNeu = false, neu = false;
    QString artNr, artBez, version, teilbericht;
};

// Fixture that answers the exchange dialog from a list: the nth opening is recorded in opened,
// then handed to scripts[n-1], which edits the fields and presses a button. The wizard is only
// counted and cancelled. A test sets scripts first, then calls merk(), and reads opened, events
// and wizardShown afterwards.
class TestplanExchange : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    // One entry per expected opening. fresh() leaves this list alone but empties opened, so the
    // next dialog starts again at the first script.
    std::vector<std::function<void(frmMerk&)>> scripts;
    QList<Opened> opened;
    int wizardShown = 0;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Set before fresh() makes the control; the export test reads this log back.
        platform::RegistryStore::user().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP"), QStringLiteral("LogFile"),
                                                  path(QStringLiteral("calls.log")));
        frmMerk::setShower([this](frmMerk& d) {
            // The snapshot is taken before the script runs, so it holds what the dialog opened
            // with and none of the script's changes.
            Opened o;
            o.herkunft = d.m_nHerkunft;
            o.mode = d.m_nMode;
            o.importSelected = d.optVonCaq.value;
            o.over = d.chkOver.value;
            o.ppNeu = d.chkPPNeu.value;
            o.neu = d.chkNew.value;
            o.artNr = d.txtArtNr.text;
            o.artBez = d.txtArtBez.text;
            o.version = d.txtVersion.text;
            o.teilbericht = d.comBericht.text;
            opened << o;
            // opened already counts this dialog: with one script, a second opening gives 2 > 1. It
            // is then cancelled and reported as a failure, and the return keeps the index below
            // within scripts.
            if (opened.size() > int(scripts.size())) {
                ADD_FAILURE() << "the exchange dialog was shown once more than expected";
                d.btnCancel_Click();
                return;
            }
            scripts[size_t(opened.size() - 1)](d);
        });
        import::frmAssistent::setShower([this](import::frmAssistent& page) {
            ++wizardShown;
            page.cancel();
        });
        fresh();
    }
    void TearDown() override
    {
        // Both handlers capture this and are installed through static calls, so they must be
        // cleared before the fixture goes away.
        frmMerk::setShower({});
        import::frmAssistent::setShower({});
        c.reset();
        ControlTest::TearDown();
    }
    /// A new control with the sample report open, embedded in a host.
    void fresh()
    {
        // Drops the fixture's hold on the old control before the new one is made; a plain
        // assignment would do so only afterwards.
        c.reset();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        // The flag is on just for loading the sample. The tests themselves run with it off, as in
        // a host.
        c->setZarpwinapp(true);
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->setZarpwinapp(false);
        // Start-up and loading may leave entries of their own; the tests count from zero after
        // this.
        events.clear();
        opened.clear();
        wizardShown = 0;
    }
    /// The mask raises GetMerkMal with its header data (or any text).
    void merk(const QString& text = QStringLiteral("EMPB-2026-1142^11.12.26^"))
    {
        com::Args a{Variant(text)};
        c->maskEvent(QStringLiteral("GetMerkMal"), a);
    }
    /// The host's settings string: the data origin of every working mode.
    void origin(int n)
    {
        const QString o = QString::number(n);
        // origin(2) sends "2^2^2^^^^^^^8^": the same origin in the first three fields, so the
        // outcome does not depend on the working mode in force.
        c->invoke(u"AddInst_User", MemberKind::Method, {Variant(o + u'^' + o + u'^' + o + QStringLiteral("^^^^^^^8^"))});
    }
    // Builds a script that types a part number, picks import or export and confirms.
    static std::function<void(frmMerk&)> ok(const QString& artNr, bool import)
    {
        // Captured by value, because the script runs long after ok() has returned.
        return [artNr, import](frmMerk& d) {
            d.txtArtNr.text = artNr;
            if (import)
                d.optVonCaq_Click();
            else
                d.optNachCaq_Click();
            d.btnOK_Click();
        };
    }
};

// Runs every case twice, once with header data and once with empty text from the mask, and expects
// the same events and wizard count both times.
TEST_F(TestplanExchange, TheOriginIsAnnouncedAndTheDirectionActedOnWhateverTheMaskHandsOver)
{
    const auto cancel = [](frmMerk& d) { d.btnCancel_Click(); };
    const auto back = [](frmMerk& d) { d.cmdZurueck_Click(); };
    const auto onlyOrigin = [](frmMerk& d) { d.btnHerkunft_Click(); };
    const auto chooseSpc = [](frmMerk& d) {
        d.comHerkunft_Click(1);
        d.btnCancel_Click();
    };
    // The announced number is 200 plus the origin, so origin 2 gives VarCommand(202, ). The
    // exception is origin 5 in the FPART mode, which gives 206 instead of 205.
    const struct {
        const char* name;
        int origin;
        bool fpart;  // the host's FPART mode (flag 36)
        std::function<void(frmMerk&)> script;
        QStringList events;
        int wizard;
    } cases[] = {
        {"cancel still tells the host the origin", 2, false, cancel, {"VarCommand(202, )"}, 0},
        {"back tells nothing and opens the wizard", 2, false, back, {}, 1},
        {"the hidden origin button only tells the origin", 3, false, onlyOrigin, {"VarCommand(203, )"}, 0},
        {"the origin chosen in the dialog is the one told", 0, false, chooseSpc, {"VarCommand(201, )"}, 0},
        {"import asks for the test plan by number and version", 1, false, ok(QStringLiteral("4711"), true),
         {"VarCommand(201, )", "GetMerkmal(4711^)"}, 0},
        {"origin 5 without the FPART mode", 5, false, cancel, {"VarCommand(205, )"}, 0},
        // The FPART flag stays set once given: these rows come last.
        {"origin 5 in the FPART mode", 5, true, cancel, {"VarCommand(206, )"}, 0},
        {"origin 4 in the FPART mode", 4, true, cancel, {"VarCommand(204, )"}, 0},
    };
    for (const auto& k : cases) {
        QStringList seen[2];
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(std::string(k.name) + (run == 0 ? ", header data" : ", empty text"));
            // Each run needs its own control, or the choices made in the previous dialog would
            // show up in this one.
            fresh();
            if (k.fpart)
                c->SetFlag_Event(QString(), 36);
            origin(k.origin);
            // Only what merk() causes is compared, not anything raised while the settings were
            // handed over.
            events.clear();
            scripts = {k.script};
            merk(run == 0 ? QStringLiteral("EMPB-2026-1142^11.12.26^") : QString());
            EXPECT_EQ(opened.size(), 1);
            // The check above does not stop the test, so the guard keeps opened[0] from being read
            // when no dialog came up.
            if (!opened.isEmpty()) {
                EXPECT_EQ(opened[0].herkunft, k.origin);
            }
            EXPECT_EQ(events, k.events);
            EXPECT_EQ(wizardShown, k.wizard);
            seen[run] = events;
        }
        EXPECT_EQ(seen[0], seen[1]) << k.name;
    }
}

// Both calls go to the same control, without fresh() between them, since the kept choices are what
// is tested.
TEST_F(TestplanExchange, ASecondCallOpensWithTheFirstCallsChoicesAndReadsTheCoverAgain)
{
    origin(1);
    scripts = {[](frmMerk& d) {
                   // Overrides the origin 1 from the host's settings, which is why the first event
                   // is already 203.
                   d.optModul_Click(3);
                   d.chkOver.value = false;
                   // Goes out in the request as "typed^" but is not kept: the second dialog shows
                   // the cover's number again.
                   d.txtArtNr.text = QStringLiteral("typed");
                   d.optVonCaq_Click();
                   d.btnOK_Click();
               },
               [](frmMerk& d) { d.btnCancel_Click(); }};
    merk();
    // The cover changes between the calls.
    com::Args field{Variant(QStringLiteral("4G0 301 117 D")), Variant(QStringLiteral("l_sach_nr"))};
    c->maskEvent(QStringLiteral("SetFeld"), field);
    // With empty text the mask supplies no header, so the new number can only come from the cover
    // field set above.
    merk(QString());
    ASSERT_EQ(opened.size(), 2);
    // First call: the origin from the host's settings, export and all options on.
    EXPECT_EQ(opened[0].herkunft, 1);
    EXPECT_FALSE(opened[0].importSelected);
    EXPECT_TRUE(opened[0].over && opened[0].ppNeu && opened[0].neu);
    EXPECT_EQ(opened[0].artNr, QStringLiteral("4G0 301 117 C"));
    // Second call: the choices of the first, the cover read again.
    EXPECT_EQ(opened[1].herkunft, 3);
    EXPECT_EQ(opened[1].mode, 1);
    EXPECT_TRUE(opened[1].importSelected);
    EXPECT_FALSE(opened[1].over);
    EXPECT_TRUE(opened[1].ppNeu && opened[1].neu);
    EXPECT_EQ(opened[1].artNr, QStringLiteral("4G0 301 117 D"));
    EXPECT_EQ(opened[1].artBez, opened[0].artBez);
    // The cancelled second call still announces the origin but asks for no test plan.
    EXPECT_EQ(events, (QStringList{"VarCommand(203, )", "GetMerkmal(typed^)", "VarCommand(203, )"}));
    EXPECT_EQ(c->catalog().herkunft(), 3);
}

TEST_F(TestplanExchange, AnImportEmptiesTheRowStoreAndTheHostsRowsAreKeptForTheChosenPartReport)
{
    // Rows of an earlier request that the host never closed.
    c->invoke(u"AddMerkTb", MemberKind::Method, {Variant(QStringLiteral("9^alt^"))});
    // Plays the host: it delivers its rows while GetMerkmal is still being raised, so they arrive
    // before the request returns to the control. With the control as context, the connection ends
    // with it.
    QObject::connect(c.get(), &com::ComObject::eventRaised, c.get(), [this](int, const QString& name, com::Args& args) {
        if (name != u"GetMerkmal")
            return;
        // Number and version are joined by a caret; without a version the caret stays at the end,
        // as in "4711^".
        EXPECT_EQ(args[0].toString(), QStringLiteral("4G0 301 117 C^B"));
        for (const char* row : {"1^Bohrung^", "2^Nut^"})
            c->invoke(u"AddMerkTb", MemberKind::Method, {Variant(QString::fromLatin1(row))});
    });
    scripts = {[](frmMerk& d) {
        // VDA 2025 reports start on their second part report.
        EXPECT_EQ(d.comBericht.text, QStringLiteral("Ma\u00dfpr\u00fcfung"));
        d.setTeilberichtText(QStringLiteral("Funktionsprüfung"));
        d.txtVersion.text = QStringLiteral("B");
        d.optVonCaq_Click();
        d.btnOK_Click();
    }};
    merk();
    const model::ReportFileKopie& kopie = c->fileEngine().kopie();
    // The old row "9^alt^" is gone and the host's rows stand in the order they were added.
    EXPECT_EQ(kopie.m_sTestplanZeilen, (QStringList{"1^Bohrung^", "2^Nut^"}));
    // 3 belongs to the part report picked in the script, not to the second one that was
    // preselected.
    EXPECT_EQ(kopie.m_nKopieTeil, 3);
    EXPECT_TRUE(events.contains(QStringLiteral("GetMerkmal(4G0 301 117 C^B)")));
}

TEST_F(TestplanExchange, TheExportHandsTheExchangeHeaderToTheTakeOver)
{
    origin(4);
    scripts = {[](frmMerk& d) {
        d.txtArtBez.text = QStringLiteral("Gehaeuse");
        d.chkPPNeu.value = false;
        d.optNachCaq_Click();
        d.btnOK_Click();
    }};
    merk();
    ASSERT_EQ(opened.size(), 1);
    // value(0) gives an empty string when there are no events, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(events.value(0), QStringLiteral("VarCommand(204, )"));
    EXPECT_FALSE(events.join(u' ').contains(QStringLiteral("GetMerkmal")));
    EXPECT_EQ(wizardShown, 0);
    // Origin, number, name, the cover's part number identifier (none here) and the three options.
    const QString header = QStringLiteral("4^4G0 301 117 C^Gehaeuse^^1^0^1^");
    // The 0 between the two 1s is chkPPNeu, cleared in the script; the other two options kept
    // their initial tick.
    EXPECT_EQ(c->testplan().wahl().sKopf, header);
    const QString log = QString::fromUtf8(readAll(path(QStringLiteral("calls.log"))));
    // The log shows that the header also reached the take-over call, beyond being stored in the
    // control.
    EXPECT_TRUE(log.contains(QStringLiteral("MerkmalUebernahme")) && log.contains(header)) << log.toStdString();
}

}  // namespace
