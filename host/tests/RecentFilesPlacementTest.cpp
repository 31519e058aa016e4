/*
 * Checks how the recent-file list and the main window's placement survive from one start to the
 * next. The list tests write through one RecentFiles object and read back through a second one,
 * through the machine registry store, or through the menu of a loaded MainWindow. The placement
 * tests put values into UserSettings, let Form_Load apply them and compare the window's geometry,
 * or close a window and read back what it stored. Stored values have to be in place before
 * Form_Load runs.
 */
#include "host/MainWindow.h"
#include "host/RecentFiles.h"
#include "host/WindowPlacement.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Twips.h"


#include <gtest/gtest.h>

using zarp::host::RecentFiles;
using zarp::host::WindowPlacement;

namespace {

class RecentList : public zarp::testing::IsolatedTest {
protected:
    /// The paths of the list, most recent first.
    static QStringList paths(const RecentFiles& r)
    {
        // The captions keep their leading position number, so the result compares with numbered()
        // and not with bare paths.
        QStringList out;
        for (const QString& c : r.captions())
            out << c;
        return out;
    }
    // Builds the captions expected for a list of bare paths: {"/r/F2.bfr", "/r/F1.bfr"} becomes "1
    // /r/F2.bfr", "2 /r/F1.bfr".
    static QStringList numbered(const QStringList& files)
    {
        QStringList out;
        for (int i = 0; i < files.size(); ++i)
            out << QString::number(i + 1) + u' ' + files[i];
        return out;
    }
};

}  // namespace

TEST_F(RecentList, MovesToTheFrontKeepsFiveAndPersists)
{
    struct Step {
        const char* open;
        QStringList expected;
    };
    // Each row starts from the list the row above left, so the order of the rows matters. The
    // second opening of F1 lifts it from place 3 and moves F3 and F2 down one; opening F4 while it
    // is already first changes nothing.
    const std::vector<Step> steps{
        {"/r/F1.bfr", {"/r/F1.bfr"}},
        {"/r/F2.bfr", {"/r/F2.bfr", "/r/F1.bfr"}},
        {"/r/F3.bfr", {"/r/F3.bfr", "/r/F2.bfr", "/r/F1.bfr"}},
        {"/r/F1.bfr", {"/r/F1.bfr", "/r/F3.bfr", "/r/F2.bfr"}},
        {"/r/F4.bfr", {"/r/F4.bfr", "/r/F1.bfr", "/r/F3.bfr", "/r/F2.bfr"}},
        {"/r/F4.bfr", {"/r/F4.bfr", "/r/F1.bfr", "/r/F3.bfr", "/r/F2.bfr"}},
        {"/r/F5.bfr", {"/r/F5.bfr", "/r/F4.bfr", "/r/F1.bfr", "/r/F3.bfr", "/r/F2.bfr"}},
        {"/r/F6.bfr", {"/r/F6.bfr", "/r/F5.bfr", "/r/F4.bfr", "/r/F1.bfr", "/r/F3.bfr"}},  // entry 5 dropped
        {"/r/F1.bfr", {"/r/F1.bfr", "/r/F6.bfr", "/r/F5.bfr", "/r/F4.bfr", "/r/F3.bfr"}},  // entry 4 to the front, 5 stays
        {"/r/f1.bfr", {"/r/f1.bfr", "/r/F1.bfr", "/r/F6.bfr", "/r/F5.bfr", "/r/F4.bfr"}},  // another case is another file
    };
    RecentFiles r;
    r.restore();
    EXPECT_TRUE(r.captions().isEmpty());
    for (const Step& s : steps) {
        r.UpdateRecentFiles(QString::fromLatin1(s.open));
        EXPECT_EQ(paths(r), numbered(s.expected)) << s.open;
        // The next start reads the same list.
        RecentFiles again;
        again.restore();
        EXPECT_EQ(again.captions(), r.captions()) << s.open;
    }
    // The stored text carries the position number too, just as the caption does. A missing value
    // turns into an empty string and fails the comparison.
    EXPECT_EQ(zarp::platform::RegistryStore::machine().stringValue(RecentFiles::keyOf(1), QStringLiteral("Path")).value_or(QString()),
              QStringLiteral("1 /r/f1.bfr"));
}

TEST_F(RecentList, AGapEndsTheListAndTheMenuShowsIt)
{
    auto& m = zarp::platform::RegistryStore::machine();
    m.setString(RecentFiles::keyOf(1), QStringLiteral("Path"), QStringLiteral("1 /r/a.bfr"));
    // Entry 2 is left out on purpose: reading stops at the gap, so entry 3 stays in the store but
    // gets no caption.
    m.setString(RecentFiles::keyOf(3), QStringLiteral("Path"), QStringLiteral("3 /r/c.bfr"));
    zarp::host::MainWindow w;
    w.Form_Load();
    EXPECT_EQ(w.recentFiles().captions(), QStringList{QStringLiteral("1 /r/a.bfr")});
    EXPECT_TRUE(w.item(QStringLiteral("zuletztdatei1"))->isVisible());
    EXPECT_EQ(w.item(QStringLiteral("zuletztdatei1"))->text(), QStringLiteral("1 /r/a.bfr"));
    EXPECT_FALSE(w.item(QStringLiteral("zuletztdatei2"))->isVisible());
}

TEST_F(RecentList, TheWindowTakesItsStoredPlacementWithTheMinimumSize)
{
    // A null pointer means that the value is not stored at all, which is how the first row gets
    // the defaults.
    struct Row {
        const char* name;
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        WindowPlacement expected;  // twips
    };
    // The minimum applies to the size alone: 5000 by 5000 grows to 7300 by 7300, while left 500
    // and top 600 stay.
    const std::vector<Row> rows{
        {"nothing stored", nullptr, nullptr, nullptr, nullptr, {1000, 1000, 7300, 7300}},
        {"stored", "2000", "1500", "12000", "9000", {2000, 1500, 12000, 9000}},
        {"below the minimum", "500", "600", "5000", "5000", {500, 600, 7300, 7300}},
        {"off-screen, taken as stored", "-30000", "-30000", "8000", "8000", {-30000, -30000, 8000, 8000}},
    };
    zarp::platform::UserSettings s;
    for (const Row& r : rows) {
        // Clears what the previous row stored, since a row writes only its non-null values.
        s.remove(WindowPlacement::app(), QStringLiteral("Settings"));
        // Values and keys pair up by index, so both arrays must keep the same order.
        const char* const values[] = {r.left, r.top, r.width, r.height};
        const char* const keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
        for (int i = 0; i < 4; ++i)
            if (values[i])
                s.save(WindowPlacement::app(), QStringLiteral("Settings"), QString::fromLatin1(keys[i]), QString::fromUtf8(values[i]));
        zarp::host::MainWindow w;
        w.Form_Load();
        // The table is in twips, the geometry in pixels. At 96 dpi a pixel is 15 twips, so 7300
        // twips round to 487 pixels. The horizontal resolution serves both axes.
        const auto px = [&w](int twips) { return qRound(zarp::platform::Twips::toPixels(twips, w.logicalDpiX())); };
        EXPECT_EQ(w.geometry(), QRect(px(r.expected.left), px(r.expected.top), px(r.expected.width), px(r.expected.height))) << r.name;
        EXPECT_FALSE(w.unloaded()) << r.name;
    }
}

TEST_F(RecentList, AStoredPlacementThatIsNoNumberEndsTheStart)
{
    zarp::platform::UserSettings s;
    // Only the width is stored; the other three are absent, which alone is no error, so the
    // failure comes from the text.
    s.save(WindowPlacement::app(), QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("breit"));
    EXPECT_THROW(WindowPlacement::read(s), std::runtime_error);
    zarp::testing::TestPrompter prompter;
    // Form_Load lets no exception out: it reports the error in a message and leaves the window
    // unloaded and hidden. The answer must be queued before the call.
    prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("Error in registry"));
    zarp::host::MainWindow w;
    w.Form_Load();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(w.unloaded());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RecentList, ClosingStoresThePlacementUnlessMinimised)
{
    zarp::platform::UserSettings s;
    {
        zarp::host::MainWindow w;
        w.Form_Load();
        w.show();
        // Moves the window away from its loaded position, so that matching values can only come
        // from the close.
        w.setGeometry(w.geometry().translated(40, 30));
        const auto tw = [&w](int pixels) { return qRound(zarp::platform::Twips::fromPixels(pixels, w.logicalDpiX())); };
        const QRect g = w.geometry();
        EXPECT_TRUE(w.close());
        const WindowPlacement stored = WindowPlacement::read(s);
        EXPECT_EQ(stored.left, tw(g.x()));
        EXPECT_EQ(stored.top, tw(g.y()));
        EXPECT_EQ(stored.width, tw(g.width()));
    }
    // Serves as the baseline for the minimised window, which loads this same placement.
    const WindowPlacement before = WindowPlacement::read(s);
    {
        zarp::host::MainWindow w;
        w.Form_Load();
        w.showMinimized();
        // Without this shift a close that did store the position could go unnoticed, as it might
        // write the same values again.
        w.setGeometry(w.geometry().translated(100, 100));
        // The comparison runs only where the window still reports itself minimised after the move.
        if (w.isMinimized()) {
            EXPECT_TRUE(w.close());
            const WindowPlacement after = WindowPlacement::read(s);
            EXPECT_EQ(after.left, before.left);
            EXPECT_EQ(after.top, before.top);
        }
    }
}
