// The report explorer of the built library as a host sees it: created by
// its ProgID, set up by name in the desktop's order of calls, shown in a
// window of the host, and used there with the mouse.
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace zarp;
using com::MemberKind;
using vb::Variant;

namespace {

// Both tests create the control through the class factory and reach it by member names and by the
// object names of its widgets, without including the header of ZarpWahl. What they rely on is
// therefore what a host relies on: the registration, the member table and the widget tree.
class ExplorerHosted : public zarp::testing::IsolatedTest {
protected:
    // The base set-up goes first, as the registrations and the setting below build on what it
    // prepares. Both libraries have to be registered before a test asks the factory for a ProgID.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        // Points the forms path at the data folder under the test's own path; the value ends in a
        // slash.
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                     path(QStringLiteral("data/")));
    }
};

// Thirty reports of three types from five suppliers, as a host's database
// might hand them over.
QStringList thirtyReports()
{
    // Three types over thirty reports make ten of each, the number the tree shows behind a type.
    const char* types[] = {"VDA", "PPAP", "VDA-Teilevorlage"};
    const char* suppliers[] = {"Hansa Guss", "Ostwerk", "Nordlicht", "Pressteil Süd", "Kabelwerk"};
    QStringList out;
    // For i = 2 this gives "VDA-Teilevorlage^L102^A202^Nordlicht^03.03.23^74^". The supplier
    // number and the supplier both follow i % 5, so they stay paired, while the report number is
    // unique and can tell which row was chosen.
    for (int i = 0; i < 30; ++i)
        out << QStringLiteral("%1^L%2^A%3^%4^%5.%6.23^%7^")
                   .arg(QString::fromLatin1(types[i % 3]))
                   .arg(100 + i % 5)
                   .arg(200 + i)
                   .arg(QString::fromUtf8(suppliers[i % 5]))
                   .arg(1 + i % 28, 2, 10, QChar(u'0'))
                   .arg(1 + i % 12, 2, 10, QChar(u'0'))
                   .arg((i * 37) % 250);
    return out;
}

// Runs the whole path once: describe the fields, hand over the reports, DoWork, click the root,
// double-click a row, and look at the events that come back.
TEST_F(ExplorerHosted, AHostFeedsItByNameAndTheUserChoosesAReportInItsWindow)
{
    auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpWahl"));
    ASSERT_TRUE(c);
    QStringList events;
    // Writes each event as name(argument), so that one list comparison checks names, arguments and
    // order together.
    QObject::connect(c.get(), &com::ComObject::eventRaised, [&](int, const QString& name, com::Args& args) {
        events << name + u'(' + (args.empty() ? QString() : args[0].toString()) + u')';
    });
    // Shorthands for setting a property and calling a method by name.
    const auto let = [&](QStringView name, const Variant& v) { c->invoke(name, MemberKind::PropertyLet, {v}); };
    const auto method = [&](QStringView name, com::Args args) { return c->invoke(name, MemberKind::Method, args); };

    QWidget host;
    host.resize(1000, 640);
    QWidget* surface = c->surfaceWidget(&host);
    ASSERT_TRUE(surface);
    surface->resize(1000, 640);
    host.show();

    method(u"SetLanguage", {Variant(int32_t(1033))});
    let(u"m_lngZarps", Variant(int32_t(0)));
    // ZarpSym and ZarpLbl are matched by position: the third symbol, a_b_nr, has the third label,
    // "Report no.". The values of each report handed to AddZarp follow the same order.
    let(u"ZarpSym", Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^l_name1^datum^menge^")));
    let(u"ZarpLbl", Variant(QStringLiteral("Report type^Supplier no.^Report no.^Supplier^Date^Quantity^")));
    // Sets which fields the list shows and in what order. a_b_nr comes first, and ChooseRow takes
    // berichtstyp from the first cell, hence the A202 expected at the end. l_b_nr is left out and
    // shows no column.
    let(u"Lineal", Variant(QStringLiteral("a_b_nr^f_typ^l_name1^datum^menge^")));
    for (int16_t n = 1; n <= 4; ++n)
        method(u"AddTreeReihe", {Variant(n), Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^"))});
    // The report number identifies a row, which makes the tag "A202^".
    method(u"AddIdentSym", {Variant(QStringLiteral("a_b_nr"))});
    let(u"listview_tag", Variant(QString()));
    for (const QString& r : thirtyReports())
        method(u"AddZarp", {Variant(r)});
    // Comes after the fields, tree rows and reports have been handed over, as the tree checked
    // below is made from them.
    EXPECT_TRUE(method(u"DoWork", {}).toBool());

    // The user clicks the root node: every report is listed.
    auto* tree = surface->findChild<QWidget*>(QStringLiteral("tvTreeView"))->findChild<QTreeView*>();
    ASSERT_TRUE(tree);
    const QModelIndex rootIndex = tree->model()->index(0, 0);
    EXPECT_EQ(tree->model()->data(rootIndex).toString(), QStringLiteral("Reports"));
    // PPAP is the first child although the first report handed over is a VDA: the tree does not
    // keep the order of arrival.
    EXPECT_EQ(tree->model()->data(tree->model()->index(0, 0, rootIndex)).toString(), QStringLiteral("PPAP (10)"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(rootIndex).center());
    auto* count = surface->findChild<QLabel*>(QStringLiteral("lblToDo"));
    EXPECT_EQ(count->text(), QStringLiteral("30 initial sample reports selected"));
    auto* list = surface->findChild<QTableView*>(QStringLiteral("lvListView"));
    ASSERT_EQ(list->model()->rowCount(), 30);

    // Unset, the variable reads as 0 and the test goes on without a pause.
    if (const int ms = qEnvironmentVariableIntValue("ZARP_EXPLORER_SHOW_MS")) {
        // Kept on screen for a look (or a screenshot) when asked.
        host.setWindowTitle(QStringLiteral("HxZarp.ZarpWahl"));
        QTest::qWait(ms);
    }

    // Model rows count from 0 and no header was clicked, so row 2 is the third report, A202.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    // The report is handed over before the control says it is finished.
    EXPECT_EQ(events, (QStringList{"ZarpWork(A202^)", "ende()"}));
    EXPECT_EQ(c->invoke(u"berichtstyp", MemberKind::PropertyGet).toString(), QStringLiteral("A202"));
    // The control is ended and released while the host window and the events list, which the
    // handler holds by reference, still exist.
    method(u"UserControl_Terminate", {});
    c.reset();
}

// The search window the user opens from the explorer's toolbar shows each
// caption whole in every language: captions longer than the design's widen
// their control, and nothing then lies over its neighbour or outside its
// frame.
TEST_F(ExplorerHosted, TheSearchWindowShowsEveryCaptionWholeInEachLanguage)
{
    // A new control and host window for every language, so no widths carry over from the one
    // before.
    for (const int32_t language : {1033, 1031, 1038, 1055, 2052}) {
        SCOPED_TRACE(language);
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpWahl"));
        ASSERT_TRUE(c);
        QWidget host;
        host.resize(1000, 640);
        QWidget* surface = c->surfaceWidget(&host);
        ASSERT_TRUE(surface);
        surface->resize(1000, 640);
        host.show();
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(language)});
        c->invoke(u"ZarpSym", MemberKind::PropertyLet, {Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^"))});
        c->invoke(u"ZarpLbl", MemberKind::PropertyLet, {Variant(QStringLiteral("Report type^Supplier no.^Report no.^"))});
        c->invoke(u"AddZarp", MemberKind::Method, {Variant(QStringLiteral("VDA^L100^A200^"))});
        c->invoke(u"DoWork", MemberKind::Method);

        QStringList faults;
        int seen = 0;
        // Queued before the click, because the click does not return while the modal window is
        // open. The timer then fires inside that window's event loop, where the variables captured
        // by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // With no window open the lambda leaves seen at 0, and the check after the click
            // fails.
            if (!d)
                return;
            for (QWidget* w : d->findChildren<QWidget*>()) {
                QString caption;
                if (auto* label = qobject_cast<QLabel*>(w))
                    caption = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    caption = button->text();
                // Widgets without a caption, such as frames and input boxes, and hidden ones are
                // passed over.
                if (caption.isEmpty() || !w->isVisible())
                    continue;
                ++seen;
                // The size hint is the room the caption needs in the current font and language.
                if (w->width() < w->sizeHint().width())
                    faults << caption + QStringLiteral(" is cut");
                // A widget's geometry is given in its parent's coordinates, so it can be held
                // against the parent's rect directly.
                if (!w->parentWidget()->rect().contains(w->geometry()))
                    faults << caption + QStringLiteral(" leaves its frame");
                // Where its text is drawn; the design lets lines touch by a
                // pixel.
                const QRect text = QRect(w->pos(), QSize(w->sizeHint().width(), w->height())).adjusted(0, 2, 0, -2);
                // Only direct children of the same parent are compared, as their geometry shares
                // one coordinate system. The text's area leaves out two pixels at the top and two
                // at the bottom: a label 20 high is tested over 16.
                for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (other != w && other->isVisible() && other->geometry().intersects(text))
                        faults << caption + QStringLiteral(" lies over ") + other->objectName();
            }
            // Closes the window as a cancel, so no search runs and the click below can return.
            d->reject();
        });
        auto* find = surface->findChild<QToolButton*>(QStringLiteral("Find"));
        ASSERT_TRUE(find);
        QTest::mouseClick(find, Qt::LeftButton);
        // Keeps the test from passing on a window in which hardly a caption was looked at.
        EXPECT_GT(seen, 10);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
        c.reset();
    }
}

}  // namespace
