/*
 * Drives the value entry window without a user: a value string goes in, values are typed or
 * measured, and the string after OK or Cancel is compared with the expected text. Such a string
 * reads *mode/size*, then rows separated by semicolons and cells by colons. Mode, sample size and
 * navigation choice decide which cell an entered value goes to. The gauge factory and the values
 * state are shared between windows, so what one test sets there can reach the next window.
 */
#include "ValuesTestEnv.h"

#include "platform/gauge/GaugeServer.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/values/WerteMask.h"
#include "reportlib/values/frmZarpWerte.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace zarp;
using namespace zarp::values;
using zarp::testing::TestPrompter;

namespace {

/// The simulated server behind a handle the window owns, so that the test
/// still sees it after the window released its handle.
class SharedGauge : public platform::gauge::IGaugeServer {
public:
    explicit SharedGauge(std::shared_ptr<platform::gauge::SimulatedGaugeServer> s) : m_s(std::move(s))
    {
        m_s->setEventHandler([this](int32_t id, const QString& e, const QString& st, int16_t k) { emitEvent(id, e, st, k); });
    }
    // The simulator lives on in the test and its handler holds this object's address; left in
    // place, a later event would call into a destroyed object.
    ~SharedGauge() override { m_s->setEventHandler({}); }
    void Open() override { m_s->Open(); }
    bool RequestValue(QString& stecker, int16_t kanal) override { return m_s->RequestValue(stecker, kanal); }
    QString PlugList() override { return m_s->PlugList(); }
    QString Status() override { return m_s->Status(); }
    void Reset(const QString& stecker, int16_t kanal) override { m_s->Reset(stecker, kanal); }
    void Close() override { m_s->Close(); }

private:
    std::shared_ptr<platform::gauge::SimulatedGaugeServer> m_s;
};

class EntryDialog : public values::testenv::RegisteredValues {
protected:
    void TearDown() override
    {
        // The factory is static and would also serve the next test's window, where tests without a
        // gauge expect none.
        frmZarpWerte::setGaugeFactory({});
        values::testenv::RegisteredValues::TearDown();
    }
    /// A window for one characteristic as the report control prepares it.
    std::unique_ptr<frmZarpWerte> open(int16_t mode, int16_t n, const QString& text, frmZarpWerte::Options o = {})
    {
        // The sample size reaches the window through the shared state, so it is set before the
        // window is built. A prefix in the text can still replace it: n = 8 with *3/2* ends as 2.
        valuesState().AnzahlNester = n;
        auto w = std::make_unique<frmZarpWerte>(o);
        w->setGridMode(mode);
        int16_t max = 0;
        w->setMaxStp(max);
        w->setGridModeAlle(0);
        QString t = text;
        w->setWerteStr(t);
        w->Work();
        return w;
    }
    /// The grid editor reports each data row as the grid does when a row is left.
    static void leaveRows(frmZarpWerte& w)
    {
        WerteMask& m = *w.mask();
        for (int16_t r = 1; r <= m.AnzRows(1); ++r)
            w.onSendScrollStr(1, r, m.GetGridData(1, r));
    }
    static QString accept(frmZarpWerte& w)
    {
        w.btnOK_Click();
        return w.WerteStr();
    }
};

}  // namespace

TEST_F(EntryDialog, XbarRowsGetTheMeanOfTheirNumericCavitiesAndTheValueStringRoundTrips)
{
    // Column 1 of mode 2 holds the mean and arrives empty here. Leaving the rows fills it: (1 + 2
    // + 3) / 3 = 2.000, and the second row, with the 4 alone, gets 4.000.
    auto w = open(2, 3, QStringLiteral("*2/3*:1:2:3;:4"));
    ASSERT_TRUE(w->mask());
    EXPECT_EQ(w->mode(), 2);
    EXPECT_EQ(w->sampleSize(), 3);
    leaveRows(*w);
    EXPECT_EQ(accept(*w), QStringLiteral("*2/3*2.000:1:2:3;4.000:4"));

    // Evaluation texts are no values: the mean counts the numbers only.
    auto v = open(2, 3, QStringLiteral("*2/3*:1:appr.:3"));
    // (1 + 3) / 2 = 2.000; dividing by the three cells would give 1.333.
    leaveRows(*v);
    EXPECT_EQ(accept(*v), QStringLiteral("*2/3*2.000:1:appr.:3"));
}

TEST_F(EntryDialog, ValueStringsLoadByTheirPrefix)
{
    struct Case {
        const char* name;
        const char* text;
        frmZarpWerte::Options options;
        int mode, n;
        const char* accepted;
    };
    frmZarpWerte::Options psa;
    psa.berichtsTyp = QStringLiteral("PSA");
    psa.aktTeilBericht = 1;
    // The cases open with mode 1 and size 8, which stay where the text has no prefix and no PSA
    // layout applies. In the last one mode 2 and size 4 come from the unclosed prefix, and the
    // whole *2/4 also becomes the content of the first row.
    const Case cases[] = {
        {"single values skip empty groups", "10.01;;10.03", {}, 1, 8, "10.01;10.03"},
        {"cavities", "*3/2*1:2;3", {}, 3, 2, "*3/2*1:2;3"},
        {"psa default layout: five empty rows", "", psa, 3, 5, nullptr},
        {"no closing star keeps the whole text", "*2/4", {}, 2, 4, "*2/4**2/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetValuesState();
        auto w = open(1, 8, QString::fromUtf8(c.text), c.options);
        EXPECT_EQ(w->mode(), c.mode);
        EXPECT_EQ(w->sampleSize(), c.n);
        if (c.accepted)
            EXPECT_EQ(accept(*w), QString::fromUtf8(c.accepted));
        else
            EXPECT_EQ(w->mask()->AnzRows(1), 5);
    }
    // Cancelled, the default layout is what comes back.
    auto w = open(1, 8, QString(), psa);
    // Four colons make five empty cells, and there are five such rows, matching *3/5*.
    w->btnCancel_Click();
    EXPECT_EQ(w->WerteStr(), QStringLiteral("*3/5*::::;::::;::::;::::;::::"));
}

TEST_F(EntryDialog, ASampleSizeOutsideTwoTo999IsRefusedAndTheTextKept)
{
    // Set up before open, because the message appears while the text is being loaded. The size
    // then stays at the 4 given to open.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("1000"));
    auto w = open(3, 4, QStringLiteral("*3/1000*1:2"));
    EXPECT_EQ(w->sampleSize(), 4);
    w->btnCancel_Click();
    EXPECT_EQ(w->WerteStr(), QStringLiteral("*3/1000*1:2"));
}

TEST_F(EntryDialog, TheSampleSizeBoxTakesTwoTo999AndRemembersIt)
{
    auto w = open(3, 5, QStringLiteral("*3/5*1"));
    for (const char* refused : {"1", "0", "ab"}) {
        w->txtStp()->setText(QString::fromLatin1(refused));
        EXPECT_EQ(w->txtStp()->text(), QStringLiteral("5")) << refused;
    }
    w->txtStp()->setText(QStringLiteral("999"));
    EXPECT_EQ(w->sampleSize(), 999);
    EXPECT_EQ(valuesState().LetzterUmfang, QStringLiteral("999"));
    // The next window starts with it whatever it is given.
    frmZarpWerte next({});
    // The 4 handed in here loses against the remembered 999.
    int16_t max = 4;
    next.setMaxStp(max);
    EXPECT_EQ(next.sampleSize(), 999);
}

TEST_F(EntryDialog, TheTooLongValueMessageLeavesTheRawValueAlone)
{
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("length of 5"));
    auto w = open(1, 8, QStringLiteral("10.01;10.02"));
    w->m_iMaxLength = 5;
    w->onSendScrollStr(1, 1, w->mask()->GetGridData(1, 1));
    EXPECT_TRUE(w->urwert().Urwert().isEmpty());
}

TEST_F(EntryDialog, AGaugeFillsTheCellsValueByValueWithTheNavigationChoice)
{
    auto sim = std::make_shared<platform::gauge::SimulatedGaugeServer>();
    sim->setPlugList(QStringLiteral("A,B"));
    sim->setStatus(QStringLiteral("bereit"));
    frmZarpWerte::setGaugeFactory([sim] { return std::make_unique<SharedGauge>(sim); });
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Stecker"), QStringLiteral("B"));
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Kanal"), QStringLiteral("3"));
    auto w = open(2, 3, QString());
    EXPECT_TRUE(sim->opened());
    EXPECT_EQ(w->txtStatus()->text(), QStringLiteral("bereit"));
    w->Optionnav_Click(0);
    for (const char* v : {"1.5000", "2", "3.25", "4"})
        sim->queueValue(QString::fromLatin1(v));
    w->btnMux_Click();
    EXPECT_EQ(sim->lastRequest().stecker, QStringLiteral("B"));
    // The stored channel 3 goes out as 2, one less than in the settings.
    EXPECT_EQ(sim->lastRequest().kanal, 2);
    EXPECT_EQ(sim->deliverAll(), 4);  // each value's foot-switch event asks for the next
    WerteMask& m = *w->mask();
    // Column 1 is the mean, so a row takes its values in columns 2 to 4: the fourth value starts
    // row 2 and leaves the cursor at column 3. Trailing zeros are dropped, 1.5000 becoming 1.5.
    EXPECT_EQ(m.GetScrollCell(1, 1, 2), QStringLiteral("1.5"));
    EXPECT_EQ(m.GetScrollCell(1, 1, 3), QStringLiteral("2"));
    EXPECT_EQ(m.GetScrollCell(1, 1, 4), QStringLiteral("3.25"));
    EXPECT_EQ(m.GetScrollCell(1, 2, 2), QStringLiteral("4"));
    EXPECT_EQ(w->currentRow(), 2);
    EXPECT_EQ(w->currentCol(), 3);
    // Column 3 holds the 2 of row 1 and nothing yet in row 2, hence one value.
    EXPECT_EQ(w->regel().count(), 1);  // the charts show the current column

    // A text that is no number enters nothing and says so.
    w->gaugeEvent(2000, QStringLiteral("n/a"));
    EXPECT_EQ(m.GetScrollCell(1, 2, 3), QString());
    EXPECT_EQ(w->txtStatus()->text(), QString::fromUtf8("Kein gültiger Meßwert"));
    w->gaugeEvent(2002, QString());
    EXPECT_EQ(w->txtStatus()->text(), QString::fromUtf8("Fußtaster"));
    w->gaugeEvent(4711, QString());
    EXPECT_EQ(w->txtStatus()->text(), QStringLiteral("Unkown (4711)"));
    // Destroying the window closes the server; sim can still be asked because the test holds its
    // own reference.
    w.reset();
    EXPECT_TRUE(sim->closed());
}

TEST_F(EntryDialog, DownTheColumnAppendsRowsAndWithoutAServerTheStatusSaysSo)
{
    auto w = open(3, 2, QString());
    EXPECT_EQ(w->txtStatus()->text(), QStringLiteral("No Valdex available"));
    // Choice 1 goes down the column: the values land in rows 1 to 3 of column 1, with rows added
    // on the way. The second cavity stays empty and is left out of the string.
    w->Optionnav_Click(1);
    for (const char* v : {"1", "2", "3"})
        w->enterValue(QString::fromLatin1(v));
    WerteMask& m = *w->mask();
    EXPECT_EQ(m.AnzRows(1), 3);
    EXPECT_EQ(m.GetScrollCell(1, 3, 1), QStringLiteral("3"));
    EXPECT_EQ(accept(*w), QStringLiteral("*3/2*1;2;3"));

    frmZarpWerte::Options desktop;
    desktop.standAlone = true;
    auto d = open(3, 2, QString(), desktop);
    EXPECT_FALSE(d->frmMux()->isEnabled());
}

TEST_F(EntryDialog, TypingTwentyFiveValuesForFiveCavitiesGivesFiveRows)
{
    auto w = open(3, 5, QString());
    // Mode 3 has no mean column, so the row breaks after the fifth value: the one at r = 1, c = 2
    // is 10.12 and lands in row 2, column 3.
    w->Optionnav_Click(0);
    QStringList rows;
    for (int r = 0; r < 5; ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c) {
            const QString v = QString::number(10 + r * 0.1 + c * 0.01, 'f', 2);
            w->enterValue(v);
            cells << v;
        }
        rows << cells.join(u':');
    }
    EXPECT_EQ(accept(*w), QStringLiteral("*3/5*") + rows.join(u';'));
    // The histogram shows one column, so it counts 5 values and not 25.
    EXPECT_EQ(w->histo().count(), 5);
}

TEST_F(EntryDialog, AnAutoSaveTickHandsOverTheValuesAndCancelStillReturnsTheReceivedText)
{
    auto w = open(3, 2, QStringLiteral("*3/2*1:2"));
    w->setAktMerkNr(7);
    w->setInterval(1500);
    w->setAutoSave(1);
    EXPECT_TRUE(w->timerActive());
    EXPECT_EQ(w->timerInterval(), 1500);
    w->show();
    QStringList handed;
    QObject::connect(w.get(), &frmZarpWerte::AutoSaveData, [&](QString& v) { handed << v; });
    // Called directly, so the test need not wait 1500 ms. The text handed over ends in ^ and the
    // number from setAktMerkNr.
    w->TimerAutoSave_Timer();
    EXPECT_EQ(handed, QStringList{QStringLiteral("*3/2*1:2^7")});
    EXPECT_TRUE(w->isVisible());  // the tick never hides the window
    w->enterValue(QStringLiteral("9"));
    w->btnCancel_Click();
    EXPECT_EQ(w->WerteStr(), QStringLiteral("*3/2*1:2"));
}

TEST_F(EntryDialog, AllCharacteristicsKeepTheirRatingParts)
{
    // A rating part is the run of degree signs after a value; x differs from r8 by an X behind the
    // first sign.
    const QString r8 = QString::fromUtf8("°°°°°°°°");
    const QString x = QString::fromUtf8("°X°°°°°°°");
    auto w = std::make_unique<frmZarpWerte>(frmZarpWerte::Options{});
    w->setGridModeAlle(1);
    int16_t max = 2;
    w->setMaxStp(max);
    EXPECT_EQ(max, 2);
    w->WerteStrAlleMerkmale(QStringLiteral("*3/2*1.0") + r8 + QStringLiteral(":2.0") + r8 + u':', QStringLiteral("1^Länge^"), 1);
    w->WerteStrAlleMerkmale(QString(), QStringLiteral("2^Breite^"), 2);
    w->WerteStrAlleMerkmale(QStringLiteral("5.0") + x + QStringLiteral(":6:"), QStringLiteral("3^Höhe^"), 3);
    w->WerteStrAlleMerkmale(QStringLiteral("7"), QStringLiteral("4^Tiefe^"), 4);
    EXPECT_FALSE(w->m_bFehler);
    ASSERT_EQ(w->loadedCharacteristics(), 4);
    // rating() counts characteristics from 0 and the grid its rows from 1, so both checks look at
    // the third one.
    EXPECT_EQ(w->rating(2).at(0), x);
    EXPECT_EQ(w->mask()->GetGridDataMatrix(1, 3, 2), QString::fromUtf8("Höhe"));

    w->btnOK_Click();
    // Each characteristic gets the prefix and ends in ^, the empty second one included. The 6
    // arrived without a rating part and leaves with eight degree signs, while the 7, whose text
    // has no rating at all, leaves without one and with an empty second cell.
    EXPECT_EQ(w->setwerte, QStringLiteral("*3/2*1.0") + r8 + QStringLiteral(":2.0") + r8 + QStringLiteral(":^*3/2*^*3/2*5.0") + x +
                               QStringLiteral(":6") + r8 + QStringLiteral(":^*3/2*7:") + QStringLiteral(":^"));

    // A different number of cavities stops loading with the message.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Number of cavities"));
    // Three cells against a size of 2: the message comes up, and the four characteristics already
    // loaded stay.
    w->WerteStrAlleMerkmale(QStringLiteral("1:2:3:"), QStringLiteral("5^x^"), 5);
    EXPECT_TRUE(w->m_bFehler);
    EXPECT_EQ(w->loadedCharacteristics(), 4);
}

TEST_F(EntryDialog, AllCharacteristicsGaugeEntryWalksDownThenAcrossAndStops)
{
    auto w = std::make_unique<frmZarpWerte>(frmZarpWerte::Options{});
    w->setGridModeAlle(1);
    int16_t max = 2;
    w->setMaxStp(max);
    for (int16_t r = 1; r <= 3; ++r)
        w->WerteStrAlleMerkmale(QString(), QString::number(r) + QStringLiteral("^m^"), r);
    w->Work();
    w->Optionnav_Click(1);
    EXPECT_EQ(w->currentCol(), 3);
    // The cursor position after each value. Values 1 to 3 fill column 3, the first value column,
    // and 4 to 6 fill column 4; at its foot the cursor stays, so the 7 replaces the 6. The rows
    // are the characteristics, so none is added.
    const std::pair<int, int> expected[] = {{2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}, {3, 4}, {3, 4}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        w->enterValue(QString::number(i + 1));
        EXPECT_EQ(w->currentRow(), expected[i].first) << i;
        EXPECT_EQ(w->currentCol(), expected[i].second) << i;
    }
    EXPECT_EQ(w->mask()->GetGridDataMatrix(1, 3, 4), QStringLiteral("7"));  // the last cell is overwritten
}
