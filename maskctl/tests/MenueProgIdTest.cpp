#include "HostedControlTest.h"

#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

using zarp::com::Args;
using zarp::com::ClassFactory;
using zarp::com::ComError;
using zarp::com::DispId;
using zarp::com::EventSink;
using zarp::com::MemberKind;
using zarp::platform::RegistryStore;
using zarp::vb::Variant;
namespace hr = zarp::com::hr;

namespace {

constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
constexpr MemberKind Method = MemberKind::Method;

/// The built library registered into a machine store of the test's own, with
/// the installation in the temporary folder too.
class HxMenueLibrary : public maskctl_testenv::BuiltMaskLibrary {
protected:
    /// The host's shown 800 x 600 window with the mask's surface filling it.
    static void showIn(zarp::com::ComObject& control, QWidget& window, QWidget*& surface)
    {
        window.resize(800, 600);
        surface = control.surfaceWidget(&window);
        ASSERT_NE(surface, nullptr);
        surface->resize(800, 600);
        window.show();
    }
};

/// A mask control made by ProgID in a shown window, built late-bound as the
/// report control builds it: header fields a and b, a grid of two text
/// columns with two rows, header field c after the grid. The host's events
/// are written down as "Name arg ...".
class MaskGridByProgId : public maskctl_testenv::HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        window->resize(900, 700);
        ASSERT_NO_FATAL_FAILURE(createControl(QStringLiteral("HxMenue.Menue"), QSize(900, 700)));
        window->show();
        QApplication::setActiveWindow(window.get());
        for (const char* line : {"A,a,-1,0,2000,285,20,73,1,0,,0", "B,b,-1,0,2000,285,20,73,1,0,,0", ",,-1,-1,-1,-1,15,1000,1,0,,,,,grid,500,",
                                 "C,c,-1,0,2000,285,20,73,1,0,,0"})
            call(u"AddMaskPos", {Variant(QString::fromLatin1(line))});
        call(u"CreateFields");
        for (const char* column : {"POSI=t,Text,20,1200,0,I,0,0,1,0,", "POSI=u,More,20,1200,0,I,0,0,1,0,"})
            call(u"AddScrollData", {Variant(int16_t(1)), Variant(QString::fromLatin1(column)), Variant(false)});
        call(u"AddScrollData", {Variant(int16_t(1)), Variant(QString()), Variant(true)});
        call(u"GridEnable", {Variant(int16_t(1)), Variant(false)});
        for (const char* row : {"a^x^", "b^y^"})
            call(u"AddScroll", {Variant(int16_t(1)), Variant(QString::fromLatin1(row))});
        call(u"GridEnable", {Variant(int16_t(1)), Variant(true)});
        call(u"ArrangeFields");
        // The host listens from here on.
        events.clear();
        QApplication::processEvents();
        const QList<QTableView*> grids = partsOfClass<QTableView>("zarp::mask::MaskGridView");
        ASSERT_EQ(grids.size(), 1);
        gridView = grids.front();
        fields = partsOfClass("zarp::mask::CtrlTextbox");
        ASSERT_EQ(fields.size(), 3);
    }
    /// The grid's cell (row, col) becomes current and the grid gets the focus.
    void focusCell(int row, int col)
    {
        call(u"SetCellFocus", {Variant(int16_t(1)), Variant(int16_t(row)), Variant(int16_t(col))});
        QApplication::setActiveWindow(window.get());
        gridView->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        events.clear();
    }
    QString cell(int row, int col) { return call(u"GetScrollCell", {Variant(int16_t(1)), Variant(int16_t(row)), Variant(int16_t(col))}).toString(); }
    /// Which of the header fields a, b, c holds the focus; -1 none.
    int focusedField() const
    {
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; i < fields.size(); ++i)
            if (focus && (focus == fields[i] || fields[i]->isAncestorOf(focus)))
                return i;
        return -1;
    }
    /// The open cell editor: a character typed into the grid opens it.
    QWidget* openCellEditor(int row, int col)
    {
        focusCell(row, col);
        QTest::keyClicks(gridView, QStringLiteral("z"));
        QWidget* editor = QApplication::focusWidget();
        events.clear();
        return editor && editor->parentWidget() == gridView ? editor : nullptr;
    }

    QTableView* gridView = nullptr;
    QList<QWidget*> fields;  ///< a, b, c from the top
};

/// Answers the next modal dialog as a user does: types text into its
/// visible one-line box and confirms; notes which window it was.
void answerNextDialog(QString& shown, const QString& text)
{
    QTimer::singleShot(0, [&shown, text] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        shown = QString::fromLatin1(modal->metaObject()->className());
        for (QLineEdit* box : modal->findChildren<QLineEdit*>())
            if (box->isVisible())
                box->setText(text);
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isDefault())
                b->click();
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
}

}  // namespace

TEST_F(HxMenueLibrary, HostCreatesTheMaskControlByProgIdAndCallsItLateBound)
{
    for (const char* progId : {"HxMenue.Menue", "HxMenue.Menue.1", "hxmenue.menue"}) {
        SCOPED_TRACE(progId);
        auto control = ClassFactory::instance().create(QString::fromLatin1(progId));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->classInfo().name, QStringLiteral("Menue"));
    }
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    // By name and by dispatch id, with a property pair on one id.
    control->invoke(u"m_sBerichtstyp", Let, {Variant(QStringLiteral("vda"))});
    EXPECT_EQ(control->invokeById(0x4003027f, Get).toString(), QStringLiteral("vda"));
    EXPECT_EQ(control->invoke(u"m_sKanal", Get).toString(), QStringLiteral("1"));
    EXPECT_TRUE(control->invokeById(0x60030271, Method).toBool());  // ClearMask
    control->invokeById(0x60030235, Method, {Variant(int32_t(1033))});  // SetLanguage
    control->invoke(u"MaskenName", Let, {Variant(QStringLiteral("Pruefung"))});

    // The mask is built late-bound: fields, then their arrangement.
    control->invoke(u"CreateFields", Method);
    control->invokeById(0x60030278, Method);  // ArrangeFields

    // The members that came last answer through the ProgId too: none of
    // them says "not available" any more.
    const struct {
        const char16_t* name;
        zarp::com::Args args;
    } lastBuilt[] = {{u"Toleranzen_Sichern", {Variant(QStringLiteral("0.1^-0.1^1^"))}},
                     {u"MessWert_AutoVergleich", {Variant(QStringLiteral("10"))}},
                     {u"btnButt_Click", {}}};
    for (const auto& m : lastBuilt) {
        try {
            zarp::com::Args args = m.args;
            control->invoke(m.name, Method, args);
        } catch (const ComError& e) {
            EXPECT_NE(e.code(), int32_t(0x80004001u)) << QString::fromUtf16(m.name).toStdString();
        }
    }
}

TEST_F(HxMenueLibrary, TeilkillAsksOnAReadOnlyOrLockedMaskAndEndsReadOnly)
{
    using Answer = zarp::platform::Prompter::Answer;
    const struct {
        const char* name;
        bool readOnly, locked;
        Answer answer;
    } cases[] = {
        {"read-only, No", true, false, Answer::No},
        {"read-only, Yes", true, false, Answer::Yes},
        {"locked, Yes", false, true, Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
        ASSERT_TRUE(control);
        control->invoke(u"SetLanguage", Method, {Variant(int32_t(1033))});
        control->invoke(u"m_bReadOnly", Let, {Variant(c.readOnly)});
        control->invoke(u"Gesperrt", Let, {Variant(c.locked)});
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(c.answer, QStringLiteral("part report"));
        control->invoke(u"Kommando", Method, {Variant(QStringLiteral("TEILKILL"))});
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(control->invoke(u"m_bReadOnly", Get).toBool(), c.readOnly && c.answer == Answer::No);
    }
}

TEST_F(HxMenueLibrary, TheMaskKeepsTheInstallFolderWhicheverControlWasCreatedAfterIt)
{
    // Only the edition's key names the installation; the test's own
    // installation folder is where a control would fall back to.
    RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"), QStringLiteral("Path"),
                                       path(QStringLiteral("edition")));
    auto mask = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    ASSERT_TRUE(mask);
    const QString log = path(QStringLiteral("edition/tmp/hxmenue.log"));
    for (const char* later : {"HxMenue.Fehlhist", "HxMenue.Sammel", "HxMenue.Rivo"}) {
        SCOPED_TRACE(later);
        auto other = ClassFactory::instance().create(QString::fromLatin1(later));
        ASSERT_TRUE(other);
        QFile::remove(log);
        mask->invoke(u"SendeAlleDaten", Method);  // traced into the start log of the install folder
        EXPECT_TRUE(QFile::exists(log));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("install/tmp/hxmenue.log"))));
    }
}

TEST_F(HxMenueLibrary, HostReceivesEventsAndWritesTheirArguments)
{
    QStringList seen;  // outlives the control, whose shutdown clears the mask once more
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    const QUuid eventsIid = control->classInfo().eventsIid;
    auto* point = control->findConnectionPoint(eventsIid);
    ASSERT_NE(point, nullptr);
    const uint32_t cookie = point->advise(EventSink::fromFunction([&](DispId id, const QString& name, Args& args) {
        seen << QStringLiteral("%1:%2").arg(name).arg(id);
        for (Variant& a : args)
            a = Variant(QStringLiteral("written by the host"));
    }));
    // Handlers on the generic signal run before the sinks and see their own writes.
    QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(), [&](int, const QString& name, Args&) { seen << name; });
    EXPECT_TRUE(control->invoke(u"ClearMask", Method).toBool());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("OLEClear"), QStringLiteral("OLEClear:41")}));

    // The events table carries every event with by-reference arguments.
    const auto* table = control->classInfo().table;
    const auto* spalte = table->event(44);
    ASSERT_NE(spalte, nullptr);
    EXPECT_EQ(spalte->name, QStringLiteral("GridSpalteSym"));
    ASSERT_EQ(spalte->params.size(), 4u);
    for (const auto& p : spalte->params)
        EXPECT_TRUE(p.byRef);
    EXPECT_TRUE(point->unadvise(cookie));
}

TEST_F(HxMenueLibrary, RedrawingAMaskWithoutPagesKeepsItsFieldsShown)
{
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    // The host makes the mask's window before it loads a mask.
    QWidget window;
    QWidget* surface = nullptr;
    ASSERT_NO_FATAL_FAILURE(showIn(*control, window, surface));
    control->invoke(u"AddMaskPos", Method, {Variant(QStringLiteral("Name,name,-1,0,2000,285,20,73,1,0,,0"))});
    control->invoke(u"CreateFields", Method);
    control->invoke(u"ArrangeFields", Method);
    QWidget* field = nullptr;
    for (QWidget* w : surface->findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("zarp::mask::CtrlTextbox"))
            field = w;
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisibleTo(surface));

    QStringList tabClicks;
    QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(), [&](int, const QString& name, Args& args) {
        if (name == QLatin1String("TabClick"))
            tabClicks << (args.empty() ? QString() : args[0].toString());
    });
    // The report control redraws the mask so after a report was opened.
    control->invoke(u"tabStrip_Click", Method);
    EXPECT_EQ(tabClicks, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(field->isVisibleTo(surface));
}

TEST_F(MaskGridByProgId, F8InACellOrItsEditorOpensTheSpecialCharacterDialogForThatCell)
{
    for (const bool inEditor : {false, true}) {
        SCOPED_TRACE(inEditor ? "cell editor" : "grid");
        QWidget* target = gridView;
        if (inEditor) {
            target = openCellEditor(2, 2);
            ASSERT_NE(target, nullptr);
        } else {
            focusCell(2, 2);
        }
        QString shown;
        answerNextDialog(shown, QStringLiteral("\u00d8 5"));
        QTest::keyClick(target, Qt::Key_F8);
        EXPECT_EQ(shown, QStringLiteral("zarp::mask::frmExtraCharInput"));
        EXPECT_EQ(cell(2, 2), QStringLiteral("\u00d8 5"));
        EXPECT_EQ(cell(1, 2), QStringLiteral("x")) << "the row edited before stays";
        // The window manager gives the window back its activation.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(gridView->hasFocus());
        control->invoke(u"SetScrollCell", Method, {Variant(int16_t(1)), Variant(int16_t(2)), Variant(int16_t(2)), Variant(QStringLiteral("y"))});
    }
}

TEST_F(MaskGridByProgId, EnterEscPageKeysAndCtrlShortcutsInAGridDoWhatTheyDoInTheMask)
{
    const QString save = QStringLiteral("Save changes?"), quit = QStringLiteral("Cancel processing?");
    const struct {
        const char* name;
        bool inEditor;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString question;    ///< the mask's save or quit question, answered No
        QString event;       ///< what else the host hears
        int focusedField;    ///< 0 a, 1 b, 2 c; -1 the grid or its editor keeps it
    } cases[] = {
        {"Enter saves", false, Qt::Key_Return, Qt::NoModifier, save, {}, -1},
        {"Esc quits", false, Qt::Key_Escape, Qt::NoModifier, quit, {}, -1},
        // The editor was opened by a typed key: Escape undoes that edit first.
        {"Esc in the editor undoes the edit in progress", true, Qt::Key_Escape, Qt::NoModifier, {}, {}, -1},
        {"Ctrl+S saves", false, Qt::Key_S, Qt::ControlModifier, save, {}, -1},
        {"Ctrl+Q in the editor quits", true, Qt::Key_Q, Qt::ControlModifier, quit, {}, -1},
        {"Ctrl+D links documents", false, Qt::Key_D, Qt::ControlModifier, {}, QStringLiteral("doculinking"), -1},
        {"PageDown goes to the field after the grid", false, Qt::Key_PageDown, Qt::NoModifier, {}, {}, 2},
        {"PageUp goes to the field before it", false, Qt::Key_PageUp, Qt::NoModifier, {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = gridView;
        if (c.inEditor) {
            target = openCellEditor(1, 1);
            ASSERT_NE(target, nullptr);
        } else {
            focusCell(1, 1);
        }
        zarp::testing::TestPrompter prompter;
        if (!c.question.isEmpty())
            prompter.answerMessage(zarp::platform::Prompter::No, c.question);
        QTest::keyClick(target, c.key, c.mods);
        EXPECT_EQ(prompter.seen().size(), c.question.isEmpty() ? 0 : 1);
        if (!c.event.isEmpty()) {
            EXPECT_TRUE(events.contains(c.event)) << events.join(QStringLiteral(" | ")).toStdString();
        }
        if (c.focusedField >= 0) {
            EXPECT_EQ(focusedField(), c.focusedField);
        }
    }
}

TEST_F(MaskGridByProgId, CtrlKeysInAFieldOrCellRunTheirCommandAndNeverReachTheBox)
{
    // Ctrl+A is the lock key of the SECURITY button, shown or not, in a
    // field as in a cell; a Ctrl key that no command claims is dropped
    // there too, so the box never undoes. Nobody answers the lock here, so
    // the button stays as the key left it: mode 4 shows it open again,
    // mode 1 keeps it, and the next Ctrl+A there releases or presses it in
    // turn.
    const struct {
        const char* name;
        bool inCell;       ///< the cell editor of cell (1, 1) instead of field a
        int16_t toolmode;  ///< 4 shows the SECURITY button, 1 no toolbar
        Qt::Key key;
        QString text;      ///< the field's box or the cell afterwards
        QString selected;  ///< the selection of the box with the focus afterwards
        QString event;     ///< what the host hears; empty: nothing
    } cases[] = {
        {"Ctrl+A in a cell locks", true, 4, Qt::Key_A, QStringLiteral("zxy"), {}, QStringLiteral("VarCommand 35")},
        {"Ctrl+Z is no undo", false, 4, Qt::Key_Z, QStringLiteral("Borexy"), {}, {}},
        {"Ctrl+A locks through the SECURITY button", false, 4, Qt::Key_A, QStringLiteral("Borexy"), {}, QStringLiteral("VarCommand 35")},
        {"Ctrl+A without the toolbar unlocks", false, 1, Qt::Key_A, QStringLiteral("Borexy"), {}, QStringLiteral("VarCommand 34")},
        {"Ctrl+Z in a cell is no undo", true, 4, Qt::Key_Z, QStringLiteral("zxy"), {}, {}},
        {"Ctrl+A in a cell without the toolbar locks", true, 1, Qt::Key_A, QStringLiteral("zxy"), {}, QStringLiteral("VarCommand 35")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control->invoke(u"Toolmode", Let, {Variant(c.toolmode)});
        QWidget* box = nullptr;
        if (c.inCell) {
            box = openCellEditor(1, 1);  // holds "z"
        } else {
            control->invoke(u"SetFeldNoFocus", Method, {Variant(QStringLiteral("a")), Variant(QStringLiteral("Bore"))});
            control->invoke(u"SetFeldFocus", Method, {Variant(QStringLiteral("a"))});
            QApplication::processEvents();
            ASSERT_EQ(focusedField(), 0);
            box = QApplication::focusWidget();
            qobject_cast<QLineEdit*>(box)->end(false);
        }
        ASSERT_NE(qobject_cast<QLineEdit*>(box), nullptr);
        QTest::keyClicks(box, QStringLiteral("xy"));
        events.clear();
        QTest::keyClick(box, c.key, Qt::ControlModifier);
        QApplication::processEvents();
        const auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (c.inCell) {
            EXPECT_EQ(cell(1, 1), c.text);
        } else {
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->text(), c.text);
        }
        EXPECT_EQ(focus ? focus->selectedText() : QString(), c.selected);
        EXPECT_EQ(events.filter(QStringLiteral("VarCommand")).join(u'|'), c.event);
        // Back to the grid: the cell editor commits and closes.
        gridView->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
}

TEST_F(HxMenueLibrary, FieldsBelow32767TwipsArePlacedAndReachedByTab)
{
    // Rows of 2000 twips and 21 fields, each on a row of its own: the last
    // one starts at 42,000 twips, far below what a 16-bit place can hold.
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    QWidget window;
    QWidget* surface = nullptr;
    ASSERT_NO_FATAL_FAILURE(showIn(*control, window, surface));
    QApplication::setActiveWindow(&window);
    constexpr int kFields = 21;
    control->invoke(u"AddMaskPos", Method, {Variant(QStringLiteral(",,2000,,,,,1101"))});
    for (int i = 1; i <= kFields; ++i)
        control->invoke(u"AddMaskPos", Method, {Variant(QStringLiteral("Field %1,f%1,-1,0,2000,285,20,73,1,0,,1").arg(i))});
    control->invoke(u"CreateFields", Method);
    control->invoke(u"ArrangeFields", Method);
    QApplication::processEvents();

    QList<QWidget*> fields;
    for (QWidget* w : surface->findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("zarp::mask::CtrlTextbox"))
            fields << w;
    ASSERT_EQ(fields.size(), kFields);
    std::sort(fields.begin(), fields.end(), [](QWidget* l, QWidget* r) { return l->y() < r->y(); });
    QWidget* last = fields.back();
    ASSERT_TRUE(last->isVisibleTo(surface)) << "the field below 32,767 twips was never placed";
    EXPECT_GE(last->y() * 15, 40000);  // twips in its page frame

    // Tab walks down field by field; the page scrolls so that the last one shows.
    fields.front()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    for (int i = 1; i < kFields; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == last || last->isAncestorOf(focus));
    QWidget* pageArea = last->parentWidget()->parentWidget();
    const QRect shown(last->mapTo(pageArea, QPoint()), last->size());
    EXPECT_TRUE(pageArea->rect().contains(shown)) << shown.y() << " in " << pageArea->height();
}

TEST_F(MaskGridByProgId, RowsTheHostPutsAboveTheCursorAreNoRowChangeTheUsersMoveIsOne)
{
    const struct {
        const char* name;
        int row;                   ///< the cursor's row before the host's change
        std::function<void()> change;
        QStringList heard;         ///< everything the host hears from its own change
        QString left;              ///< the row the user's move then reports as left
        QString entered;
    } cases[] = {
        {"rows added before the entry row the cursor is on", 3,
         [this] {
             for (const char* row : {"c^z^", "d^w^"})
                 control->invoke(u"AddScroll", Method, {Variant(int16_t(1)), Variant(QString::fromLatin1(row))});
         },
         {}, QStringLiteral("SendScrollStr 1 3 c^z^"), QStringLiteral("EnterRow 4")},
        {"the row above replaced", 2,
         [this] { control->invoke(u"SetScrollRow", Method, {Variant(int16_t(1)), Variant(QStringLiteral("q^r^")), Variant(int16_t(1))}); },
         {QStringLiteral("DeleteRow 1 True ")}, QStringLiteral("SendScrollStr 1 2 b^y^"), QStringLiteral("EnterRow 3")},
    };
    for (const bool byMouse : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byMouse ? ", then a click" : ", then the down key"));
            control->invoke(u"ClearGrid", Method, {Variant(int16_t(1))});
            for (const char* row : {"a^x^", "b^y^"})
                control->invoke(u"AddScroll", Method, {Variant(int16_t(1)), Variant(QString::fromLatin1(row))});
            focusCell(c.row, 1);
            c.change();
            QApplication::processEvents();
            EXPECT_EQ(events.join(QStringLiteral(" | ")).toStdString(), c.heard.join(QStringLiteral(" | ")).toStdString());
            EXPECT_EQ(gridView->currentIndex().row(), c.row - 1) << "the view shows the grid's current row";

            events.clear();
            if (byMouse)
                QTest::mouseClick(gridView->viewport(), Qt::LeftButton, {}, gridView->visualRect(gridView->model()->index(c.row, 0)).center());
            else
                QTest::keyClick(gridView, Qt::Key_Down);
            QApplication::processEvents();
            EXPECT_EQ(events.filter(QStringLiteral("CellClick")).size(), 1) << events.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(events.filter(QStringLiteral("SendScrollStr")).join(u'|').toStdString(), c.left.toStdString());
            EXPECT_EQ(events.filter(QStringLiteral("EnterRow")).join(u'|').toStdString(), c.entered.toStdString());
        }
    }
}

TEST_F(MaskGridByProgId, AnEnterNoControlTakesReachesTheDefaultButtonWhileTheToolbarShowsIt)
{
    // The page frame takes no Enter itself: the key goes on to the mask and,
    // while its hidden default button is shown, no further to the host.
    struct EnterSeen : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
                ++count;
            return false;
        }
    } hostSeen;
    window->installEventFilter(&hostSeen);
    const struct {
        const char* name;
        bool toolbar;
        int colAfter;      ///< the view's current column afterwards
        int hostCount;     ///< Enters the host's window received
    } cases[] = {
        {"shown: the cell editor's Enter commits and moves on", true, 1, 0},
        {"hidden with the toolbar: the host gets the key", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        let(u"Toolbar", Variant(c.toolbar));
        QWidget* editor = openCellEditor(1, 1);
        ASSERT_NE(editor, nullptr);
        hostSeen.count = 0;
        QTest::keyClick(gridView->parentWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(cell(1, 1), QStringLiteral("z"));
        EXPECT_EQ(gridView->currentIndex().row(), 0);
        EXPECT_EQ(gridView->currentIndex().column(), c.colAfter);
        EXPECT_EQ(hostSeen.count, c.hostCount);
        if (c.colAfter != 0) {
            EXPECT_TRUE(gridView->hasFocus());
        }
    }
    window->removeEventFilter(&hostSeen);
}
