// Values typed into the sample reports' grids as a user types them, and what
// the printed report then shows: numbers typed with a decimal comma print as
// those numbers and are judged as them.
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

/// Types text as a user does: each key goes to the widget that has the
/// focus then; a letter beyond ASCII comes as its text alone, as a keyboard
/// layout gives it.
void typeText(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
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

    /// A copy of the sample opened and shown in a roomy window, with its
    /// dimensions grid in front.
    void openDimensions(MainWindow& w, const QString& example, QTableView*& grid)
    {
        ASSERT_NO_FATAL_FAILURE(openShown(w, sample(example, QStringLiteral("report.bfr"))));
        w.resize(1400, 900);
        QApplication::processEvents();
        grid = dimensionsGrid(w);
        ASSERT_NE(grid, nullptr);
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
                // The row's first line and the line its cells wrap onto.
                QStringList row;
                for (const auto& other : page)
                    if (other.yMin > word.yMin - 2 && other.yMin < word.yMin + 19)
                        row << QString(other.text).remove(u'[').remove(u']');
                return row;
            }
        }
        ADD_FAILURE() << "no printed row " << name.toStdString();
        return {};
    }
};

TEST_F(ValuesOnPaperTest, AValueWithADecimalCommaPrintsAsTypedAndIsJudgedAsThatNumber)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    MainWindow w;
    QTableView* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDimensions(w, QStringLiteral("vda25_lagergehaeuse.bfr"), grid));
    const int name = column(grid, "Merkmal"), value = column(grid, "Istwerte Lieferant"), verdict = column(grid, "Bewertung");
    const int nominal = column(grid, "Sollwert");
    // Row 3 of the dimensions: overall height, 54.5 -0.15 / +0.15, in order.
    const int row = 2;
    ASSERT_EQ(shownCell(grid, row, verdict), QStringLiteral("i.O."));
    // Nominal and value read as the decimals typed lie within the
    // tolerance: the pass stays.
    typeRow(grid, row, {{name, QStringLiteral("Probe")}, {nominal, QStringLiteral("54,5")}, {value, QStringLiteral("54,55")}});
    EXPECT_EQ(shownCell(grid, row, nominal), QStringLiteral("54,5"));
    EXPECT_EQ(shownCell(grid, row, value), QStringLiteral("54,55"));
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("i.O."));
    QStringList printed = printedRow(w, QStringLiteral("Probe"));
    EXPECT_TRUE(printed.contains(QStringLiteral("54.55"))) << printed.join(u' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("i.O."))) << printed.join(u' ').toStdString();

    // A value out of tolerance fails the pass left over it, on screen, on
    // paper and in the saved report.
    typeRow(grid, row, {{value, QStringLiteral("12,65")}});
    EXPECT_EQ(shownCell(grid, row, value), QStringLiteral("12,65"));
    EXPECT_EQ(shownCell(grid, row, verdict), QStringLiteral("n.i.O."));
    printed = printedRow(w, QStringLiteral("Probe"));
    EXPECT_TRUE(printed.contains(QStringLiteral("12.65"))) << printed.join(u' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("n.i.O."))) << printed.join(u' ').toStdString();
    w.mnuFileSave_Click();
    QByteArray line;
    for (const QByteArray& l : bytesOf(w.fileName()).split('\n'))
        if (l.contains("^Probe^"))
            line = l;
    EXPECT_TRUE(line.contains("^n.i.O.^")) << line.toStdString();
}

TEST_F(ValuesOnPaperTest, ANewRowTypedWithDecimalCommasPrintsItsNumbersAndStaysUnjudged)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindow w;
    QTableView* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDimensions(w, QStringLiteral("vda25eng_bearing_housing.bfr"), grid));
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
    EXPECT_EQ(shownCell(grid, row, nominal), QStringLiteral("12,5"));
    EXPECT_EQ(shownCell(grid, row, upper), QStringLiteral("+0,1"));
    EXPECT_EQ(shownCell(grid, row, lower), QStringLiteral("-0,1"));
    // The user judges the line; the values give it no verdict.
    EXPECT_EQ(shownCell(grid, row, verdict), QString());
    // Written with the line's one decimal, as the sample's own limits are:
    // a positive upper tolerance without its sign.
    const QStringList printed = printedRow(w, QStringLiteral("Probe"));
    for (const char* word : {"12.5", "0.1", "-0.1", "12.7"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(word))) << word << ": " << printed.join(u' ').toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("rej.")) || printed.contains(QStringLiteral("appr."))) << printed.join(u' ').toStdString();
}

TEST_F(ValuesOnPaperTest, NominalsAndTolerancesThatAreNoPlainNumbersStayAsTyped)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    MainWindow w;
    QTableView* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDimensions(w, QStringLiteral("vda25_lagergehaeuse.bfr"), grid));
    const int name = column(grid, "Merkmal"), nominal = column(grid, "Sollwert"), upper = column(grid, "OT"), lower = column(grid, "UT");
    const struct {
        const char* name;
        const char* nominal;
        const char* upper;
        const char* lower;
        std::vector<const char*> printed;  // words of the printed row
    } rows[] = {
        {"Probegewinde", "M8", "", "", {"M8"}},
        {"Probezentrierung", "Ø 10 H7", "", "", {"Ø", "10", "H7"}},
        {"Probesitz", "62 H7", "+0,03", "0", {"62", "H7", "0.03", "0.00"}},
        {"Probe", "12,5", "+0,1", "-0,1", {"12.5", "0.1", "-0.1"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int row = grid->model()->rowCount() - 1;
        for (const auto& [col, text] : {std::pair{name, r.name}, std::pair{nominal, r.nominal}, std::pair{upper, r.upper}, std::pair{lower, r.lower}}) {
            if (!*text)
                continue;
            clickCell(grid, row, col);
            typeText(QString::fromUtf8(text));
        }
        clickCell(grid, 0, 1);
        EXPECT_EQ(shownCell(grid, row, nominal), QString::fromUtf8(r.nominal));
        EXPECT_EQ(shownCell(grid, row, upper), QString::fromUtf8(r.upper));
        EXPECT_EQ(shownCell(grid, row, lower), QString::fromUtf8(r.lower));
    }
    w.mnuFileSave_Click();
    const QString saved = QString::fromLatin1(bytesOf(w.fileName()));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QString line;
        for (const QString& l : saved.split(QStringLiteral("\r\n")))
            if (l.contains(u'^' + QString::fromUtf8(r.name) + u'^'))
                line = l;
        // The file is in the report's code page: Ø is its own byte there.
        EXPECT_TRUE(line.contains(u'^' + QString::fromUtf8(r.nominal) + u'^')) << line.toStdString();
        const QStringList printed = printedRow(w, QString::fromUtf8(r.name));
        for (const char* word : r.printed)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(word))) << word << ": " << printed.join(u' ').toStdString();
    }
}
