#include "host/MainWindow.h"
#include "host/RecentFiles.h"
#include "host/WindowPlacement.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using zarp::host::RecentFiles;
using zarp::host::WindowPlacement;

namespace {

class RecentList : public zarp::testing::IsolatedTest {
protected:
    /// The paths of the list, most recent first.
    static QStringList paths(const RecentFiles& r)
    {
        QStringList out;
        for (const QString& c : r.captions())
            out << c;
        return out;
    }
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
    EXPECT_EQ(zarp::platform::RegistryStore::machine().stringValue(RecentFiles::keyOf(1), QStringLiteral("Path")).value_or(QString()),
              QStringLiteral("1 /r/f1.bfr"));
}

TEST_F(RecentList, AGapEndsTheListAndTheMenuShowsIt)
{
    auto& m = zarp::platform::RegistryStore::machine();
    m.setString(RecentFiles::keyOf(1), QStringLiteral("Path"), QStringLiteral("1 /r/a.bfr"));
    m.setString(RecentFiles::keyOf(3), QStringLiteral("Path"), QStringLiteral("3 /r/c.bfr"));
    zarp::host::MainWindow w;
    w.Form_Load();
    EXPECT_EQ(w.recentFiles().captions(), QStringList{QStringLiteral("1 /r/a.bfr")});
    EXPECT_TRUE(w.item(QStringLiteral("zuletztdatei1"))->isVisible());
    EXPECT_EQ(w.item(QStringLiteral("zuletztdatei1"))->text(), QStringLiteral("1 /r/a.bfr"));
    EXPECT_FALSE(w.item(QStringLiteral("zuletztdatei2"))->isVisible());
}

TEST_F(RecentList, PlacementFallsBackOnBadValuesAndKeepsTheMinimum)
{
    struct Row {
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        WindowPlacement expected;
    };
    const std::vector<Row> rows{
        // Nothing stored: the first start's size, not the smallest.
        {nullptr, nullptr, nullptr, nullptr, {1000, 1000, WindowPlacement::kDefaultWidth, WindowPlacement::kDefaultHeight, false}},
        {"2000", "1500", "12000", "9000", {2000, 1500, 12000, 9000, false}},
        {"500", "600", "5000", "5000", {500, 600, 7300, 7300, false}},
        {"-30000", "-30000", "8000", "8000", {-30000, -30000, 8000, 8000, false}},  // off-screen is taken as stored
        {"abc", "1500", "", "9000", {1000, 1500, WindowPlacement::kDefaultWidth, 9000, true}},
        {"2000", "1,5e3x", "9000", "zwölf", {2000, 1000, 9000, WindowPlacement::kDefaultHeight, true}},
    };
    zarp::platform::UserSettings s;
    for (const Row& r : rows) {
        s.remove(WindowPlacement::app(), QStringLiteral("Settings"));
        const char* const values[] = {r.left, r.top, r.width, r.height};
        const char* const keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
        for (int i = 0; i < 4; ++i)
            if (values[i])
                s.save(WindowPlacement::app(), QStringLiteral("Settings"), QString::fromLatin1(keys[i]), QString::fromUtf8(values[i]));
        const WindowPlacement p = WindowPlacement::read(s);
        EXPECT_EQ(p.left, r.expected.left) << r.left;
        EXPECT_EQ(p.top, r.expected.top) << r.top;
        EXPECT_EQ(p.width, r.expected.width) << r.width;
        EXPECT_EQ(p.height, r.expected.height) << r.height;
        EXPECT_EQ(p.fellBack, r.expected.fellBack) << r.left;
    }
}

TEST_F(RecentList, TheWindowOpensDespiteABadPlacementAndStoresItsOwnOnClose)
{
    zarp::platform::UserSettings s;
    s.save(WindowPlacement::app(), QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("breit"));
    {
        zarp::host::MainWindow w;
        w.Form_Load();  // no question, no quitting
        w.show();
        EXPECT_TRUE(w.isVisible());
        EXPECT_GE(w.width(), w.minimumWidth());
        EXPECT_TRUE(w.close());
    }
    const WindowPlacement stored = WindowPlacement::read(s);
    EXPECT_FALSE(stored.fellBack);
    EXPECT_GE(stored.width, WindowPlacement::kMinWidth);
}

TEST_F(RecentList, TheWindowOpensOnAScreenWhateverPositionWasStored)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        const char* name;
        int left;
        int top;
        int width;
        int height;
        bool keptAsStored;
    };
    const std::vector<Row> rows{
        {"on screen", 1500, 1200, 7300, 7300, true},
        {"far right", 300000, 1000, 7300, 7300, false},
        {"negative far left", -300000, 1000, 8000, 7300, false},
        {"far below and taller than the screen", 1000, 500000, 7300, 40000, false},
    };
    zarp::platform::UserSettings s;
    for (const Row& r : rows) {
        WindowPlacement stored;
        stored.left = r.left;
        stored.top = r.top;
        stored.width = r.width;
        stored.height = r.height;
        stored.write(s);
        zarp::host::MainWindow w;
        w.Form_Load();
        const auto px = [&w](int twips) { return qRound(zarp::platform::Twips::toPixels(twips, w.logicalDpiX())); };
        const QRect wanted(px(r.left), px(r.top), px(r.width), px(r.height));
        const QRect g = w.geometry();
        if (r.keptAsStored) {
            EXPECT_EQ(g, wanted) << r.name;
        } else {
            EXPECT_TRUE(area.contains(g)) << r.name << " at " << g.x() << ',' << g.y() << ' ' << g.width() << 'x' << g.height();
            EXPECT_EQ(g.width(), std::min(wanted.width(), area.width())) << r.name;
            EXPECT_EQ(g.height(), std::min(wanted.height(), area.height())) << r.name;
        }
    }
}
