// Values typed into the sample reports' grids as a user types them, and what
// the printed report then shows: numbers typed with a decimal comma print as
// those numbers, and the verdict of a line follows its values both ways.
#include "host/tests/DeskTestEnv.h"

#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/EvaluationButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <cmath>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::vb::Variant;

namespace {

/// Types text as a user does: each key goes to the widget that has the focus then.
void typeText(const QString& text)
{
    for (const QChar ch : text) {
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QApplication::processEvents();
    }
}

void clickCell(QTableView* grid, int row, int column)
{
    const QModelIndex idx = grid->model()->index(row, column);
    grid->scrollTo(idx);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    QApplication::processEvents();
}

QString shownCell(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

/// The locale a user of the sample's language works in, for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

}  // namespace

class ValuesOnPaperTest : public DeskWindowTest {
protected:
    /// The dimensions page's grid of the open report, shown through its tab.
    static QTableView* dimensionsGrid(MainWindow& w)
    {
        QTabBar* tabs = nullptr;
        for (QTabBar* t : w.reportContainer()->findChildren<QTabBar*>())
            if (t->objectName() != u"TabGraf" && t->isVisibleTo(&w))
                tabs = t;
        if (!tabs)
            return nullptr;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QApplication::processEvents();
        for (QTableView* v : w.reportContainer()->findChildren<QTableView*>())
            if (QLatin1String(v->metaObject()->className()) == QLatin1String("zarp::mask::MaskGridView") && v->isVisibleTo(&w))
                return v;
        return nullptr;
    }

    /// Column of the grid by its caption; fails the test when missing.
    static int column(QTableView* grid, const char* caption)
    {
        const int c = zarp::control::testenv::gridColumn(grid, QString::fromUtf8(caption));
        EXPECT_GE(c, 0) << caption;
        return c;
    }

    /// Types each text into its column of the row, then leaves the row.
    static void typeRow(QTableView* grid, int row, const std::vector<std::pair<int, QString>>& cells)
    {
        for (const auto& [col, text] : cells) {
            clickCell(grid, row, col);
            typeText(text);
        }
        clickCell(grid, row == 0 ? 1 : 0, 1);
    }

    /// The words printed in the row whose characteristic reads `name`, in
    /// the PDF the report control writes for the open report.
    QStringList printedRow(MainWindow& w, const QString& name)
    {
        const QString pdf = path(QStringLiteral("report.pdf"));
        QFile::remove(pdf);
        w.reportControl()->invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        EXPECT_EQ(w.reportControl()->invoke(u"CreatePDFFile", MemberKind::Method, {Variant(pdf)}).toInteger(), -1);
        for (const auto& page : zarp::pdf::testtools::wordsByPage(pdf)) {
            for (const auto& word : page) {
                if (word.text != name)
                    continue;
                QStringList row;
                for (const auto& other : page)
                    if (std::abs(other.yMin - word.yMin) < 2)
                        row << QString(other.text).remove(u'[').remove(u']');
                return row;
            }
        }
        ADD_FAILURE() << "no printed row " << name.toStdString();
        return {};
    }
};

TEST_F(ValuesOnPaperTest, AValueWithADecimalCommaPrintsAsTypedAndItsVerdictFollowsItBothWays)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"))));
    w.resize(1400, 900);
    QApplication::processEvents();
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int name = column(grid, "Merkmal"), value = column(grid, "Istwerte Lieferant"), verdict = column(grid, "Bewertung");
    const int nominal = column(grid, "Sollwert");
    // Row 3 of the dimensions: overall height, 54.5 -0.15 / +0.15, in order.
    const int row = 2;
    ASSERT_EQ(shownCell(grid, row, verdict), QStringLiteral("i.O."));
    typeRow(grid, row, {{name, QStringLiteral("Probe")}, {value, QStringLiteral("12,65")}});
    EXPECT_EQ(shownCell(grid, row, value), QStringLiteral("12,65"));
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("n.i.O."));
    QStringList printed = printedRow(w, QStringLiteral("Probe"));
    EXPECT_TRUE(printed.contains(QStringLiteral("12.65"))) << printed.join(u' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("n.i.O."))) << printed.join(u' ').toStdString();

    // Back in tolerance: the verdict passes again, on screen, on paper and
    // in the saved report.
    typeRow(grid, row, {{value, QStringLiteral("54,55")}});
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("i.O."));
    printed = printedRow(w, QStringLiteral("Probe"));
    EXPECT_TRUE(printed.contains(QStringLiteral("54.55"))) << printed.join(u' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("i.O."))) << printed.join(u' ').toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("n.i.O."))) << printed.join(u' ').toStdString();

    // The nominal moved away and back, as in the number column it is typed.
    typeRow(grid, row, {{nominal, QStringLiteral("57,5")}});
    EXPECT_EQ(shownCell(grid, row, nominal), QStringLiteral("57.5"));
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("n.i.O."));
    typeRow(grid, row, {{nominal, QStringLiteral("54,5")}});
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("i.O."));
    w.mnuFileSave_Click();
    QByteArray line;
    for (const QByteArray& l : bytesOf(w.fileName()).split('\n'))
        if (l.contains("^Probe^"))
            line = l;
    EXPECT_TRUE(line.contains("^i.O.^") && !line.contains("n.i.O.")) << line.toStdString();
}

TEST_F(ValuesOnPaperTest, ANewRowTypedWithDecimalCommasPrintsItsNumbersAndIsJudged)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindow w;
    ASSERT_NO_FATAL_FAILURE(openShown(w, sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("report.bfr"))));
    w.resize(1400, 900);
    QApplication::processEvents();
    QTableView* grid = dimensionsGrid(w);
    ASSERT_NE(grid, nullptr);
    const int name = column(grid, "Characteristic"), nominal = column(grid, "Nominal"), upper = column(grid, "Upper tol.");
    const int lower = column(grid, "Lower tol."), value = column(grid, "Supplier actuals"), verdict = column(grid, "Result");
    // The entry row at the end of the grid becomes a new line.
    const int row = grid->model()->rowCount() - 1;
    typeRow(grid, row,
            {{name, QStringLiteral("Probe")},
             {nominal, QStringLiteral("12,5")},
             {upper, QStringLiteral("+0,1")},
             {lower, QStringLiteral("-0,1")},
             {value, QStringLiteral("12,7")}});
    EXPECT_EQ(shownCell(grid, row, nominal), QStringLiteral("12.5"));
    EXPECT_EQ(shownCell(grid, row, upper), QStringLiteral("+0.1"));
    EXPECT_EQ(shownCell(grid, row, lower), QStringLiteral("-0.1"));
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("rej."));
    // Written with the line's one decimal, as the sample's own limits are:
    // a positive upper tolerance without its sign.
    QStringList printed = printedRow(w, QStringLiteral("Probe"));
    for (const char* word : {"12.5", "0.1", "-0.1", "12.7", "rej."})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(word))) << word << ": " << printed.join(u' ').toStdString();

    typeRow(grid, row, {{value, QStringLiteral("12,55")}});
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("appr."));
    printed = printedRow(w, QStringLiteral("Probe"));
    EXPECT_TRUE(printed.contains(QStringLiteral("appr."))) << printed.join(u' ').toStdString();
}
