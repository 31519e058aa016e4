// Header keys typed into real text boxes (offscreen): the boxes' events go
// to field input as the mask wires them.
#include "InputTestFixture.h"

#include "maskctl/mask/CtrlTextbox.h"
#include "maskctl/mask/dialogs/FakeMaskDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QVBoxLayout>

using namespace zarp;
using namespace zarp::mask;
using namespace zarp::mask::testing;

namespace {

/// The fake mask with a real text box per header field.
class BoxSurface : public FakeMaskSurface {
public:
    std::vector<CtrlTextbox*> boxes;  // field k at k - 1
    CtrlTextbox* box(int16_t k) const { return k >= 1 && size_t(k) <= boxes.size() ? boxes[size_t(k - 1)] : nullptr; }
    void focusField(int16_t k) override
    {
        FakeMaskSurface::focusField(k);
        // As a field gives its box the focus: a box that has it keeps its
        // inner box, caret and selection.
        if (CtrlTextbox* b = box(k))
            b->SetFocus_1();
    }
    std::optional<int> caret(int16_t k) const override
    {
        const CtrlTextbox* b = box(k);
        return b ? std::optional<int>(b->SelStart()) : std::nullopt;
    }
    void insertAtCaret(int16_t k, const QString& s) override
    {
        if (CtrlTextbox* b = box(k))
            b->setSelText(s);
    }
};

class HeaderKeysWidgetTest : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        control->input().setSurface(&boxes);
    }
    void TearDown() override
    {
        control->input().setSurface(nullptr);
        window.reset();
        InputFixture::TearDown();
    }
    /// Makes the boxes for the fields defined so far and wires their events.
    void showBoxes()
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        for (int16_t k = 1; k <= boxes.fieldCount(); ++k) {
            auto* b = new CtrlTextbox(window.get());
            b->setObjectName(boxes.field(k)->sym);
            b->setMinimumSize(200, 24);
            layout->addWidget(b);
            boxes.boxes.push_back(b);
            boxes.field(k)->setInpObj(b);
            QObject::connect(b, &CtrlTextbox::KeyDown, b, [this, k](int16_t& code, int16_t& shift) { input().EingabeKeyDown(k, code, shift); });
            QObject::connect(b, &CtrlTextbox::KeyPress, b, [this, k](int16_t& key) { input().EingabeKeyFilter(k, key); });
            QObject::connect(b, &CtrlTextbox::Change, b, [this, k] { input().EingabeChange(k); });
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void defineBox(const char* sym, int16_t kind, int16_t page = 1)
    {
        EinPosi p;
        p.sym = QString::fromLatin1(sym);
        p.HxMode = kind;
        p.Anz = 20;
        p.Seite = page;
        boxes.addDefinition(p);
    }
    /// Focuses box k and types text into it.
    void type(int16_t k, const QString& text)
    {
        CtrlTextbox* b = boxes.box(k);
        b->setFocus();
        QApplication::processEvents();
        for (QChar c : text) {
            // Key events with their text, so that letters beyond ASCII type too.
            const int code = c.unicode() < 128 ? QKeySequence(QString(c)).isEmpty() ? 0 : QKeySequence(QString(c))[0].key() : 0;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        }
        QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    BoxSurface boxes;
    std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(HeaderKeysWidgetTest, DatePointsNumericCommaAndUpperCase)
{
    defineBox("datum", HxModes::Datum);
    defineBox("menge", HxModes::Numerisch);
    defineBox("gross", HxModes::Text);
    boxes.field(3)->Gross = true;
    showBoxes();

    type(1, QStringLiteral("24"));
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("24."));
    type(1, QStringLiteral("0512"));
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("24.05.12"));
    EXPECT_EQ(boxes.field(1)->inhalt(), QStringLiteral("24.05.12"));
    // Backspace over the point removes it for good.
    key(Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("24"));
    type(1, QStringLiteral("x"));
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("24"));

    type(2, QStringLiteral("1,5a^"));
    EXPECT_EQ(boxes.box(2)->Text(), QStringLiteral("1.5"));
    type(3, QStringLiteral("abc\u00e4"));
    EXPECT_EQ(boxes.box(3)->Text(), QStringLiteral("ABC\u00c4"));
}

TEST_F(HeaderKeysWidgetTest, ADateTypedWithItsPointsGetsEachPointOnce)
{
    defineBox("datum", HxModes::Datum);
    showBoxes();
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"15.12.26", "15.12.26"},  // as the date message asks for it
        {"151226", "15.12.26"},    // the points put in by the field
        {"15-12-26", "15.12.26"},  // "-" is a point
        {"15..12", "15.12."},
        {"1.12.26", "1.12.26"},    // typed as typed; the check on leaving judges it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // F3 empties the field.
        boxes.box(1)->setFocus();
        QApplication::processEvents();
        key(Qt::Key_F3);
        ASSERT_EQ(boxes.box(1)->Text(), QString());
        type(1, QString::fromLatin1(c.typed));
        EXPECT_EQ(boxes.box(1)->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(boxes.field(1)->inhalt(), QString::fromLatin1(c.shown));
    }
}

TEST_F(HeaderKeysWidgetTest, FunctionKeysInTheBoxes)
{
    defineBox("text", HxModes::Text);
    defineBox("datum", HxModes::Datum);
    showBoxes();
    FakeMaskDialogs dialogs;
    input().setDialogs(&dialogs);

    type(1, QStringLiteral("Muster"));
    key(Qt::Key_F3);
    EXPECT_EQ(boxes.box(1)->Text(), QString());
    key(Qt::Key_F2);
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("Muster"));

    dialogs.sonderzeichenAnswers.push_back({false, QStringLiteral("Muster \u2300 5")});
    key(Qt::Key_F8);
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("Muster \u2300 5"));
    ASSERT_EQ(dialogs.sonderzeichenSeen.size(), 1u);
    EXPECT_EQ(dialogs.sonderzeichenSeen[0].text, QStringLiteral("Muster"));

    boxes.box(2)->setFocus();
    QApplication::processEvents();
    key(Qt::Key_F7);
    EXPECT_EQ(boxes.box(2)->Text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yy")));
}

TEST_F(HeaderKeysWidgetTest, CopyAndPasteReachTheBoxAfterTheFocusComesBack)
{
    defineBox("text", HxModes::Text);
    showBoxes();
    type(1, QStringLiteral("Bore"));
    key(Qt::Key_Home, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Bore"));
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes.box(1)->Text(), QStringLiteral("BoreBore"));
    EXPECT_EQ(boxes.field(1)->inhalt(), QStringLiteral("BoreBore"));
}

TEST_F(HeaderKeysWidgetTest, TabAndPageDownAcrossPagesIntoTheGrid)
{
    defineBox("a", HxModes::Text, 1);
    defineBox("b", HxModes::Text, 1);
    defineBox("c", HxModes::Text, 2);
    EinPosi grid;
    grid.HxMode = HxModes::Grid;
    grid.Seite = 2;
    boxes.addDefinition(grid);
    showBoxes();

    boxes.box(1)->setFocus();
    QApplication::processEvents();
    key(Qt::Key_Tab);
    EXPECT_TRUE(boxes.box(2)->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == boxes.box(2));
    // Tab in the last field of page 1: page 2 and its first field.
    boxes.log.clear();
    key(Qt::Key_Tab);
    EXPECT_EQ(boxes.page, 2);
    EXPECT_TRUE(boxes.log.contains(QStringLiteral("selectNextPage")));
    EXPECT_TRUE(boxes.box(3)->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == boxes.box(3));
    // Tab in the field before the grid: the grid's cell (1, 1).
    boxes.log.clear();
    key(Qt::Key_Tab);
    EXPECT_TRUE(boxes.log.contains(QStringLiteral("cellFocus 1 1 1"))) << boxes.log.join(u';').toStdString();
    // PageDown in the last field: the next page; PageUp in field 1: the previous one.
    boxes.box(3)->setFocus();
    QApplication::processEvents();
    boxes.log.clear();
    key(Qt::Key_PageDown);
    EXPECT_TRUE(boxes.log.contains(QStringLiteral("selectNextPage")));
    boxes.box(1)->setFocus();
    QApplication::processEvents();
    boxes.log.clear();
    key(Qt::Key_PageUp);
    EXPECT_TRUE(boxes.log.contains(QStringLiteral("selectPrevPage")));
}
