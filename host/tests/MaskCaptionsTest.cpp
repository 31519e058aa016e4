// The sample reports as the desktop program shows them, at the window's
// default size and at 1280 x 900: every caption of the mask whole, the
// explanation field two lines tall, and no part of the report control's
// surface lying over another.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <map>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace maskcaptions {

/// The window sizes a user meets first: the program's own default (no size
/// given) and a full 1280 x 900 screen.
const QSize kSizes[] = {QSize(), QSize(1280, 900)};

void showAt(MainWindow& w, const QSize& size)
{
    if (size.isValid())
        w.resize(size);
    w.show();
    QApplication::processEvents();
}

QWidget* maskOf(MainWindow& w)
{
    for (QWidget* c : w.reportContainer()->findChildren<QWidget*>())
        if (QLatin1String(c->metaObject()->className()) == QLatin1String("zarp::mask::MaskWidget"))
            return c;
    return nullptr;
}

QTabBar* maskTabsOf(QWidget& mask)
{
    for (QTabBar* t : mask.findChildren<QTabBar*>())
        if (t->isVisibleTo(&mask))
            return t;
    return nullptr;
}

/// Captions under `root` whose text is wider than their label, or that do
/// not lie inside their parent.
QStringList cutCaptions(QWidget& window, QWidget& root)
{
    QStringList cut;
    for (QLabel* l : root.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&window) || l->text().isEmpty() || l->text().contains(u'\n') || !l->pixmap().isNull())
            continue;
        const int needed = l->fontMetrics().horizontalAdvance(l->text());
        // The text, not the label's empty rest, must lie inside the parent.
        const bool inside = l->x() >= 0 && l->x() + needed <= l->parentWidget()->width() && l->y() >= 0 &&
                            l->y() + l->height() <= l->parentWidget()->height();
        if (needed > l->contentsRect().width() || !inside)
            cut << QStringLiteral("\"%1\" needs %2 px, has %3%4")
                       .arg(l->text())
                       .arg(needed)
                       .arg(l->contentsRect().width())
                       .arg(inside ? QString() : QStringLiteral(" (outside its parent)"));
    }
    return cut;
}

/// Grid column headers under `mask` whose caption (any of its lines) is
/// wider than the column, as the header draws it: its own font and the
/// style's margin on both sides.
QStringList cutHeaders(QWidget& window, QWidget& mask)
{
    QStringList cut;
    for (QTableView* view : mask.findChildren<QTableView*>()) {
        if (!view->isVisibleTo(&window))
            continue;
        const QHeaderView* header = view->horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text = view->model()->headerData(section, Qt::Horizontal).toString();
            const QVariant font = view->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
            for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]")), Qt::SkipEmptyParts)) {
                const int needed = fm.horizontalAdvance(line) + 2 * margin;
                if (needed > header->sectionSize(section))
                    cut << QStringLiteral("header \"%1\" needs %2 px, has %3").arg(line).arg(needed).arg(header->sectionSize(section));
            }
        }
    }
    return cut;
}

/// Lines of the multi-line labels under `root` that do not show whole: the
/// text taller than the label, or the label reaching out of its parent.
QStringList cutLines(QWidget& window, QWidget& root)
{
    QStringList cut;
    for (QLabel* l : root.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&window) || !l->text().contains(u'\n'))
            continue;
        const int needed = l->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), int(l->alignment()), l->text()).height();
        const bool inside = l->geometry().bottom() < l->parentWidget()->height();
        if (needed > l->contentsRect().height() || !inside)
            cut << QStringLiteral("\"%1\" needs %2 px, has %3%4")
                       .arg(l->text())
                       .arg(needed)
                       .arg(l->contentsRect().height())
                       .arg(inside ? QString() : QStringLiteral(" (outside its parent)"));
    }
    return cut;
}

/// Visible widgets under `root` (its own labels, fields and buttons, not
/// their inner parts) that lie over one another.
QStringList overlapping(QWidget& window, QWidget& root)
{
    QList<QWidget*> parts;
    for (QWidget* c : root.findChildren<QWidget*>())
        if (c->isVisibleTo(&window) && !c->geometry().isEmpty() && !c->objectName().isEmpty() &&
            !c->objectName().startsWith(QLatin1String("qt_")))
            parts << c;
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            const QRect a(parts[i]->mapTo(&root, QPoint()), parts[i]->size());
            const QRect b(parts[j]->mapTo(&root, QPoint()), parts[j]->size());
            if (a.intersects(b))
                out << parts[i]->objectName() + QStringLiteral(" / ") + parts[j]->objectName();
        }
    return out;
}

/// How many rows of the mask's input fields show whole without scrolling,
/// counted from the top of the page: fields neither cut by the page area
/// nor lying under its horizontal scroll bar.
int wholeFieldRows(QWidget& window, QWidget& mask)
{
    int pageBottom = mask.height();
    for (QScrollBar* bar : mask.findChildren<QScrollBar*>()) {
        if (!bar->isVisibleTo(&window))
            continue;
        if (bar->orientation() == Qt::Vertical && bar->value() != bar->minimum())
            return 0;  // scrolled: the first rows are not where a user starts
        if (bar->orientation() == Qt::Horizontal)
            pageBottom = std::min(pageBottom, bar->mapTo(&mask, QPoint()).y());
    }
    std::map<int, bool> fields;  // top -> every field with that top whole
    for (QWidget* field : mask.findChildren<QWidget*>()) {
        // Inputs take the focus; the tab strip and scroll bars do not count.
        if (!field->isVisibleTo(&window) || field->focusPolicy() == Qt::NoFocus || qobject_cast<QTabBar*>(field) ||
            qobject_cast<QScrollBar*>(field))
            continue;
        const QRect r(field->mapTo(&mask, QPoint()), field->size());
        const bool whole = field->visibleRegion().boundingRect().height() == field->height() && r.bottom() < pageBottom;
        auto [it, added] = fields.emplace(r.top(), whole);
        if (!added)
            it->second = it->second && whole;
    }
    // Tops a few pixels apart (a box and the edit inside it) are one row.
    int rows = 0;
    int rowTop = std::numeric_limits<int>::min();
    for (const auto& [top, whole] : fields) {
        if (!whole)
            break;
        if (top > rowTop + 8) {
            ++rows;
            rowTop = top;
        }
    }
    return rows;
}

void closeReport(MainWindow& w)
{
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
    w.mnuFileClose_Click();
}

}  // namespace maskcaptions

TEST_F(DeskWindowTest, TheSampleMasksShowEveryCaptionWholeAndTheExplanationInTwoLines)
{
    for (const char* name : {"vda25eng_bearing_housing.bfr", "vda25_lagergehaeuse.bfr"}) {
        for (const QSize& size : maskcaptions::kSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 x %3").arg(QString::fromLatin1(name)).arg(size.width()).arg(size.height()).toStdString());
            MainWindow w;
            openThroughFileMenu(w, sample(QString::fromLatin1(name), QStringLiteral("muster.bfr")));
            ASSERT_TRUE(w.docOpen());
            maskcaptions::showAt(w, size);
            QWidget* mask = maskcaptions::maskOf(w);
            ASSERT_NE(mask, nullptr);
            QTabBar* tabs = maskcaptions::maskTabsOf(*mask);
            ASSERT_NE(tabs, nullptr);
            for (int tab : {0, 2}) {  // cover sheet, dimensions
                SCOPED_TRACE(tabs->tabText(tab).toStdString());
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                QApplication::processEvents();
                ASSERT_EQ(tabs->currentIndex(), tab);
                if (tab == 0) {  // a new user sees fields, not an empty strip
                    EXPECT_GE(maskcaptions::wholeFieldRows(w, *mask), 2);
                }
                const QStringList cut = maskcaptions::cutCaptions(w, *mask) + maskcaptions::cutHeaders(w, *mask);
                EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
                if (tab != 0)
                    continue;
                // The explanation field, as the user edits it.
                w.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                w.reportControl()->invoke(u"SetFeldFocus", zarp::com::MemberKind::Method, {zarp::vb::Variant(QStringLiteral("l_grund_text"))});
                QApplication::processEvents();
                auto* memo = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
                ASSERT_NE(memo, nullptr);
                const int room = memo->viewport()->height() - 2 * int(memo->document()->documentMargin());
                EXPECT_GE(room / memo->fontMetrics().lineSpacing(), 2) << "room " << room << " px";
            }
            {
                // The part-report bar shows every caption whole, at the
                // narrow default size too, and nothing in it lies over
                // another part; the strip above it shows all its lines.
                QGroupBox* bar = w.reportContainer()->findChild<QGroupBox*>(QStringLiteral("fraData"));
                ASSERT_NE(bar, nullptr);
                const QStringList cut = maskcaptions::cutCaptions(w, *bar) + maskcaptions::overlapping(w, *bar);
                EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
                QWidget* strip = w.reportContainer()->findChild<QWidget*>(QStringLiteral("PaSpec"));
                ASSERT_NE(strip, nullptr);
                const QStringList lines = maskcaptions::cutLines(w, *strip) + maskcaptions::cutCaptions(w, *strip);
                EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
                // The strip is at least as high as its header block's drawing.
                EXPECT_TRUE(strip->hasHeightForWidth());
                EXPECT_GE(strip->height(), strip->heightForWidth(strip->width()));
                // The form view's title stands above its picture, not on it.
                QGroupBox* form = w.reportContainer()->findChild<QGroupBox*>(QStringLiteral("fraForm"));
                ASSERT_NE(form, nullptr);
                EXPECT_FALSE(form->title().isEmpty());
                QWidget* picture = form->findChild<QWidget*>(QStringLiteral("picFormular"));
                ASSERT_NE(picture, nullptr);
                EXPECT_LE(form->fontMetrics().height(), picture->y()) << "title over the form picture";
            }
            maskcaptions::closeReport(w);
        }
    }
}

TEST_F(DeskWindowTest, ANewEnglishReportsSurfaceHasNoPartOverAnother)
{
    for (const QSize& size : maskcaptions::kSizes) {
        SCOPED_TRACE(size.width());
        MainWindow w;
        newThroughFileMenu(w, QStringLiteral("vda25eng.zrp"));
        ASSERT_NE(w.reportControl(), nullptr);
        maskcaptions::showAt(w, size);
        QWidget* surface = w.reportContainer()->findChild<QWidget*>(QStringLiteral("CtlZarp"));
        ASSERT_NE(surface, nullptr);
        const auto* graph = surface->findChild<QGroupBox*>(QStringLiteral("fraGraf"));
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(graph->isVisibleTo(&w));
        EXPECT_EQ(graph->title(), QStringLiteral("Graphic"));
        QList<QWidget*> parts;
        for (QObject* o : surface->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && c->isVisibleTo(&w) && !c->geometry().isEmpty())
                parts << c;
        QStringList overlaps;
        for (qsizetype i = 0; i < parts.size(); ++i)
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                if (parts[i]->geometry().intersects(parts[j]->geometry()))
                    overlaps << parts[i]->objectName() + QStringLiteral(" / ") + parts[j]->objectName();
        EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u", ").toStdString();
        // The graph frame holds the graph tabs: it is no empty panel, and
        // they fit in it side by side, without scroll arrows.
        const QTabBar* graphTabs = graph->findChild<QTabBar*>(QStringLiteral("TabGraf"));
        ASSERT_NE(graphTabs, nullptr);
        ASSERT_EQ(graphTabs->count(), 3);
        EXPECT_LE(graphTabs->tabRect(2).right(), graphTabs->width() - 1) << graphTabs->width() << " px for the tabs";
        EXPECT_LE(graphTabs->geometry().right(), graph->contentsRect().right());
        EXPECT_LE(graph->fontMetrics().height(), graphTabs->y()) << "title over the graph tabs";
        for (const QToolButton* arrow : graphTabs->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisibleTo(graph)) << "scroll arrow " << arrow->objectName().toStdString();
    }
}
