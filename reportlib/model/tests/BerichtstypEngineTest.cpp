/*
 * Drives a BerichtstypEngine through fakes of the mask control, the host and the language box and
 * checks what a type switch leaves behind. The mask fake and the host fake share one call log, so
 * the order of their calls can be compared as a single list. A test points DatenPfad at the sample
 * installation or at a temporary folder, puts type files under daten/, calls setBerichtstyp and
 * then reads InitState, which is 0 after a load and 1 when the type could not be read. The folder
 * and the page switches are library-wide state, so the folder has to be right before the type is
 * set.
 */
#include "ModelTestEnv.h"
#include "BerichtFakes.h"

#include "platform/registry/Installation.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

// Members are built in the order they are declared: the log before the two fakes that take it, the
// host before the engine that takes it. Destruction runs backwards, so the engine goes first,
// while mask, host and box still exist.
class BerichtstypEngineTest : public ModelTest {
protected:
    QTemporaryDir dir;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeLanguageBox box;
    BerichtstypEngine engine{host};

    void SetUp() override
    {
        // Google Test calls just this override, so the base set-up has to be called by hand.
        ModelTest::SetUp();
        // A QTemporaryDir that could not be created has an empty path, and the type files would
        // then be written somewhere else.
        ASSERT_TRUE(dir.isValid());
        useFolder(dir.path());
        // The engine gets the addresses of fixture members here; the fixture keeps owning them.
        // The display differs: it is handed over as a shared pointer.
        engine.m_pMask = &mask;
        engine.m_pLanguage = &box;
        engine.m_disKopf = std::make_shared<FakeDisplay>();
    }
    // The slash belongs to the value: DatenPfad is a prefix to which names such as daten/vda25.zrp
    // are appended directly.
    static void useFolder(const QString& folder) { foundation::lib<foundation::LibraryPaths>().DatenPfad = folder + QStringLiteral("/"); }
    // The single INDEX line of the default is enough for a load that ends with InitState 0, so
    // tests of key handling need no mask file.
    void typ(const QString& key, const QStringList& lines = {QStringLiteral("INDEX=1a")})
    {
        writeFile(dir.path(), QStringLiteral("daten/") + key + QStringLiteral(".zrp"), lines);
    }
    // Part reports count from 1 and leave out the cover sheet: in the sample type part 2 is shown
    // on page 3. It needs a loaded type, as m_zrpZarp is empty after a failed load.
    QString teil(int16_t n) const { return engine.m_zrpZarp->teilBericht(n)->Name(); }
};

TEST_F(BerichtstypEngineTest, SampleTypeDrivesTheMaskControlInFileOrder)
{
    // Replaces the temporary folder from SetUp, so this test reads the sample files of the
    // installation.
    useFolder(platform::Installation::root());
    engine.setBerichtstyp(QStringLiteral("vda25"));
    ASSERT_EQ(engine.InitState(), 0);
    const QString data = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    // Runs of like calls are folded into one entry with a count, as in "AddMaskPos x54". The mask
    // is hidden before the first field is added and shown again after ArrangeFields. Grids 1 to 3
    // get their closing call directly after their columns, while grid 4 gets it after SetPages and
    // the two toolbar calls; a change in that order fails here.
    EXPECT_EQ(folded(log.calls),
              (QStringList{QStringLiteral("clearFormGeometrien"), QStringLiteral("LoadSyntaxFiles"), QStringLiteral("ClearMask"),
                           QStringLiteral("Visible=false"), QStringLiteral("MaskenName=VDA25"),
                           QStringLiteral("AddMaskPos x54"),
                           QStringLiteral("CreateFields"), QStringLiteral("AddScrollData(1,POSI) x5"),
                           QStringLiteral("AddScrollData(1,,true)"), QStringLiteral("AddScrollData(2,POSI) x13"),
                           QStringLiteral("AddScrollData(2,,true)"), QStringLiteral("AddScrollData(3,POSI) x8"),
                           QStringLiteral("AddScrollData(3,,true)"), QStringLiteral("AddScrollData(4,POSI) x11"),
                           QStringLiteral("SetPages=&Deckblatt^&Entscheidung^&Maßprüfung^&Funktionsprüfung^&Werkstoffprüfung"),
                           QStringLiteral("AddSecurityToolBar(Lieferant,1)"), QStringLiteral("AddSecurityToolBar(Kunde,2)"),
                           QStringLiteral("AddScrollData(4,,true)"), QStringLiteral("ArrangeFields"), QStringLiteral("Visible=true"),
                           QStringLiteral("m_sBerichtstyp=vda25"), QStringLiteral("m_sF2pfad=") + data,
                           QStringLiteral("SetF2Feld"), QStringLiteral("GridModeAlle=0")}));
    // The header line of the first field and the nominal column of the
    // dimension grid as the mask control receives them: a text column, so
    // that nominals such as M8 or 62 H7 stay as typed.
    EXPECT_TRUE(log.calls.contains(QStringLiteral("AddMaskPos(Bericht-Nr.,l_b_nr,-1,0,2200,285,30,73,1,0,,3,,,,,1)")));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("AddScrollData(2,POSI=sollwert,Sollwert,20,1000,0,I,0,0,1,0,,false)")));

    // A reference to the engine's own report, so the page switches made further down through
    // engine.bericht() are seen through it.
    const Bericht& b = *engine.bericht();
    EXPECT_EQ(teil(1), QStringLiteral("Ergebnisse"));
    EXPECT_EQ(teil(2), QStringLiteral("Maßprüfung"));
    EXPECT_EQ(teil(4), QStringLiteral("Werkstoffprüfung"));
    EXPECT_EQ(b.m_sIndex, QStringLiteral("5a"));
    EXPECT_EQ(b.AnzNachKomma(), 3);
    EXPECT_EQ(b.m_nMaxStp, 5);
    EXPECT_EQ(b.GetBereichsArrayUbound(), 2);
    EXPECT_EQ(b.GetAutoFelderUbound(), 3);  // the signer's name, login and day
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("Deutsch"), QStringLiteral("Englisch")}));
    EXPECT_TRUE(box.enabled);
    EXPECT_EQ(common::commonState().AppTitle, QStringLiteral("ZARP. Report Edition. (vda25)"));
    EXPECT_FALSE(engine.m_bLaden);

    // Five pages per print language (cover sheet and four part reports), the
    // German sheets first.
    ASSERT_EQ(b.m_nAnzForms, 10);
    // The row in the language box picks a block of five sheets and the page picks one in it. Row
    // 1, page 3 gives 1 * 5 + 3 - 1 = 7, the English dimension sheet whose name is checked after
    // the loop.
    for (int16_t row = 0; row < 2; ++row) {
        box.index = row;
        for (int16_t page = 1; page <= 5; ++page) {
            engine.bericht()->setActivePage(page);
            EXPECT_EQ(b.frdFormular(), host.forms[row * 5 + page - 1]) << row << " " << page;
        }
    }
    EXPECT_EQ(host.forms[7]->name, QStringLiteral("vda25_masse_e"));
    // The page count is that of one language: 5, although ten sheets are loaded.
    EXPECT_EQ(b.GetMaxPages(), 5);
}

// The print language can come from the SprachZusatz setting or from the end of the key itself;
// both ways are tried in turn on the same engine.
TEST_F(BerichtstypEngineTest, SampleTypeInEnglishAndAsItsFallback)
{
    useFolder(platform::Installation::root());
    engine.setBerichtstyp(QStringLiteral("vda25"));
    foundation::lib<foundation::ReportTypeSettings>().SprachZusatz = QStringLiteral("eng");
    // Drops the calls of the first load, so the check for LoadSyntaxFiles speaks of the second one
    // alone.
    log.calls.clear();
    engine.setBerichtstyp(QStringLiteral("vda25"));
    ASSERT_EQ(engine.InitState(), 0);
    // A fresh open report: its own ten sheets, nothing of the first.
    EXPECT_EQ(engine.bericht()->m_nAnzForms, 10);
    // The fake host still lists the forms of the first report: 10 from the first load and 10 from
    // the second.
    EXPECT_EQ(host.forms.size(), 20);
    // The first switch already loaded the syntax files; a later switch of the same engine does not
    // load them again.
    EXPECT_FALSE(log.calls.contains(QStringLiteral("LoadSyntaxFiles")));
    EXPECT_EQ(teil(2), QStringLiteral("Dimensions"));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("SetPages=&Cover sheet^&Decision^&Dimensions^&Functions^&Materials")));

    // Without an English type file "vda25eng" is the German type.
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/daten")));
    // Copies the German pair and nothing else, so the folder has no vda25eng.zrp and the fallback
    // has to step in.
    for (const char* f : {"vda25.zrp", "vda25.msk"}) {
        const QString target = dir.path() + QStringLiteral("/daten/") + QString::fromUtf8(f);
        ASSERT_TRUE(QFile::copy(platform::Installation::root() + QStringLiteral("/daten/") + QString::fromUtf8(f), target));
    }
    useFolder(dir.path());
    // With the setting cleared, the "eng" of the key is the one request for English left.
    foundation::lib<foundation::ReportTypeSettings>().SprachZusatz.clear();
    log.calls.clear();
    engine.setBerichtstyp(QStringLiteral("vda25eng"));
    ASSERT_EQ(engine.InitState(), 0);
    // The engine names the type it really read, while the library setting and the mask keep the
    // key as it was asked for.
    EXPECT_EQ(engine.berichtstyp(), QStringLiteral("vda25"));
    EXPECT_EQ(foundation::lib<foundation::ReportTypeSettings>().AktBerTyp, QStringLiteral("vda25eng"));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("m_sBerichtstyp=vda25eng")));
    EXPECT_EQ(teil(2), QStringLiteral("Maßprüfung"));
}

// InitState 0 also stands for "no type set", so it does not prove that a type is loaded.
TEST_F(BerichtstypEngineTest, InitStateWithoutAndWithAMissingType)
{
    EXPECT_EQ(engine.InitState(), 0);
    EXPECT_EQ(engine.berichtstyp(), QString());
    engine.setBerichtstyp(QStringLiteral("fehlt"));
    EXPECT_EQ(engine.InitState(), 1);
    // The loading flag stays set when a load breaks off; after a good load it is false.
    EXPECT_TRUE(engine.m_bLaden);
    EXPECT_FALSE(engine.m_zrpZarp);
    // A failed load has already cleared the mask but ends before the first Visible or MaskenName
    // call.
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("clearFormGeometrien"), QStringLiteral("LoadSyntaxFiles"), QStringLiteral("ClearMask")}));
    engine.setBerichtstyp(QStringLiteral("../daten/fehlt"));
    EXPECT_EQ(engine.InitState(), 1);
    // Releasing the report also forgets the failure: the state is back to that of an engine
    // without a type.
    engine.releaseBericht();
    EXPECT_EQ(engine.InitState(), 0);
}

// One engine runs through the whole table, so a flag of its own, such as m_bAusfertigung after
// "vda2", must be taken back by the next type.
TEST_F(BerichtstypEngineTest, TypeKeysSetTheLibrarySwitches)
{
    struct Case {
        const char* key;
        // Differs from the key in one row: "fiateng" finds just the file fiat and still sets the
        // switch of that type.
        const char* file;  // the type file present
        bool teil1, teil2, folge, ausfertigung, teilell, volvo1, volvo7131, keinTausch, ohneUmbruch;
        int16_t gridMode;
    } cases[] = {
        {"brisol", "brisol", true, false, false, false, false, false, false, false, false, 0},
        {"vda25nest", "vda25nest", false, true, false, false, false, false, false, false, false, 0},
        {"teilell", "teilell", false, false, false, false, true, false, false, false, false, 0},
        {"FIAT", "FIAT", false, false, true, false, false, false, false, false, false, 0},
        {"vda2", "vda2", false, false, false, true, false, false, false, false, false, 0},
        {"vda24nest", "vda24nest", false, true, false, false, false, false, false, false, false, 0},
        {"volvo1", "volvo1", false, false, false, false, false, true, false, false, false, 0},
        {"volvo7131", "volvo7131", false, false, false, false, false, false, true, false, false, 0},
        {"vda24range", "vda24range", false, false, false, false, false, false, false, true, false, 0},
        {"Dvis", "Dvis", false, false, false, false, false, false, false, false, true, 0},
        {"tulvor_neu", "tulvor_neu", false, false, false, false, false, false, false, false, false, 1},
        {"fiateng", "fiat", false, false, true, false, false, false, false, false, false, 0},
        {"vda25", "vda25", false, false, false, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Some library switches outlive a type change and would leak into the next row. The reset
        // comes before useFolder so that the data folder set there is the one the load sees.
        foundation::resetLibraryState();
        useFolder(dir.path());
        typ(QString::fromUtf8(c.file));
        // Set to true beforehand so that the effect of "teilell" shows: that type turns it off and
        // the others leave it alone.
        engine.m_bSeitenAnzahl = true;
        engine.setBerichtstyp(QString::fromUtf8(c.key));
        ASSERT_EQ(engine.InitState(), 0);
        const auto& s = foundation::lib<foundation::PageSwitches>();
        EXPECT_EQ(s.g_bSeiteJeMerkmalTeil1, c.teil1);
        EXPECT_EQ(s.g_bSeiteJeMerkmalTeil2, c.teil2);
        EXPECT_EQ(s.g_bFolgeblatt, c.folge);
        EXPECT_EQ(engine.m_bAusfertigung, c.ausfertigung);
        EXPECT_EQ(engine.m_bTeilell, c.teilell);
        EXPECT_EQ(engine.m_bSeitenAnzahl, !c.teilell);
        EXPECT_EQ(foundation::lib<foundation::HostModes>().TypVolvo1, c.volvo1);
        EXPECT_EQ(foundation::lib<foundation::HostModes>().TypVolvo7131, c.volvo7131);
        EXPECT_EQ(s.g_bKeinIstwertTausch, c.keinTausch);
        EXPECT_EQ(s.g_bOhneSeitenumbruch, c.ohneUmbruch);
        EXPECT_EQ(foundation::lib<foundation::HostModes>().GridModeAlle, c.gridMode);
        // The grid mode goes to the mask as the last call of a switch, also when it is 0.
        EXPECT_EQ(log.calls.last(), QStringLiteral("GridModeAlle=") + QString::number(c.gridMode));
    }
}

TEST_F(BerichtstypEngineTest, SomeSwitchesStaySetAcrossTypes)
{
    // The files are written before the first switch, so each of the five keys really loads its
    // type.
    for (const char* key : {"dvi", "fiat", "vda2", "volvo1", "vda25"})
        typ(QString::fromUtf8(key));
    for (const char* key : {"dvi", "fiat", "vda2", "volvo1", "vda25"})
        engine.setBerichtstyp(QString::fromUtf8(key));
    const auto& s = foundation::lib<foundation::PageSwitches>();
    // Set by "dvi", the first key, and still on after four further types; the same goes for the
    // flag of "volvo1". The flags of "fiat" and "vda2" are taken back by a later type.
    EXPECT_TRUE(s.g_bOhneSeitenumbruch);
    EXPECT_TRUE(foundation::lib<foundation::HostModes>().TypVolvo1);
    EXPECT_FALSE(s.g_bFolgeblatt);
    EXPECT_FALSE(engine.m_bAusfertigung);
}

// True means that the local type file may be used as it is; false means that an update was
// accepted or that the versions could not be compared. 12z against 13a is older because 12 < 13,
// whatever the letters say; with equal numbers the letters decide without regard to case, and a
// line end after the server's version is ignored.
TEST_F(BerichtstypEngineTest, CheckBerTypComparesNumberThenLetter)
{
    struct Case {
        const char* name;
        // Mode 0 offers an update when the server is newer, mode 1 whenever the versions differ
        // (13a against 12B too), mode 5 even when they are equal.
        int16_t mode;
        const char* index;  // INDEX= of the local file; nullptr: no such line
        const char* server;
        // Its length is also the number of notices expected, so an empty list means that the user
        // must not be asked.
        std::vector<bool> answers;  // of the update notice, in order
        bool result;
    } cases[] = {
        {"server letter higher", 0, "12a", "12B\n", {false}, true},
        {"update accepted", 0, "12a", "12B", {true}, false},
        {"client letter later but number lower", 0, "12z", "13a", {true}, false},
        {"client newer", 0, "13a", "12z", {}, true},
        {"equal", 0, "12b", "12B", {}, true},
        {"mode 1 needs equal versions", 1, "13a", "12B", {true}, false},
        {"mode 1 equal", 1, "12b", "12b", {}, true},
        {"mode 5 always offers", 5, "12b", "12b", {false}, true},
        {"no INDEX line", 0, nullptr, "12b", {}, false},
        {"empty server version", 0, "12b", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the type file from being empty in the row without an INDEX line.
        QStringList lines{QStringLiteral("NAME=x")};
        if (c.index)
            lines << QStringLiteral("INDEX=") + QString::fromUtf8(c.index);
        typ(QStringLiteral("vda25"), lines);
        engine.m_nFormularUpdateMode = c.mode;
        engine.m_sUpdateNote.clear();
        host.updateAnswers.assign(c.answers.begin(), c.answers.end());
        host.notices.clear();
        EXPECT_EQ(engine.CheckBerTyp(QStringLiteral("vda25"), QString::fromUtf8(c.server)), c.result);
        EXPECT_EQ(host.notices.size(), qsizetype(c.answers.size()));
        // Together with the count of notices this shows that each prepared answer was used once.
        EXPECT_TRUE(host.updateAnswers.empty());
    }
    // The accepted update leaves its note for the transfer.
    typ(QStringLiteral("vda25"), {QStringLiteral("INDEX=12a")});
    engine.m_nFormularUpdateMode = 0;
    host.updateAnswers = {true};
    host.notices.clear();
    EXPECT_FALSE(engine.CheckBerTyp(QStringLiteral("vda25"), QStringLiteral("12B\n")));
    // The notice and the note carry the server's version without its line end but with the capital
    // letter as sent.
    EXPECT_EQ(host.notices, QStringList{QStringLiteral("vda25|12a|12B")});
    EXPECT_EQ(engine.m_sUpdateNote, QStringLiteral("12a Update to 12B"));
}

TEST_F(BerichtstypEngineTest, CheckBerTypFailuresAreFalse)
{
    engine.m_nFormularUpdateMode = 2;
    // In mode 2 the answer is true even for a type that has no file.
    EXPECT_TRUE(engine.CheckBerTyp(QStringLiteral("fehlt"), QStringLiteral("1a")));
    engine.m_nFormularUpdateMode = 0;
    // Lies beside daten/, where "../fremd" would lead, and has the same version as the server. If
    // the key were followed out of the folder, the versions would be equal and the answer true.
    writeFile(dir.path(), QStringLiteral("fremd.zrp"), {QStringLiteral("INDEX=1a")});
    for (const char* key : {"fehlt", "../fremd", ""})
        EXPECT_FALSE(engine.CheckBerTyp(QString::fromUtf8(key), QStringLiteral("1a"))) << key;
}

// Modes 2 and 3 share view 2 and the column ist1; modes 0 and 1 share view 1 and ist2.
TEST_F(BerichtstypEngineTest, ZarpModeChoosesTheMeasuredValueColumn)
{
    struct Case {
        int16_t mode;
        int16_t view;
        const char* column;
    } cases[] = {{2, 2, "ist1"}, {3, 2, "ist1"}, {1, 1, "ist2"}, {0, 1, "ist2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine.setZarpMode(c.mode);
        EXPECT_EQ(engine.m_nViewMode, c.view);
        EXPECT_EQ(engine.m_sMesswertSpalte, QString::fromUtf8(c.column));
    }
}

}  // namespace

TEST_F(BerichtstypEngineTest, SettingTheTypeAgainKeepsOneSetOfCoverAndColumnSymbols)
{
    useFolder(platform::Installation::root());
    // With this the symbols of the added fields reach the type's symbol line, which is what a
    // second load could double.
    mask.learnSymbols = true;
    engine.setBerichtstyp(QStringLiteral("vda25"));
    ASSERT_EQ(engine.InitState(), 0);
    const QString cover = engine.m_zrpZarp->SymString();
    const QString columns = engine.m_zrpZarp->teilBericht(2)->Symbols();
    // Two empty strings would also compare equal below, so there have to be symbols first.
    ASSERT_FALSE(cover.isEmpty());
    ASSERT_FALSE(columns.isEmpty());

    // The host sets the type, then a file of the same type sets it again.
    engine.setBerichtstyp(QStringLiteral("vda25"));
    EXPECT_EQ(engine.m_zrpZarp->SymString(), cover);
    EXPECT_EQ(engine.m_zrpZarp->teilBericht(2)->Symbols(), columns);
}

TEST_F(BerichtstypEngineTest, ATypeRewrittenBetweenTwoSwitchesIsReadAgain)
{
    // Each switch asks the file system once about each file; the next
    // switch asks again, so files another program saves in between (in
    // place, same sizes) are seen.
    int saved = 0;
    // An ASSERT in a lambda leaves only the lambda, so a failed save does not stop the test at the
    // call.
    const auto save = [&](const QString& name, const QByteArray& text) {
        const QString path = dir.path() + QStringLiteral("/daten/") + name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Past the file system's clock tick, however fast the test runs.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(10 * ++saved), QFileDevice::FileModificationTime));
    };
    QDir().mkpath(dir.path() + QStringLiteral("/daten"));
    // The texts have equal lengths, so the size cannot give a change away. The first two rows are
    // the same: a file saved again without a change must load as well.
    const struct {
        const char* index;
        const char* field;
    } versions[] = {{"1a", "A,a"}, {"1a", "A,a"}, {"2b", "B,b"}, {"3c", "C,c"}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.index);
        save(QStringLiteral("t.zrp"), QByteArray("INDEX=") + v.index + "\r\nDIALOG=t.msk\r\n");
        save(QStringLiteral("t.msk"), QByteArray("<KOPF>\r\nPOSI=") + v.field + "\r\n");
        // Without this an AddMaskPos call of an earlier version could satisfy the check below.
        log.calls.clear();
        engine.setBerichtstyp(QStringLiteral("t"));
        ASSERT_EQ(engine.InitState(), 0);
        EXPECT_EQ(engine.bericht()->m_sIndex, QLatin1String(v.index));
        EXPECT_TRUE(log.calls.contains(QStringLiteral("AddMaskPos(") + QLatin1String(v.field) + u')')) << log.calls.join(u'|').toStdString();
    }
}

// The mask is cleared once for the type, not once for each DIALOG line; a second clearing would
// lose a_sym. The symbols follow the order of the DIALOG lines.
TEST_F(BerichtstypEngineTest, ATypeWithTwoMasksKeepsBoth)
{
    mask.learnSymbols = true;
    typ(QStringLiteral("zwei"), {QStringLiteral("DIALOG=a.msk"), QStringLiteral("DIALOG=b.msk")});
    writeFile(dir.path(), QStringLiteral("daten/a.msk"), {QStringLiteral("<KOPF>"), QStringLiteral("POSI=A,a_sym,-1,0,2000,285,20,73,1")});
    writeFile(dir.path(), QStringLiteral("daten/b.msk"), {QStringLiteral("<KOPF>"), QStringLiteral("POSI=B,b_sym,-1,0,2000,285,20,73,1")});
    engine.setBerichtstyp(QStringLiteral("zwei"));
    ASSERT_EQ(engine.InitState(), 0);
    EXPECT_EQ(log.calls.count(QStringLiteral("ClearMask")), 1);
    EXPECT_EQ(engine.m_zrpZarp->SymString(), QStringLiteral("a_sym^b_sym^"));
}
