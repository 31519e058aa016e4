/*
 * Runs the mask control behind real Qt widgets, with key presses, mouse events and windows, and
 * compares what shows with the state the mask engine holds. A Menue gets a MaskWidget as its view,
 * a mask file is fed to it, and controls are then read by array and number; a control's widget may
 * not exist before its page is placed. Keys go to the widget that has the focus, so a window has
 * to be active before they are sent. The last part clears a mask, builds it again over the same
 * widgets and compares it with a new one as text.
 */
#include "MaskTestEnv.h"

#include "maskctl/mask/CtrlTextbox.h"
#include "maskctl/mask/MaskHook.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/tools/MaskFeed.h"
#include "maskctl/mask/Menue.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/EachModalDialog.h"
#include "platform/text/TextFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <set>

using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

QString bundledMask(const QString& name)
{
    // MASKCTL_TESTDATA is a string literal joined to the rest at compile time; cleanPath takes out
    // the ../ steps, which leaves a plain path to the mask file.
    return QDir::cleanPath(QStringLiteral(MASKCTL_TESTDATA "/../../../../resources/install/daten/") + name);
}

/// A mask file handed to the control as the report control does.
void feedMask(Menue& m, const QString& file)
{
    const auto lines = zarp::platform::TextFile::readLines(file);
    // A failed assertion leaves only this function; the caller goes on with an empty mask.
    ASSERT_TRUE(lines.has_value()) << file.toStdString();
    feedMaskLines(m, *lines, QFileInfo(file).baseName());
}

// Fixture that holds one control and its view over a mask file. open() starts both, and a test
// that calls open() again has to let both go first.
class MaskWidgetsTest : public MaskTest {
protected:
    void open(const QString& file)
    {
        menue = std::make_unique<Menue>();
        // The report type is set before the view exists, the window is active before the focus
        // call, and the lines come last, so that field 1 can have the focus once the mask is fed.
        menue->input().fields().m_sBerichtstyp = QFileInfo(file).baseName();
        view = std::make_unique<MaskWidget>(*menue);
        view->resize(1100, 760);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        menue->UserControl_GotFocus();
        feedMask(*menue, file);
    }
    void TearDown() override
    {
        // The view refers to the control, so it goes first; both go before the base class resets
        // the library state.
        view.reset();
        menue.reset();
        MaskTest::TearDown();
    }
    // Null both for a number without a control and for a control whose widget is not made yet.
    QWidget* widgetOf(MaskArray a, int16_t i) { return view->at(a, i) ? view->at(a, i)->existingWidget() : nullptr; }
    /// A point of the page area outside its page frames. The frame of a
    /// mask covers it all: narrowed here, it leaves some of the area bare.
    QPoint bareOfPageArea()
    {
        QWidget* area = view->pageArea();
        QWidget* frame = view->pageFrame(1);
        frame->resize(frame->width() / 2, frame->height());
        // childAt gives null where no child lies, so the first such point in the right half is
        // free of frame and controls. (-1, -1) means none was found, which callers have to check.
        for (int y = 40; y < area->height(); y += 7)
            for (int x = area->width() / 2; x < area->width(); x += 7)
                if (area->childAt(x, y) == nullptr)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
    // Needs a field that exists and has an input control. The cast holds as long as a MaskWidget
    // supplies the controls.
    QWidget* inputOf(int16_t field) { return static_cast<WidgetControl*>(menue->mask().feld(field)->InpObj())->existingWidget(); }
    /// The live field of a symbol; 0 for none.
    int16_t fieldOf(const char* sym) const
    {
        for (int16_t k = 1; k <= menue->mask().state().m_nAnzFeld; ++k)
            if (menue->mask().feld(k)->sym == QLatin1String(sym))
                return k;
        return 0;
    }

    // Declared before the view, so that it outlives the view when members are destroyed in reverse
    // order.
    std::unique_ptr<Menue> menue;
    std::unique_ptr<MaskWidget> view;
};

int px(int32_t twips) { return twipsToPixels(twips); }

// A text box edits in an inner box of its own.
bool holdsFocus(const QWidget* input)
{
    const QWidget* f = QApplication::focusWidget();
    return f && input && (f == input || input->isAncestorOf(f));
}

}  // namespace

TEST_F(MaskWidgetsTest, CoverSheetsShowEveryPageOneElementWhereTheEnginePlacedIt)
{
    for (const QString& name : {QStringLiteral("vda25.msk"), QStringLiteral("vda25eng.msk")}) {
        SCOPED_TRACE(name.toStdString());
        open(bundledMask(name));
        const MaskBuilder& b = menue->mask();
        // Page 1 as the layout engine worked it out, in twips; widgets are compared with it after
        // conversion to pixels.
        const LayoutResult& page1 = b.state().arranged.at(1);
        int fields = 0, lines = 0;
        for (const Placement& pl : page1.placements) {
            const EinPosi& d = *b.posi(pl.def);
            if (IstEingabeFeld(d.HxMode)) {
                ++fields;
                QWidget* label = widgetOf(MaskArray::lblLabel, d.ObjIndex);
                QWidget* input = inputOf(d.Feld);
                ASSERT_TRUE(label && input) << d.sym.toStdString();
                EXPECT_TRUE(label->isVisibleTo(view.get()));
                EXPECT_TRUE(input->isVisibleTo(view.get()));
                EXPECT_EQ(label->pos(), QPoint(px(pl.x), px(pl.y))) << d.sym.toStdString();
                // The box starts 285 - 60 = 225 twips below the label's top. The sum is converted
                // as a whole, since rounding its parts one by one could be a pixel off.
                EXPECT_EQ(input->pos(), QPoint(px(pl.x), px(pl.y + 285 - 60))) << d.sym.toStdString();
                // A yes-no box has a fixed size of its own, so its width says nothing about the
                // placement.
                if (d.EinMode != EinModes::JaNein) {
                    EXPECT_EQ(input->width(), px(pl.w)) << d.sym.toStdString();
                }
                EXPECT_EQ(qobject_cast<QLabel*>(label)->text(), d.Bez);
                EXPECT_EQ(label->parentWidget(), view->pageFrame(1));
            } else if (d.HxMode == HxModes::Strich) {
                ++lines;
                QWidget* line = widgetOf(MaskArray::picStrich, d.ObjIndex);
                ASSERT_TRUE(line);
                EXPECT_TRUE(line->isVisibleTo(view.get()));
                EXPECT_EQ(line->geometry(), QRect(px(pl.x), px(pl.y), px(pl.w), px(240)));
            }
        }
        // Counted so that an empty placement list cannot pass; both files hold the same 29 fields
        // and 2 lines on page 1.
        EXPECT_EQ(fields, 29);
        EXPECT_EQ(lines, 2);
        // The later pages' controls wait for their page.
        EXPECT_EQ(widgetOf(MaskArray::grdScroll, 2), nullptr);
        EXPECT_TRUE(view->tabBar()->isVisible());
        EXPECT_EQ(view->tabBar()->count(), 5);
        // The view is let go before the control it refers to; the next open() would replace the
        // control first and leave the old view without one.
        view.reset();
        menue.reset();
    }
}

// The widgets of a page are made once its controls are placed: each shows
// the font, colours and state set on its control before it existed.
TEST_F(MaskWidgetsTest, PlacedWidgetsShowWhatTheirControlsHold)
{
    open(bundledMask(QStringLiteral("vda25.msk")));
    const MaskBuilder& b = menue->mask();
    // Both counts make sure that the checks inside the conditions below ran at all.
    int bold = 0, memos = 0;
    for (const Placement& pl : b.state().arranged.at(1).placements) {
        const EinPosi& d = *b.posi(pl.def);
        if (!IstEingabeFeld(d.HxMode))
            continue;
        SCOPED_TRACE(d.sym.toStdString());
        const Feld& f = *b.feld(d.Feld);
        // Label and input go through the same checks. The control's properties are optional: an
        // unset enabled counts as true, an unset top as 0, and a height below one pixel is shown
        // as one.
        for (auto* c : {view->at(MaskArray::lblLabel, d.ObjIndex), static_cast<WidgetControl*>(f.InpObj())}) {
            ASSERT_TRUE(c && c->existingWidget());
            const QWidget* w = c->existingWidget();
            EXPECT_EQ(w->isEnabled(), c->enabled().value_or(true));
            EXPECT_EQ(w->y(), px(c->top().value_or(0)));
            EXPECT_EQ(w->height(), std::max(px(c->height().value_or(0)), 1));
            if (const auto font = c->font()) {
                EXPECT_EQ(w->font().bold(), font->bold);
                EXPECT_EQ(w->font().pointSizeF(), font->size > 0 ? font->size : 8);
                bold += font->bold ? 1 : 0;
            }
        }
        // Only a box that holds an inner edit box at this moment is looked at. The two fonts have
        // to match, or text would change its look when it is edited.
        if (auto* box = qobject_cast<CtrlTextbox*>(static_cast<WidgetControl*>(f.InpObj())->existingWidget());
            box && box->hasInnerBox()) {
            ++memos;
            EXPECT_EQ(box->hookWidget()->font(), box->QWidget::font());
        }
        if (d.EinMode != EinModes::JaNein) {
            const QWidget* lbl = view->at(MaskArray::lblLabel, d.ObjIndex)->existingWidget();
            // A label takes the page frame's background; the label of a yes-no box is left out of
            // this check.
            EXPECT_EQ(lbl->palette().color(QPalette::Window), view->pageFrame(1)->palette().color(QPalette::Window));
        }
    }
    EXPECT_GT(bold, 0);
    EXPECT_GT(memos, 0);
}

TEST_F(MaskWidgetsTest, FocusKeysMoveAndTabsSwitchPages)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    EXPECT_TRUE(holdsFocus(inputOf(1))) << "field 1";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(holdsFocus(inputOf(2))) << "field 2";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(holdsFocus(inputOf(3))) << "field 3";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(holdsFocus(inputOf(2))) << "field 2";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(holdsFocus(inputOf(1))) << "field 1";
    // PageDown goes to the last field of the page, number 29, so the next Tab has to leave the
    // page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_TRUE(holdsFocus(inputOf(29))) << "field 29";
    // Tab in the last field of page 1 goes on to page 2 (its grid is no target from page 1).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(menue->mask().state().m_nAktSeite, 2);
    // Tab bar indexes count from 0 and pages from 1: page 2 is index 1.
    EXPECT_EQ(view->tabBar()->currentIndex(), 1);
    EXPECT_TRUE(view->pageFrame(2)->isVisible());
    EXPECT_FALSE(view->pageFrame(1)->isVisible());
    EXPECT_TRUE(holdsFocus(inputOf(30))) << "field 30";
    EXPECT_TRUE(widgetOf(MaskArray::grdScroll, 1)->isVisible());
    // The field below the page's grid is scrolled into view.
    QCoreApplication::processEvents();
    const MaskFrames& fr = menue->mask().state().frames;
    EXPECT_GT(fr.scrVert.value, 0);
    EXPECT_EQ(view->verticalBar()->value(), fr.scrVert.value);
    // The bar holds the engine's twips, while the frame moves upwards in pixels, hence the
    // converted and negated value.
    EXPECT_EQ(view->pageFrame(2)->y(), -px(fr.scrVert.value));
    const QRect shown = view->pageArea()->rect();
    EXPECT_TRUE(shown.contains(inputOf(30)->mapTo(view->pageArea(), QPoint(0, 0))));

    // A click on a tab shows that page with its grid.
    view->tabBar()->setCurrentIndex(2);
    EXPECT_EQ(menue->mask().state().m_nAktSeite, 3);
    ASSERT_NE(widgetOf(MaskArray::grdScroll, 2), nullptr);
    EXPECT_TRUE(widgetOf(MaskArray::grdScroll, 2)->isVisible());
    EXPECT_FALSE(view->pageFrame(2)->isVisible());
}

TEST_F(MaskWidgetsTest, MemosKeepAWrappingEditBoxAndTheBoxEventsAreTraced)
{
    // The library's debug log, started afresh as at the library's first line.
    const QString log = path(QStringLiteral("hxmenue.log"));
    // The file name has to be in the settings before the hook starts afresh, and both come before
    // the mask is opened, or the log could miss its first events.
    zarp::platform::UserSettings().save(QStringLiteral("HxMenue"), QStringLiteral("Log"), QStringLiteral("File"), log);
    menueHook().resetForTesting();
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    // Takes the first field of page 1 whose EingabeKlasse is 4 or 5; the loop ends as soon as memo
    // is set.
    int16_t memo = 0;
    for (int16_t k = 1; k <= menue->mask().state().m_nAnzFeld && !memo; ++k)
        if (menue->mask().feld(k)->EingabeKlasse == 4 || menue->mask().feld(k)->EingabeKlasse == 5)
            if (menue->mask().feld(k)->Seite == 1)
                memo = k;
    ASSERT_GT(memo, 0);
    auto* box = qobject_cast<CtrlTextbox*>(inputOf(memo));
    ASSERT_NE(box, nullptr);
    // The edit box is there before the memo is entered, and it wraps.
    auto* edit = qobject_cast<QPlainTextEdit*>(box->innerBox());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    menue->mask().feld(memo)->SetFocus();
    ASSERT_TRUE(holdsFocus(box));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    EXPECT_EQ(box->Text(), QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(holdsFocus(box));
    // The pointer is compared, not just the presence of a box: the memo's edit box survives losing
    // the focus.
    EXPECT_EQ(box->innerBox(), edit) << "a memo keeps its edit box";

    const QStringList lines = zarp::platform::TextFile::readLines(log).value_or(QStringList());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("'HxMenue "))) << lines.first().toStdString();
    for (const char* name : {"KeyDown", "KeyUp", "Change"})
        EXPECT_TRUE(lines.contains(QStringLiteral("ExtControl_ObjectEvent: ") + QLatin1String(name))) << name;
    EXPECT_TRUE(lines.filter(QStringLiteral("HookControl")).isEmpty()) << "the mask library logs no box counts";
}

TEST_F(MaskWidgetsTest, ACharacterOfTheSameTimeIsRoutedOnlyOnTheMeasuredValueMask)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    auto* box = qobject_cast<CtrlTextbox*>(inputOf(1));
    ASSERT_TRUE(box && holdsFocus(box));
    QStringList typed;
    QObject::connect(box, &CtrlTextbox::KeyPress, box, [&typed](int16_t& c) { typed << QString(QChar(c)); });
    const auto twoAtOneTime = [] {
        for (const char* ch : {"1", "2"}) {
            // Both events carry the same key and the same time stamp and differ only in their
            // text, so the routed character has to come from the text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QString::fromLatin1(ch));
            press.setTimestamp(4711);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    };
    // The second character of the same time is given to nobody.
    twoAtOneTime();
    EXPECT_EQ(typed, QStringList{"1"});
    EXPECT_EQ(box->Text(), QStringLiteral("1"));
    // On the measured-value mask every character is routed.
    typed.clear();
    // The name takes effect on the built mask at once. The time stamp is still that of the first
    // round, so even the first character passes only because of the name; the "1" kept from before
    // plus "12" gives "112".
    menue->setMaskenName(QStringLiteral("Meßwerte"));
    twoAtOneTime();
    EXPECT_EQ(typed, (QStringList{"1", "2"}));
    EXPECT_EQ(box->Text(), QStringLiteral("112"));
}

TEST_F(MaskWidgetsTest, TheCalendarOpensWithNoTextBoxTakingItsKeys)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    const int16_t date = fieldOf("l_b_datum");
    ASSERT_GT(date, 0);
    menue->mask().feld(date)->SetFocus();
    // A key held down: the box takes the routed characters.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_1);
    // The cast crosses from the widget to its hook interface. The hook has to hold this very box
    // before the click, or finding none in the dialog would prove nothing.
    ASSERT_EQ(menueHook().HookTextbox(), dynamic_cast<zarp::foundation::HookTextBox*>(inputOf(date)));
    auto* button = qobject_cast<QAbstractButton*>(widgetOf(MaskArray::btnKalender, menue->mask().feld(date)->btnIndex));
    ASSERT_NE(button, nullptr);
    int opened = 0;
    // Set up before the click, because the dialog is modal and has to be closed from within. The
    // count shows that the check inside ran.
    zarp::testing::EachModalDialog each([&opened](QDialog& d) {
        ++opened;
        EXPECT_EQ(menueHook().HookTextbox(), nullptr);
        d.reject();
    });
    button->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MaskWidgetsTest, PageBackgroundGestures)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    int saves = 0, quits = 0;
    menue->mask().onSave = [&] { ++saves; };
    menue->mask().onQuit = [&] { ++quits; };
    QWidget* frame = view->pageFrame(1);
    // A spot near the top right corner of the frame, where no control takes the mouse.
    const QPoint empty(frame->width() - 5, 5);
    QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(saves, 1);
    QTest::mousePress(frame, Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_EQ(quits, 1);
    menue->input().fields().m_bReadOnly = true;
    QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(saves, 1);
}

TEST_F(MaskWidgetsTest, TypingAndYesNoClicksReachTheFieldValues)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    FieldInput& in = menue->input();
    // Report number: typed into the text box, taken by the field on leaving it.
    QWidget* first = inputOf(1);
    ASSERT_TRUE(holdsFocus(first));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("EB-4711"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(in.GetFeld(QStringLiteral("l_b_nr")), QStringLiteral("EB-4711"));

    // A double click on the "New part" box ticks it, a second one clears it.
    const int16_t box = fieldOf("l_grund_neuteil");
    ASSERT_GT(box, 0);
    QWidget* boxWidget = inputOf(box);
    ASSERT_NE(boxWidget, nullptr);
    auto* shown = qobject_cast<QLabel*>(boxWidget);
    ASSERT_NE(shown, nullptr);
    QTest::mouseDClick(boxWidget, Qt::LeftButton);
    // "ja" is the value of a ticked box. After the second double click just its absence is
    // checked, along with the missing tick picture.
    EXPECT_EQ(in.GetFeld(QStringLiteral("l_grund_neuteil")), QStringLiteral("ja"));
    EXPECT_FALSE(shown->pixmap().isNull());  // the tick shows
    QTest::mouseDClick(boxWidget, Qt::LeftButton);
    EXPECT_NE(in.GetFeld(QStringLiteral("l_grund_neuteil")), QStringLiteral("ja"));
    EXPECT_TRUE(shown->pixmap().isNull());
}

TEST_F(MaskWidgetsTest, DateFieldsGetTheirPointsWhileTyping)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    const int16_t date = fieldOf("l_b_datum");
    ASSERT_GT(date, 0);
    menue->mask().feld(date)->SetFocus();
    ASSERT_TRUE(holdsFocus(inputOf(date)));
    // Six digits become 24.01.26, eight characters: the points are put in on the way and need no
    // key of their own.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("240126"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(menue->input().GetFeld(QStringLiteral("l_b_datum")), QStringLiteral("24.01.26"));
}

TEST_F(MaskWidgetsTest, CtrlDragOfFieldsAndBoxesChangesNothingButADropOnThePageAreaSaves)
{
    open(bundledMask(QStringLiteral("vda25eng.msk")));
    FieldInput& in = menue->input();
    int saves = 0, quits = 0;
    menue->mask().onSave = [&] { ++saves; };
    menue->mask().onQuit = [&] { ++quits; };
    // Both returns have to be int16_t for the lambda's return type to be deduced, hence the cast
    // of 0.
    auto fieldNamed = [&](const char* sym) {
        for (int16_t k = 1; k <= menue->mask().state().m_nAnzFeld; ++k)
            if (menue->mask().feld(k)->sym == QLatin1String(sym))
                return k;
        return int16_t(0);
    };
    const int16_t box = fieldNamed("l_grund_neuteil");
    ASSERT_GT(box, 0);
    QWidget* source = inputOf(1);
    QWidget* boxWidget = inputOf(box);
    ASSERT_TRUE(source && boxWidget);
    // A drop is a release at a point seen from the pressed control, which keeps the mouse.
    auto releaseOver = [&](QWidget* pressed, QWidget* target, QPoint at) {
        // The point goes from the target's coordinates to the screen and back into those of the
        // pressed control, where it may lie far outside that control's own area.
        QTest::mouseRelease(pressed, Qt::LeftButton, Qt::ControlModifier, pressed->mapFromGlobal(target->mapToGlobal(at)));
    };
    const int tabBefore = view->tabBar()->currentIndex();
    const QString boxBefore = in.GetFeld(QStringLiteral("l_grund_neuteil"));

    // The yes/no box shows its own pointer, one picture for every box.
    EXPECT_EQ(boxWidget->cursor().shape(), Qt::BitmapCursor);
    std::set<qint64> pointerPictures;
    int boxes = 0;
    for (int16_t k = 1; k <= menue->mask().state().m_nAnzFeld; ++k)
        if (QWidget* w = inputOf(k); w && w->cursor().shape() == Qt::BitmapCursor) {
            ++boxes;
            // Copies of one picture share a cache key, so a single key in the set means one shared
            // picture. More than one box is needed for this to say anything.
            pointerPictures.insert(w->cursor().pixmap().cacheKey());
        }
    EXPECT_GT(boxes, 1);
    EXPECT_EQ(pointerPictures.size(), 1u);

    // A text field dragged onto the second tab: the position is kept, an
    // outline follows the mouse, and the drop changes nothing.
    QTest::mousePress(source, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 4));
    // The grip point is kept relative to the pressed control, in pixels as the mouse gave it. The
    // override cursor is how the test sees that a drag runs.
    EXPECT_EQ(in.state().m_nDragX, 7);
    EXPECT_EQ(in.state().m_nDragY, 4);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the drag runs";
    QTest::mouseMove(source, source->mapFromGlobal(view->tabBar()->mapToGlobal(view->tabBar()->tabRect(1).center())));
    releaseOver(source, view->tabBar(), view->tabBar()->tabRect(1).center());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the drag ended";
    EXPECT_EQ(view->tabBar()->currentIndex(), tabBefore);
    EXPECT_EQ(saves + quits, 0);

    // The yes/no box: a Ctrl press starts a drag and does not toggle it;
    // a drop on a text field leaves both alone.
    QTest::mousePress(boxWidget, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 2));
    EXPECT_EQ(in.state().m_nDragX, 3);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    releaseOver(boxWidget, source, QPoint(5, 5));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(in.GetFeld(QStringLiteral("l_grund_neuteil")), boxBefore);
    EXPECT_EQ(saves + quits, 0);

    // Esc ends a drag without a drop.
    QTest::mousePress(boxWidget, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 2));
    // The key goes to the focused widget, or to the box if none has the focus. The release that
    // follows belongs to no drag any more.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : boxWidget, Qt::Key_Escape);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(boxWidget, Qt::LeftButton);

    // The page area itself (outside its page frames) takes a drop as the
    // save gesture.
    auto dropOnBareArea = [&] {
        const QPoint bare = bareOfPageArea();
        ASSERT_GE(bare.x(), 0) << "the page area shows somewhere";
        releaseOver(source, view->pageArea(), bare);
    };
    QTest::mousePress(source, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 4));
    dropOnBareArea();
    EXPECT_EQ(saves, 1);
    // Not while the mask is read-only.
    in.fields().m_bReadOnly = true;
    QTest::mousePress(source, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 4));
    dropOnBareArea();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(quits, 0);
}

TEST_F(MaskWidgetsTest, ACtrlDragRunningWhileTheMaskIsBuiltAgainDropsNothing)
{
    const QString file = bundledMask(QStringLiteral("vda25eng.msk"));
    open(file);
    int saves = 0;
    menue->mask().onSave = [&] { ++saves; };
    QWidget* source = inputOf(1);
    ASSERT_NE(source, nullptr);
    QTest::mousePress(source, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 4));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the drag runs";

    // A report of the same type loaded meanwhile: the text box is put aside
    // and taken again by the new mask, alive all along.
    menue->ClearMask();
    feedMask(*menue, file);
    // The same widget is required, since the release below is sent to it; with another box made in
    // its place, source could point to a widget that is gone.
    ASSERT_EQ(inputOf(1), source);

    const QPoint bare = bareOfPageArea();
    ASSERT_GE(bare.x(), 0) << "the page area shows somewhere";
    // This drop would save in a drag that was not interrupted. Here the release ends the drag,
    // gives the pointer back and does nothing else.
    QTest::mouseRelease(source, Qt::LeftButton, Qt::ControlModifier, source->mapFromGlobal(view->pageArea()->mapToGlobal(bare)));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the drag ended";
}

namespace {

QString colours(const QPalette& p)
{
    QStringList c;
    for (const QPalette::ColorRole r : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button, QPalette::ButtonText})
        c << p.color(r).name();
    return c.join(u',');
}

/// What a user, the host and the next call can see of one widget of the mask.
QString shownState(const QWidget* w, const QWidget* view)
{
    QStringList s;
    // Besides geometry and state, the attributes tell a font, palette or cursor set on the widget
    // from an inherited one: two widgets may look alike and still react differently to a change of
    // their parent. The focus asked for is the view's own, so a window that is not active can be
    // compared too.
    s << QString::fromLatin1(w->metaObject()->className()) << QString::number(w->x()) << QString::number(w->y())
      << QString::number(w->width()) << QString::number(w->height()) << QString::number(w->isVisibleTo(view))
      << QString::number(w->isEnabled()) << QString::number(w->isHidden()) << w->font().toString()
      << QString::number(w->testAttribute(Qt::WA_SetFont)) << QString::number(w->testAttribute(Qt::WA_SetPalette)) << colours(w->palette())
      << QString::number(w->focusPolicy()) << QString::number(w->testAttribute(Qt::WA_SetCursor)) << QString::number(w->cursor().shape())
      << w->toolTip() << QString::number(w->layoutDirection()) << QString::number(w == view->focusWidget());
    if (const auto* l = qobject_cast<const QLabel*>(w))
        s << l->text() << QString::number(l->pixmap().isNull()) << QString::number(l->alignment());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        s << b->text() << QString::number(b->isDown());
    // Cursor position and undo state count as well, since what the next key does depends on them.
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        s << e->text() << QString::number(e->isReadOnly()) << QString::number(e->echoMode()) << QString::number(e->cursorPosition())
          << QString::number(e->isUndoAvailable()) << QString::number(e->maxLength());
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        s << e->toPlainText() << QString::number(e->isReadOnly()) << QString::number(e->document()->isUndoAvailable())
          << QString::number(e->lineWrapMode()) << QString::number(e->textCursor().position());
    if (auto* box = qobject_cast<CtrlTextbox*>(const_cast<QWidget*>(w)))
        s << box->Text() << QString::number(box->MaxLength()) << QString::number(box->Locked()) << box->PasswordChar()
          << QString::number(box->MultiLine()) << QString::number(box->hasInnerBox()) << QString::number(box->WordWrap())
          << QString::number(box->Bold()) << QString::number(box->BackColor()) << QString::number(box->ForeColor())
          << QString::number(box->SelStart()) << QString::number(box->SelLength()) << box->ToolTipText()
          << QString::number(box->MousePointer()) << QString::number(box->TextAlign()) << QString::number(box->ScrollBars())
          << QString::number(box->Appearance()) << QString::number(box->BorderStyle()) << QString::number(box->scale().ScaleMode())
          << QString::number(box->scale().ScaleWidth()) << QString::number(box->scale().ScaleHeight()) << box->tag().value_or(QString());
    if (const auto* t = qobject_cast<const QTabBar*>(w)) {
        s << QString::number(t->currentIndex());
        for (int i = 0; i < t->count(); ++i)
            s << t->tabText(i);
    }
    // A hidden bar is left out: its old value and range show to nobody and may differ.
    if (const auto* b = qobject_cast<const QScrollBar*>(w); b && b->isVisibleTo(view))
        s << QString::number(b->value()) << QString::number(b->maximum());
    return s.join(u'|');
}

/// A mask control on screen over a mask file, as the report host builds it.
struct ShownMask {
    explicit ShownMask(const QString& file) : file(file)
    {
        // The steps and the window size are those of open() in the fixture, but two of these can
        // stand side by side.
        menue.input().fields().m_sBerichtstyp = QFileInfo(file).baseName();
        view.resize(1100, 760);
        view.show();
        activate();
        menue.UserControl_GotFocus();
        feedMask(menue, file);
    }
    void activate()
    {
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    /// The mask cleared and built again, as a report of the same type loaded again does.
    void buildAgain()
    {
        // Control and view stay alive, so the second feed can take over the widgets of the first.
        menue.ClearMask();
        feedMask(menue, file);
    }
    /// The first memo field of page 1 (0 for none).
    int16_t firstMemo()
    {
        // A yes-no box fails the cast, and so does a field whose widget is not made yet, so both
        // are passed over.
        for (int16_t k = 1; k <= menue.mask().state().m_nAnzFeld; ++k)
            if (auto* box = qobject_cast<CtrlTextbox*>(static_cast<WidgetControl*>(menue.mask().feld(k)->InpObj())->existingWidget());
                box && box->MultiLine() && menue.mask().feld(k)->Seite == 1)
                return k;
        return 0;
    }
    /// Every control by array and element with its widget's state, every
    /// other widget of the mask, the fields' values and the page shown.
    QStringList state()
    {
        // Boxes let go of when their field lost the focus go with the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList out;
        std::set<const QWidget*> ofControls;
        // Goes through the arrays up to btnComm and the numbers 0 to 400, skipping those without a
        // control. A control without a widget is listed as "not made", so the lists also differ
        // when only one of two masks has made it.
        for (int a = 0; a <= int(MaskArray::btnComm); ++a)
            for (int16_t i = 0; i <= 400; ++i)
                if (WidgetControl* c = view.at(MaskArray(a), i)) {
                    const QWidget* w = c->existingWidget();
                    out << QStringLiteral("%1/%2: ").arg(a).arg(i) + (w ? shownState(w, &view) : QStringLiteral("not made"));
                    if (w) {
                        ofControls.insert(w);
                        // Children are listed under their control and remembered, so that they do
                        // not turn up again among the other widgets.
                        for (const QWidget* inner : w->findChildren<QWidget*>())
                            ofControls.insert(inner), out << QStringLiteral("  in: ") + shownState(inner, &view);
                    }
                }
        QStringList rest;
        for (const QWidget* w : view.findChildren<QWidget*>())
            if (!ofControls.contains(w) && w->isVisibleTo(&view))
                rest << shownState(w, &view);
        // Sorted by text, because the order of children follows their creation and may differ
        // between a rebuilt mask and a new one.
        rest.sort();
        out << rest;
        out << menue.input().MakeSymString() << QString::number(menue.mask().state().m_nAktSeite);
        for (int16_t k = 1; k <= menue.mask().state().m_nAnzFeld; ++k)
            out << menue.input().GetFeld(menue.mask().feld(k)->sym);
        return out;
    }

    QString file;
    // Stands before view, which is constructed from it and destroyed before it.
    Menue menue;
    MaskWidget view{menue};
};

/// Line by line, so that a difference names its control.
void expectSame(const QStringList& got, const QStringList& expected)
{
    // Ends the function on unequal lengths, so the loop cannot read past the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]);
}

}  // namespace

// A mask built again over the tabs of the mask before shows the tab bar a
// new mask control shows, whatever tabs the one before had.
TEST_F(MaskWidgetsTest, TheTabBarOfAMaskBuiltAgainIsTheTabBarOfANewOne)
{
    // A null page list leaves the SEITEN line out, which gives a mask without tabs although its
    // second field lies on page 2.
    const auto maskWith = [](const char* pages) {
        QStringList lines{QStringLiteral("<KOPF>"), QStringLiteral("POSI=Nr.,l_b_nr,-1,0,2000,285,20,73,1"),
                          QStringLiteral("POSI=Name,l_name,-1,0,2000,285,20,73,2")};
        if (pages)
            lines << QStringLiteral("SEITEN=") + QString::fromUtf8(pages);
        return lines;
    };
    // currentBefore is the tab index chosen before the rebuild. In the second case index 2 of
    // three tabs does not even exist in the new list of two.
    const struct {
        const char* name;
        const char* before;
        int currentBefore;
        const char* after;
    } cases[] = {
        {"the same tabs", "&Eins^&Zwei^&Drei", 2, "&Eins^&Zwei^&Drei"},
        {"fewer other tabs", "&Eins^&Zwei^&Drei", 2, "&Vier^&Fünf"},
        {"more tabs", "&Eins", 0, "&Eins^&Zwei^&Drei"},
        {"no tabs any more", "&Eins^&Zwei", 1, nullptr},
        {"tabs after none", nullptr, 0, "&Eins^&Zwei"},
    };
    const auto shown = [](Menue& m, MaskWidget& v) {
        // Found as any code walking the widgets finds it.
        const QTabBar* t = v.findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        QStringList s{QString::number(t->isVisibleTo(&v)), QString::number(t->currentIndex()), QString::number(t->count()),
                      QString::number(m.mask().state().m_nAktSeite)};
        for (int i = 0; i < t->count(); ++i)
            s << t->tabText(i) << t->tabToolTip(i);
        return s;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menue again;
        MaskWidget againView{again};
        againView.resize(900, 600);
        againView.show();
        feedMaskLines(again, maskWith(c.before), QStringLiteral("probe"));
        if (c.currentBefore > 0)
            againView.tabBar()->setCurrentIndex(c.currentBefore);
        again.ClearMask();
        feedMaskLines(again, maskWith(c.after), QStringLiteral("probe"));

        Menue fresh;
        MaskWidget freshView{fresh};
        freshView.resize(900, 600);
        freshView.show();
        // The reference gets only the second definition, under the same name and in a window of
        // the same size.
        feedMaskLines(fresh, maskWith(c.after), QStringLiteral("probe"));
        EXPECT_EQ(shown(again, againView), shown(fresh, freshView));
    }
}

TEST_F(MaskWidgetsTest, AMaskBuiltAgainFromItsDefinitionShowsAndActsAsANewOne)
{
    const QString file = bundledMask(QStringLiteral("vda25eng.msk"));
    ShownMask again(file);
    FieldInput& in = again.menue.input();
    // Kept to prove later that the rebuild took the existing widgets; otherwise two sets of new
    // widgets would be compared.
    const QWidget* firstLabel = again.view.at(MaskArray::lblLabel, 1)->existingWidget();
    // Two rounds, so the second rebuild starts from a mask that was itself rebuilt. The second
    // round also types while the mask is locked.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Values, a lock, a typed text, a ticked box, another page and the
        // focus in one of its fields, as a report loaded and edited leaves them.
        in.AddData(QStringLiteral("EB-1^Gehäuse^^ja^"), std::nullopt);
        const int16_t memo = again.firstMemo();
        ASSERT_GT(memo, 0);
        static_cast<WidgetControl*>(again.menue.mask().feld(memo)->InpObj())->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zeile 1"));
        in.setGesperrt(round == 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
        if (QWidget* box = static_cast<WidgetControl*>(again.menue.mask().feld(4)->InpObj())->existingWidget())
            QTest::mouseDClick(box, Qt::LeftButton);
        // Leaves page 2 shown, which the rebuild has to undo, as a new mask starts on page 1.
        again.view.tabBar()->setCurrentIndex(1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z"));
        // The lock is taken off before the rebuild, as the new mask it is compared with was never
        // locked.
        in.setGesperrt(false);
        again.buildAgain();
    }
    // The switch took the widgets it had.
    ASSERT_EQ(again.view.at(MaskArray::lblLabel, 1)->existingWidget(), firstLabel);

    ShownMask fresh(file);
    expectSame(again.state(), fresh.state());

    // The same keys and clicks do the same in both.
    for (ShownMask* m : {&again, &fresh}) {
        // Keys go to the focused widget of the active window, so each mask is made active before
        // its turn.
        m->activate();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB-7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Teil"));
        m->view.tabBar()->setCurrentIndex(2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    expectSame(again.state(), fresh.state());
    // Equal lists would also come from keys that reached neither mask; this value shows that they
    // arrived.
    EXPECT_EQ(again.menue.input().GetFeld(QStringLiteral("l_b_nr")), QStringLiteral("AB-7"));
}
