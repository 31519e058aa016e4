#include "host/tests/DeskTestEnv.h"

#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/PseudoTerminal.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/EvaluationButton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::vb::Variant;

/// The desktop window with the German sample opened and shown, active, as a
/// user sees it; keys and clicks go to its widgets.
class MaskEditingTest : public DeskWindowTest {
protected:
    void openShown(MainWindow& w)
    {
        DeskWindowTest::openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
        w.resize(1200, 900);
        QApplication::processEvents();
    }
    /// The dimensions page's grid, shown through its tab as a user opens it.
    static QTableView* dimensionsGrid(MainWindow& w)
    {
        QTabBar* tabs = maskTabs(w);
        if (!tabs)
            return nullptr;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        return shownGrid(w);
    }
    static QTabBar* maskTabs(MainWindow& w)
    {
        for (QTabBar* t : w.reportContainer()->findChildren<QTabBar*>())
            if (t->objectName() != u"TabGraf" && t->isVisibleTo(&w))
                return t;
        return nullptr;
    }
    static QTableView* shownGrid(MainWindow& w)
    {
        for (QTableView* v : w.reportContainer()->findChildren<QTableView*>())
            if (QLatin1String(v->metaObject()->className()) == QLatin1String("zarp::mask::MaskGridView") && v->isVisibleTo(&w))
                return v;
        return nullptr;
    }
    /// Marks the open report invalid through the cover's yes/no box beside
    /// the caption `invalid` and prints it to a PDF; the PDF's path, empty
    /// when a step failed.
    QString markedInvalidAndPrinted(MainWindow& w, QTabBar* tabs, const QString& invalid)
    {
        zarp::testing::TestPrompter prompter;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        // The yes/no box (a framed picture box taking the focus) stands
        // beside its caption.
        QWidget* caption = nullptr;
        for (QLabel* l : w.reportContainer()->findChildren<QLabel*>())
            if (l->isVisibleTo(&w) && l->text().remove(u'&') == invalid)
                caption = l;
        if (!caption) {
            ADD_FAILURE() << "no caption " << invalid.toStdString();
            return {};
        }
        QWidget* box = nullptr;
        int nearest = 1 << 30;
        for (QLabel* sibling : caption->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (sibling->frameShape() != QFrame::Box || sibling->focusPolicy() != Qt::StrongFocus || !sibling->isVisibleTo(&w) ||
                std::abs(sibling->geometry().center().y() - caption->geometry().center().y()) > caption->height())
                continue;
            const int distance = std::abs(sibling->geometry().center().x() - caption->geometry().center().x());
            if (distance < nearest) {
                nearest = distance;
                box = sibling;
            }
        }
        if (!box) {
            ADD_FAILURE() << "no yes/no box beside " << invalid.toStdString();
            return {};
        }
        QTest::mouseDClick(box, Qt::LeftButton, {}, box->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(w.reportControl()->invoke(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QStringLiteral("ungueltig"))}).toString(),
                  QStringLiteral("ja"));
        const QString pdf = path(QStringLiteral("report.pdf"));
        QFile::remove(pdf);
        w.reportControl()->invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        if (w.reportControl()->invoke(u"CreatePDFFile", MemberKind::Method, {Variant(pdf)}).toInteger() != -1) {
            ADD_FAILURE() << "no PDF";
            return {};
        }
        return pdf;
    }
    /// The words of a PDF's first page.
    static QStringList firstPageWords(const QString& pdf)
    {
        QStringList words;
        if (pdf.isEmpty())
            return words;
        const auto pages = zarp::pdf::testtools::wordsByPage(pdf);
        if (!pages.empty())
            for (const auto& word : pages.front())
                words << word.text;
        return words;
    }
    static QString describe(QWidget* f)
    {
        if (!f)
            return QStringLiteral("<none>");
        QString s = QString::fromLatin1(f->metaObject()->className()) + u' ' + f->objectName();
        for (QWidget* p = f->parentWidget(); p; p = p->parentWidget())
            s += QStringLiteral(" < ") + QString::fromLatin1(p->metaObject()->className()) + u' ' + p->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(f))
            s += QStringLiteral(" text=") + e->text() + QStringLiteral(" sel=") + e->selectedText();
        return s;
    }
};

TEST_F(MaskEditingTest, ATabOfAPartReportLeavesTheFocusInTheMaskWhereAStrayKeyChangesNothing)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);
    auto* enclosures = w.findChild<QLineEdit*>(QStringLiteral("txtAnlagen"));
    ASSERT_NE(enclosures, nullptr);
    const QString count = enclosures->text();
    // Tabs 2 to 4 are the part reports, each a page with only its grid: no
    // field takes the focus, and the mask control keeps it.
    for (const int tab : {2, 3, 4, 2}) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QApplication::processEvents();
        QTableView* grid = shownGrid(w);
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->hasFocus());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_STREQ(focus->metaObject()->className(), "zarp::mask::MaskWidget") << describe(focus).toStdString();
    }
    // A digit typed now lands nowhere: not in the count, not in the grid.
    QTableView* grid = shownGrid(w);
    const auto cells = [grid] {
        QStringList all;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                all << grid->model()->index(r, c).data().toString();
        return all;
    };
    const QStringList before = cells();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    QApplication::processEvents();
    EXPECT_EQ(enclosures->text(), count);
    EXPECT_EQ(cells(), before);
}

TEST_F(MaskEditingTest, TheFormViewsCloseButtonHandsTheFocusToAFieldOfTheMasksPage)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    auto* close = w.reportContainer()->findChild<QToolButton*>(QStringLiteral("btnClose"));
    ASSERT_TRUE(close && close->isVisible());
    auto* enclosures = w.findChild<QLineEdit*>(QStringLiteral("txtAnlagen"));
    ASSERT_NE(enclosures, nullptr);
    enclosures->setFocus();
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::processEvents();
    // The mask control got the focus: its first field of the page shown
    // takes it, not the control's own surface.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const QWidget* box = focus;
    while (box && QLatin1String(box->metaObject()->className()) != QLatin1String("zarp::mask::CtrlTextbox"))
        box = box->parentWidget();
    EXPECT_NE(box, nullptr) << describe(focus).toStdString();
    EXPECT_TRUE(box && box->isVisible());
}

namespace {

/// Clicks cell (row, column) of the view's model as a user does.
void clickCell(QTableView* grid, int row, int column)
{
    const QModelIndex idx = grid->model()->index(row, column);
    grid->scrollTo(idx);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    QApplication::processEvents();
}

/// Types text as a user does: each key goes to the widget that has the focus then.
void typeText(const QString& text)
{
    for (const QChar ch : text) {
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QApplication::processEvents();
    }
}

QString shownCell(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

}  // namespace

TEST_F(MaskEditingTest, TypingAfterAMoveOutOfTheCellEditorLandsInTheCellItShows)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    // View columns of the dimensions grid: 2 kind of dimension, 3 kind of
    // characteristic; view row r is characteristic r + 1.
    const int kDimension = 2, kCharacteristic = 3;
    ASSERT_EQ(grid->model()->headerData(kDimension, Qt::Horizontal).toString(), QStringLiteral("Maßart"));
    ASSERT_EQ(grid->model()->headerData(kCharacteristic, Qt::Horizontal).toString(), QStringLiteral("Merkmalsart"));
    const struct {
        const char* name;
        int row, from, to;
        std::function<void(QWidget* editor)> move;
    } cases[] = {
        {"Tab", 11, kDimension, kCharacteristic, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"Shift+Tab", 12, kCharacteristic, kDimension, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Right arrow", 13, kDimension, kCharacteristic, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Right); }},
        {"click", 14, kCharacteristic, kDimension, [&](QWidget*) { clickCell(grid, 14, kDimension); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickCell(grid, c.row, c.from);
        typeText(QStringLiteral("m"));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor->parentWidget() == grid) << describe(editor).toStdString();
        typeText(QStringLiteral("m"));
        c.move(editor);
        QApplication::processEvents();
        typeText(QStringLiteral("Thread"));
        // Leaving the cell: a click on another one.
        clickCell(grid, c.row, 4);
        EXPECT_EQ(shownCell(grid, c.row, c.from), QStringLiteral("mm"));
        EXPECT_EQ(shownCell(grid, c.row, c.to), QStringLiteral("Thread"));
    }
}

namespace {

/// A paint device that keeps the texts drawn on it with their positions
/// (device coordinates), so a test reads what a user would read.
class TextRecorder : public QPaintDevice {
public:
    struct Item {
        QPointF at;
        QString text;
    };
    explicit TextRecorder(QSize size) : m_engine(this), m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<Item>& items() const { return m_items; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override { m_owner->m_items.push_back({m_transform.map(p), item.text()}); }
        Type type() const override { return User; }

    private:
        TextRecorder* m_owner;
        QTransform m_transform;
    };
    mutable Engine m_engine;
    QSize m_size;
    std::vector<Item> m_items;
};

}  // namespace

TEST_F(MaskEditingTest, GridCellsShowTheirTextFromTheStartOnOneLine)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    QWidget* cells = grid->viewport();
    TextRecorder drawn(cells->size());
    cells->render(&drawn);
    // Every shown cell with a text is drawn as one line that begins as its
    // text does: whole, or cut short with an ellipsis at its end.
    int checked = 0;
    const QAbstractItemModel* m = grid->model();
    // Down to the last row in sight, or to the last row when all fit.
    const int lastRow = grid->rowAt(cells->height() - 1) >= 0 ? grid->rowAt(cells->height() - 1) : m->rowCount() - 1;
    for (int r = grid->rowAt(0); r >= 0 && r <= lastRow; ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString text = m->index(r, c).data().toString();
            const QRect rect = grid->visualRect(m->index(r, c));
            if (text.isEmpty() || grid->isColumnHidden(c) || !cells->rect().contains(rect))
                continue;
            // A sign drawn in a fallback font is a run of its own on the
            // same line: the runs of one line make the line's text.
            std::vector<TextRecorder::Item> runs;
            for (const auto& item : drawn.items())
                if (rect.contains(item.at.toPoint()))
                    runs.push_back(item);
            std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
            QStringList inCell;
            for (const auto& run : runs) {
                if (!inCell.isEmpty() && qAbs(run.at.y() - runs.front().at.y()) < 0.5)
                    inCell.last() += run.text;
                else
                    inCell << run.text;
            }
            SCOPED_TRACE((QStringLiteral("row %1 column %2: ").arg(r).arg(c) + text).toStdString());
            ASSERT_EQ(inCell.size(), 1) << inCell.join(u'|').toStdString();
            const QString shown = inCell.front();
            ++checked;
            if (shown == text)
                continue;
            // Cut short: as much of the text as the cell holds, so one more
            // character would not fit beside the ellipsis.
            const QString kept = shown.chopped(1);
            ASSERT_TRUE(shown.endsWith(QChar(0x2026)) && text.startsWith(kept)) << shown.toStdString();
            const QFontMetrics metrics(m->index(r, c).data(Qt::FontRole).value<QFont>().family().isEmpty() ? grid->font()
                                                                                                       : m->index(r, c).data(Qt::FontRole).value<QFont>());
            EXPECT_GT(metrics.horizontalAdvance(text.left(kept.size() + 1) + QChar(0x2026)), rect.width() - 10) << shown.toStdString();
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(MaskEditingTest, TheEnclosureCountTakesDigitsOnly)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    const QString file = w.fileName();
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtAnlagen"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->text(), QStringLiteral("2"));
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"abc", "2"},       // typed over the selected count: refused, the count stays
        {"a1b2c", "12"},
        {"-3", "3"},
        {"40000", "4000"},  // the fifth digit would pass the largest count
        {"7", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        typeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        w.mnuFileSave_Click();
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = saved.readAll().split('\n');
        EXPECT_TRUE(lines.contains("ANL=" + QByteArray(c.shown) + '\r')) << lines.value(4).toStdString();
    }
}

TEST_F(MaskEditingTest, AltWithAMenuLetterOpensTheMenuAndOtherLettersTheMaskTab)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);
    w.reportControl()->invoke(u"SetFeldFocus", MemberKind::Method, {Variant(QStringLiteral("l_benennung"))});
    QApplication::processEvents();
    QWidget* field = QApplication::focusWidget();
    ASSERT_TRUE(field && w.reportContainer()->isAncestorOf(field));
    const auto benennung = [&] {
        return w.reportControl()->invoke(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QStringLiteral("l_benennung"))}).toString();
    };
    const QString before = benennung();
    // Every menu of the desktop opens with its letter, whatever tab has the same one.
    int menus = 0;
    for (QAction* menu : w.menuBar()->actions()) {
        if (!menu->menu() || !menu->isVisible())
            continue;
        SCOPED_TRACE(menu->text().toStdString());
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        ASSERT_FALSE(key.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key[0].key()), Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), menu->menu());
        EXPECT_EQ(tabs->currentIndex(), 0) << "the mask stays on its first page";
        // The next key goes to the open menu, not into the field.
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget(), Qt::Key_Escape);
        if (QApplication::activePopupWidget())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        ++menus;
    }
    EXPECT_GE(menus, 3);
    EXPECT_EQ(benennung(), before);
    // A tab letter that no menu claims still selects the tab ("&Werkstoff").
    const QKeySequence werkstoff = QKeySequence::mnemonic(tabs->tabText(4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(werkstoff[0].key()), Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MaskEditingTest, CtrlZIsNoUndoAndCtrlAIsNoSelectAllInADesktopField)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    w.reportControl()->invoke(u"SetFeldFocus", MemberKind::Method, {Variant(QStringLiteral("l_benennung"))});
    QApplication::processEvents();
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    const QString before = box->text();
    box->end(false);
    typeText(QStringLiteral("X"));
    ASSERT_EQ(box->text(), before + u'X');
    // Ctrl+Z runs no command and is dropped: the box does not undo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), before + u'X');
    QTest::keyClick(box, Qt::Key_Backspace);
    ASSERT_EQ(box->text(), before);
    // Ctrl+A is the lock shortcut, not the box's select-all; the sample's
    // user may not lock, so the text stays as it was and open to typing.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->selectedText(), QString());
    EXPECT_EQ(box->text(), before);
    box->end(false);
    typeText(QStringLiteral("Y"));
    EXPECT_EQ(box->text(), before + u'Y');
}

TEST_F(MaskEditingTest, TheSampleTypesTextAndFormatButtonsAreReachable)
{
    MainWindow w;
    DeskWindowTest::openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("report.bfr")));
    w.resize(1400, 900);
    QApplication::processEvents();
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);

    // The text entry and the print format (the sample's line is marked as
    // measured; a token pressed in the dialog joins that marking); the
    // verdict pick list and the invalid stamp follow below.
    const struct {
        int page;  ///< 2 dimensions, 3 functions
        const char* caption;
        const char* dialog;
        QString answer;
        QString cell;
    } cases[] = {
        {3, "Ergebnis Lieferant", "zarp::dialogs::ExtraCharInputDialog", QStringLiteral("passed \u00b1"), QStringLiteral("passed \u00b1")},
        {2, "Format", "zarp::dialogs::FormatDialog", QStringLiteral("cmk"), QStringLiteral("#var #cmk")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.caption);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(k.page).center());
        QTableView* grid = shownGrid(w);
        ASSERT_NE(grid, nullptr);
        const int col = zarp::control::testenv::gridColumn(grid, QString::fromUtf8(k.caption));
        ASSERT_GE(col, 0);
        const QString shown = zarp::control::testenv::answerEvaluationButton(grid, col, k.answer);
        EXPECT_EQ(shown, QString::fromLatin1(k.dialog));
        EXPECT_EQ(grid->model()->index(0, col).data().toString(), k.cell);
    }
}

TEST_F(MaskEditingTest, AGermanReportGetsTheWordsOfTheCurrentLanguageAndItsOwnStillCount)
{
    // The program runs in English: the words written into a German report
    // and printed on it are English, while the German words it holds are
    // still read as the verdicts they are.
    MainWindow w;
    openShown(w);
    QTabBar* tabs = maskTabs(w);
    ASSERT_NE(tabs, nullptr);
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int verdict = zarp::control::testenv::gridColumn(grid, QStringLiteral("Bewertung"));
    const int actuals = zarp::control::testenv::gridColumn(grid, QStringLiteral("Istwerte Lieferant"));
    ASSERT_GE(verdict, 0);
    ASSERT_GE(actuals, 0);
    // The verdict pick list offers the current language's words and writes
    // the one chosen.
    for (const auto& [answer, word] : {std::pair{QStringLiteral("1"), QStringLiteral("rej.")}, std::pair{QStringLiteral("0"), QStringLiteral("appr.")}}) {
        // The cell's button shows when the cell is clicked into from
        // another one.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
        EXPECT_EQ(zarp::control::testenv::answerEvaluationButton(grid, verdict, answer), QStringLiteral("zarp::dialogs::KatalogDialog"));
        EXPECT_EQ(grid->model()->index(0, verdict).data().toString(), word);
    }
    // Line 4 (bearing seat 62 +0.030/0) holds "i.O.": a value the host
    // writes out of tolerance fails it in its own spelling.
    ASSERT_EQ(grid->model()->index(3, verdict).data().toString(), QStringLiteral("i.O."));
    w.reportControl()->invoke(u"SetScrollCell", MemberKind::Method,
                              {Variant(int16_t(2)), Variant(int16_t(4)), Variant(int16_t(actuals + 1)), Variant(QStringLiteral("62.011;62.035"))});
    QApplication::processEvents();
    ASSERT_EQ(grid->model()->index(3, actuals).data().toString(), QStringLiteral("62.011;62.035"));
    EXPECT_EQ(grid->model()->index(3, verdict).data().toString(), QStringLiteral("n.i.O."));
    // The German mask's invalid box prints the current language's stamp.
    const QStringList printed = firstPageWords(markedInvalidAndPrinted(w, tabs, QStringLiteral("Ung\u00fcltig")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Invalid"))) << printed.join(u' ').toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Ung\u00fcltig"))) << printed.join(u' ').toStdString();
}

namespace {

/// The mask's toolbar button of the given key position (1-based, as the
/// mask numbers its buttons).
QAction* maskButton(MainWindow& w, int position)
{
    auto* bar = w.reportContainer()->findChild<QToolBar*>(QStringLiteral("Toolbar2"));
    return bar && position <= bar->actions().size() ? bar->actions()[position - 1] : nullptr;
}

constexpr int kMuxButton = 18;

/// Runs the event loop until done() holds or two seconds passed; done()'s
/// last answer, so that a gauge line that never arrives fails the test.
bool eventually(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST_F(MaskEditingTest, ValuesSentByAGaugeOnASerialPortLandInTheCurrentCellRowByRow)
{
    zarp::testing::PseudoTerminal gauge;
    ASSERT_TRUE(gauge.ok());
    zarp::platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Port"), gauge.devicePath());
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int kRemark = grid->model()->columnCount() - 1;
    // The cell editor open on row 3's remark, as after a click and a key.
    clickCell(grid, 3, kRemark);
    typeText(QStringLiteral("0"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor->parentWidget() == grid) << describe(editor).toStdString();
    QAction* mux = maskButton(w, kMuxButton);
    ASSERT_NE(mux, nullptr);
    ASSERT_TRUE(mux->isVisible());
    mux->trigger();
    // Typed on the device's side: two values, each line ended as the
    // interface ends it.
    ASSERT_TRUE(gauge.send("+012.50\r\n"));
    ASSERT_TRUE(gauge.send("7,25\r\n"));
    eventually([&] { return shownCell(grid, 4, kRemark) == u"7.25"; });
    EXPECT_EQ(shownCell(grid, 4, kRemark), QStringLiteral("7.25"));
    EXPECT_EQ(shownCell(grid, 3, kRemark), QStringLiteral("12.5"));
}

TEST_F(MaskEditingTest, AGaugeLineWithoutAClearValueLeavesTheCellAndShowsWhatTheGaugeSent)
{
    zarp::testing::PseudoTerminal gauge;
    ASSERT_TRUE(gauge.ok());
    zarp::platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Port"), gauge.devicePath());
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int kRemark = grid->model()->columnCount() - 1;
    clickCell(grid, 3, kRemark);
    typeText(QStringLiteral("0"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor->parentWidget() == grid) << describe(editor).toStdString();
    const QString row3 = shownCell(grid, 3, kRemark), row4 = shownCell(grid, 4, kRemark);
    // An error word, two numbers, two separators, an exponent, no number.
    const QStringList unclear{QStringLiteral("ERR 2"), QStringLiteral("1.2.3"), QStringLiteral("12,345.6"), QStringLiteral("1.5e-3"),
                              QStringLiteral("--.---")};
    zarp::testing::TestPrompter prompter;
    for (const QString& line : unclear)
        prompter.answerMessage(zarp::platform::Prompter::Ok, u'"' + line + u'"');
    QAction* mux = maskButton(w, kMuxButton);
    ASSERT_NE(mux, nullptr);
    mux->trigger();
    for (const QString& line : unclear)
        ASSERT_TRUE(gauge.send(line.toLatin1() + "\r\n"));
    ASSERT_TRUE(eventually([&] { return prompter.seen().size() == unclear.size(); })) << prompter.seen().size();
    QApplication::processEvents();
    EXPECT_EQ(shownCell(grid, 3, kRemark), row3);
    EXPECT_EQ(shownCell(grid, 4, kRemark), row4);
    // The request is still open: clear lines land, the first in the same cell.
    ASSERT_TRUE(gauge.send("M1 +12.50 mm\r\n"));
    ASSERT_TRUE(gauge.send("01A-00007,25\r\n"));
    eventually([&] { return shownCell(grid, 4, kRemark) == u"-7.25"; });
    EXPECT_EQ(shownCell(grid, 4, kRemark), QStringLiteral("-7.25"));
    EXPECT_EQ(shownCell(grid, 3, kRemark), QStringLiteral("12.5"));
}

TEST_F(MaskEditingTest, AGaugeValueLandsOnlyWithoutAUnitOrInTheUnitOfItsLineAsItsShortestDecimalText)
{
    zarp::testing::PseudoTerminal gauge;
    ASSERT_TRUE(gauge.ok());
    zarp::platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("Valdex_Port"), gauge.devicePath());
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QAction* mux = maskButton(w, kMuxButton);
    ASSERT_NE(mux, nullptr);
    // The sample's dimension lines name their unit in the column "Maßart"
    // (line 3 "mm", line 22 "µm"); the results page has no such column.
    const struct {
        const char* name;
        int tab, row;
        QStringList refused;  // each leaves the cell and is shown as sent
        const char* taken;
        const char* written;
    } cases[] = {
        {"mm line", 2, 3, {"12.5 µm", "0.5 in", "1 m"}, "+0.00005", "0.00005"},
        {"line without a unit column", 1, 1, {"12.5 µm", "0.5 in", "1 m"}, "1234567890123456789012", "1234567890123456789012"},
        {"µm line", 2, 22, {"12.5 mm"}, "12.5 µm", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTabBar* tabs = maskTabs(w);
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(c.tab).center());
        QTableView* grid = shownGrid(w);
        ASSERT_NE(grid, nullptr);
        const int kRemark = grid->model()->columnCount() - 1;
        clickCell(grid, c.row, kRemark);
        typeText(QStringLiteral("0"));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor->parentWidget() == grid) << describe(editor).toStdString();
        const QString before = shownCell(grid, c.row, kRemark);
        zarp::testing::TestPrompter prompter;
        for (const QString& line : c.refused)
            prompter.answerMessage(zarp::platform::Prompter::Ok, u'"' + line + u'"');
        mux->trigger();
        for (const QString& line : c.refused)
            ASSERT_TRUE(gauge.send(line.toUtf8() + "\r\n"));
        EXPECT_TRUE(eventually([&] { return prompter.seen().size() == c.refused.size(); })) << prompter.seen().size();
        QApplication::processEvents();
        EXPECT_EQ(shownCell(grid, c.row, kRemark).toStdString(), before.toStdString());
        ASSERT_TRUE(gauge.send(QByteArray(c.taken) + "\r\n"));
        const QString written = QString::fromUtf8(c.written);
        eventually([&] { return shownCell(grid, c.row, kRemark) == written; });
        EXPECT_EQ(shownCell(grid, c.row, kRemark).toStdString(), written.toStdString());
    }
}

TEST_F(MaskEditingTest, WithoutAConfiguredGaugeTheMuxKeySaysSo)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QAction* mux = maskButton(w, kMuxButton);
    ASSERT_NE(mux, nullptr);
    ASSERT_TRUE(mux->isVisible());
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::Ok, QStringLiteral("Valdex_Port"));
    mux->trigger();
}

TEST_F(MaskEditingTest, TheMaskToolbarShowsForEveryReportOfTheSession)
{
    MainWindow w;
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    for (int report = 1; report <= 3; ++report) {
        SCOPED_TRACE(report);
        if (report == 1) {
            ASSERT_NO_FATAL_FAILURE(DeskWindowTest::openShown(w, file));
        } else {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(zarp::platform::Prompter::Yes, QStringLiteral("?"));
            w.mnuFileClose_Click();
            ASSERT_FALSE(w.docOpen());
            prompter.answerOpen({file});
            w.mnuFileOpen_Click();
            ASSERT_TRUE(w.docOpen());
        }
        QApplication::processEvents();
        auto* bar = w.reportContainer()->findChild<QToolBar*>(QStringLiteral("Toolbar2"));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GE(bar->height(), bar->sizeHint().height());
        // Inside its mask, along the bottom.
        EXPECT_LE(bar->geometry().bottom(), bar->parentWidget()->height());
        EXPECT_GT(bar->geometry().top(), 0);
    }
}

TEST_F(MaskEditingTest, EscapeUndoesTheEditOfACellBeforeItAsksToLeave)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int kCharacteristic = 3;
    const QString before = shownCell(grid, 2, kCharacteristic);
    clickCell(grid, 2, kCharacteristic);
    typeText(QStringLiteral("xy"));
    ASSERT_EQ(shownCell(grid, 2, kCharacteristic), QStringLiteral("xy"));
    // No question: the edit is undone and the grid has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(shownCell(grid, 2, kCharacteristic), before);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Escape on an unchanged cell asks to leave, as before.
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(zarp::platform::Prompter::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(w.docOpen());
}

namespace {

/// Answers like the test prompter, but shows a real modal dialog first, so
/// that the window loses the focus as it does for a user.
class RealDialogPrompter : public zarp::testing::TestPrompter {
public:
    std::optional<FileResult> fileDialog(const FileRequest& request) override
    {
        showDialog();
        return TestPrompter::fileDialog(request);
    }
    static void showDialog()
    {
        QDialog dialog(QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("realDialog"));
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [&dialog] {
            (void)QTest::qWaitForWindowActive(&dialog);  // best effort: Return is pressed either way
            // Return confirms it: pressed in the dialog, released after it closed.
            QTest::keyPress(&dialog, Qt::Key_Return);
        });
        QWidget* window = QApplication::activeWindow();
        dialog.exec();
        // The window manager gives the window back its activation.
        if (window) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window);
        }
        QApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyRelease(focus, Qt::Key_Return);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(MaskEditingTest, AfterADialogTheNextKeyGoesOnInTheCellBeingEdited)
{
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w));
    auto* enclosures = w.findChild<QLineEdit*>(QStringLiteral("txtAnlagen"));
    ASSERT_NE(enclosures, nullptr);
    const QString count = enclosures->text();
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int kCharacteristic = 3;
    clickCell(grid, 5, kCharacteristic);
    typeText(QStringLiteral("7"));
    // A dialog over the window, confirmed with Return: no "Enter" box (the
    // strict prompter fails any), and the next key goes on in the cell.
    RealDialogPrompter::showDialog();
    ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() == grid)
        << describe(QApplication::focusWidget()).toStdString();
    typeText(QStringLiteral("8"));
    EXPECT_EQ(shownCell(grid, 5, kCharacteristic), QStringLiteral("78"));
    EXPECT_EQ(enclosures->text(), count);
    // Save As with its dialog: the value is saved and the next key goes to
    // the cell that was edited, never to the enclosure count.
    const QString target = path(QStringLiteral("saved.bfr"));
    {
        RealDialogPrompter prompter;
        prompter.answerFileDialog(zarp::platform::Prompter::FileResult{{target}, 1});
        ASSERT_TRUE(w.mnuFileSaveAs_Click());
    }
    EXPECT_TRUE(bytesOf(target).contains("^78^"));
    QApplication::processEvents();
    typeText(QStringLiteral("5"));
    EXPECT_EQ(enclosures->text(), count);
    EXPECT_TRUE(shownCell(grid, 5, kCharacteristic).contains(u'5'));
}

namespace {

/// What a user sees of the report's mask: every widget shown in it, with
/// its place, look, text and state, in a fixed order.
QStringList shownMask(MainWindow& w)
{
    QWidget* mask = nullptr;
    for (QWidget* c : w.reportContainer()->findChildren<QWidget*>())
        if (QLatin1String(c->metaObject()->className()) == QLatin1String("zarp::mask::MaskWidget"))
            mask = c;
    if (!mask)
        return {QStringLiteral("no mask")};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList shown;
    for (const QWidget* c : mask->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(mask))
            continue;
        QStringList s{QString::fromLatin1(c->metaObject()->className()),
                      QString::number(c->mapTo(mask, QPoint(0, 0)).x()) + u',' + QString::number(c->mapTo(mask, QPoint(0, 0)).y()),
                      QString::number(c->width()) + u'x' + QString::number(c->height()), QString::number(c->isEnabled()),
                      c->font().toString(), c->palette().color(QPalette::Window).name(), c->palette().color(QPalette::WindowText).name(),
                      QString::number(c == mask->focusWidget())};
        if (const auto* l = qobject_cast<const QLabel*>(c))
            s << l->text() << QString::number(l->pixmap().isNull());
        if (const auto* e = qobject_cast<const QLineEdit*>(c))
            s << e->text() << QString::number(e->isUndoAvailable()) << QString::number(e->isReadOnly());
        if (const auto* t = qobject_cast<const QTabBar*>(c))
            s << QString::number(t->currentIndex()) << QString::number(t->count());
        shown << s.join(u'|');
    }
    shown.sort();
    return shown;
}

}  // namespace

TEST_F(MaskEditingTest, AReportLoadedAgainShowsItsMaskAsAWindowThatLoadedItOnce)
{
    const QString file = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    MainWindow again;
    openShown(again);
    // Typed into the first field and another page shown, then the same
    // report loaded again twice: the mask is built again from the same
    // definition.
    for (int round = 0; round < 2; ++round) {
        if (QWidget* f = QApplication::focusWidget())
            QTest::keyClicks(f, QStringLiteral("xy"));
        if (QTabBar* tabs = maskTabs(again))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_TRUE(again.reportControl()->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
        QApplication::processEvents();
    }
    MainWindow fresh;
    openShown(fresh);
    ASSERT_TRUE(fresh.reportControl()->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
    QApplication::processEvents();
    const QStringList expected = shownMask(fresh);
    const QStringList got = shownMask(again);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]);
    EXPECT_EQ(again.reportControl()->invoke(u"InitState", MemberKind::PropertyGet).toInteger(), 0);
}

TEST_F(MaskEditingTest, AReportOpenedOverAnotherPageShowsItsMaskAsOverTheFirstPage)
{
    // The page left shown: one of fields, one with only a part report's
    // grid. The report opened through File > Open, or loaded by a host that
    // calls the control by name and draws nothing after it.
    const struct {
        int tab;
        const char* opened;
        bool byName;
    } cases[] = {{1, "vda25_lagergehaeuse.bfr", false}, {2, "vda25_erstmuster.bfr", false}, {2, "vda25_erstmuster.bfr", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + ' ' + c.opened + (c.byName ? " by name" : " File > Open"));
        const QString file = sample(QString::fromLatin1(c.opened), QStringLiteral("geoeffnet.bfr"));
        const auto openedOver = [&](MainWindow& w, int tab) {
            openShown(w);
            QTabBar* tabs = maskTabs(w);
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QApplication::processEvents();
            ASSERT_EQ(tabs->currentIndex(), tab);
            if (c.byName) {
                ASSERT_TRUE(w.reportControl()->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
            } else {
                zarp::testing::TestPrompter prompter;
                prompter.answerMessage(zarp::platform::Prompter::Yes, QStringLiteral("Quit the document?"))
                    .answerMessage(zarp::platform::Prompter::Yes, QStringLiteral("Cancel processing?"))
                    .answerOpen({file});
                w.mnuFileOpen_Click();
                ASSERT_TRUE(w.docOpen());
            }
            QApplication::processEvents();
        };
        MainWindow overFirst;
        ASSERT_NO_FATAL_FAILURE(openedOver(overFirst, 0));
        const QStringList expected = shownMask(overFirst);
        overFirst.hide();
        MainWindow w;
        ASSERT_NO_FATAL_FAILURE(openedOver(w, c.tab));
        QTabBar* tabs = maskTabs(w);
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->currentIndex(), 0);
        const QStringList got = shownMask(w);
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], expected[i]);
    }
}
