// The verdict of a characteristic line when its values or its verdict
// change, as a host reaches the report control: created by ProgID in a
// window, the cells typed into the mask's grid by a user or written by the
// host with SetScrollCell; the verdict checked in the grid, in the saved
// report and on the printed page.
#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/text/TextFile.h"
#include "reportlib/control/tests/EvaluationButton.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;

const QString kBearingHousing = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25eng_bearing_housing.bfr");
/// Row 4 of the dimensions: bearing seat 62 +0.030 / 0, its values inside
/// and its verdict "OK"; 0 stands for a new row typed into the entry row.
constexpr int kSeat = 4;
constexpr int kNewRow = 0;
/// The name the rows under test get, to find them in the file and on paper.
const QString kProbeName = QStringLiteral("Probe");

enum class Way { kTyped, kHost };

/// The grid of the second part report (the dimensions), its page chosen as
/// a user chooses it.
QTableView* secondPartGrid(QWidget* surface)
{
    for (QTabBar* pages : surface->findChildren<QTabBar*>()) {
        if (pages->objectName() == u"TabGraf" || pages->count() < 3)
            continue;
        QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(2).center());
        QApplication::processEvents();
    }
    for (QTableView* v : surface->findChildren<QTableView*>())
        if (QLatin1String(v->metaObject()->className()) == QLatin1String("zarp::mask::MaskGridView") && v->isVisible())
            return v;
    return nullptr;
}

struct Cell {
    const char* caption;
    QString text;
};

struct Step {
    const char* name;
    std::vector<Cell> cells;
    const char* verdict;  ///< the verdict the row shows afterwards
};

class HxZarpVerdicts : public zarp::control::testenv::HostedWindowControl {
protected:
    void SetUp() override
    {
        HostedWindowControl::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        startInWindow(QStringLiteral("VDA25eng"));
        // The host names the English type files, as a host of English reports does.
        call(u"Set_Language_Event", MemberKind::Method, {Variant(QStringLiteral("eng"))});
        surface->show();
    }
    void TearDown() override
    {
        HostedWindowControl::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    QTableView* grid = nullptr;

    QTableView* dimensionsGrid() const { return secondPartGrid(surface); }
    int column(const char* caption) const
    {
        const int c = zarp::control::testenv::gridColumn(grid, QString::fromLatin1(caption));
        EXPECT_GE(c, 0) << caption;
        return c;
    }
    void click(int row, int col) const
    {
        const QModelIndex at = grid->model()->index(row, col);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
        QApplication::processEvents();
    }
    /// The user types each cell of the row (an empty one is cleared with
    /// Delete), then leaves the row; or the host writes each cell.
    void write(Way way, int row, const std::vector<Cell>& cells)
    {
        for (const Cell& cell : cells) {
            const int col = column(cell.caption);
            if (way == Way::kHost) {
                // The grid's first row and column are its captions.
                call(u"SetScrollCell", MemberKind::Method, {Variant(int16_t(2)), Variant(int16_t(row + 1)), Variant(int16_t(col + 1)), Variant(cell.text)});
                continue;
            }
            click(row, col);
            if (cell.text.isEmpty())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            for (const QChar ch : cell.text)
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            QApplication::processEvents();
        }
        if (way == Way::kTyped)
            click(row == 0 ? 1 : 0, 0);
    }
    QString shown(int row, const char* caption) const { return grid->model()->index(row, column(caption)).data(Qt::EditRole).toString(); }

    /// The verdict of the named row in the report as the control saves it.
    QString savedVerdict()
    {
        const QString file = path(QStringLiteral("saved.bfr"));
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        const QStringList columns = zarp::model::ReportFileFormat::HostSpalten(QStringLiteral("VDA25eng")).split(u'^');
        for (const QString& line : zarp::platform::TextFile::read(file).value_or(QString()).split(QStringLiteral("\r\n"))) {
            const QStringList fields = line.mid(5).split(u'^');
            if (line.startsWith(u"MERK=") && fields.value(columns.indexOf(u"merkbez")) == kProbeName)
                return fields.value(columns.indexOf(u"ok"));
        }
        ADD_FAILURE() << "no saved row " << kProbeName.toStdString();
        return {};
    }
    /// The verdict words printed in the named row of the report's PDF.
    QStringList printedVerdicts()
    {
        const QString pdf = path(QStringLiteral("report.pdf"));
        QFile::remove(pdf);
        EXPECT_EQ(call(u"CreatePDFFile", MemberKind::Method, {Variant(pdf)}).toInteger(), -1);
        static const QStringList verdicts{QStringLiteral("OK"), QStringLiteral("NOK"), QStringLiteral("appr."), QStringLiteral("rej.")};
        for (const auto& page : zarp::pdf::testtools::wordsByPage(pdf)) {
            for (const auto& word : page) {
                if (word.text != kProbeName)
                    continue;
                QStringList row;
                for (const auto& other : page)
                    if (other.yMin > word.yMin - 4 && other.yMin < word.yMin + 4 && verdicts.contains(other.text))
                        row << other.text;
                return row;
            }
        }
        ADD_FAILURE() << "no printed row " << kProbeName.toStdString();
        return {};
    }
};

}  // namespace

TEST_F(HxZarpVerdicts, AVerdictChangesByItselfOnlyWhenValuesGoOutUnderAPass)
{
    const Cell name{"Characteristic", kProbeName};
    auto values = [](const char* v) { return Cell{"Supplier actuals", QString::fromLatin1(v)}; };
    auto verdict = [](const char* v) { return Cell{"Result", QString::fromLatin1(v)}; };
    const struct Scenario {
        const char* name;
        int line;
        std::vector<Step> steps;
    } scenarios[] = {
        {"a pass left over values that went out fails",
         kSeat,
         {{"named", {name}, "OK"}, {"a value out", {values("62.011;62.035")}, "NOK"}}},
        {"the values' own fail stays when they come back",
         kSeat,
         {{"named", {name}, "OK"}, {"a value out", {values("62.035")}, "NOK"}, {"back in", {values("62.021")}, "NOK"}}},
        {"the user's fail of passing values stays when they go out and back",
         kSeat,
         {{"failed by the user", {name, verdict("NOK")}, "NOK"},
          {"a value out", {values("62.035")}, "NOK"},
          {"back in", {values("62.021")}, "NOK"}}},
        {"the user's release of values out outlives the next edit",
         kSeat,
         {{"a value out", {name, values("62.035")}, "NOK"},
          {"released by the user", {verdict("OK")}, "OK"},
          {"another value out", {values("62.011;62.040")}, "OK"}}},
        {"an unjudged line stays unjudged",
         kSeat,
         {{"the verdict cleared", {name, verdict("")}, ""}, {"a value out", {values("62.035")}, ""}, {"back in", {values("62.021")}, ""}}},
        {"a new row stays unjudged",
         kNewRow,
         {{"limits and a value out",
           {{"Nominal", QStringLiteral("12.5")}, {"Upper tol.", QStringLiteral("+0.1")}, {"Lower tol.", QStringLiteral("-0.1")}, values("12.7")},
           ""},
          {"back in", {values("12.55")}, ""}}},
    };
    for (const Way way : {Way::kTyped, Way::kHost}) {
        for (const Scenario& s : scenarios) {
            SCOPED_TRACE(std::string(way == Way::kTyped ? "typed: " : "by the host: ") + s.name);
            openReport(kBearingHousing);
            grid = dimensionsGrid();
            ASSERT_NE(grid, nullptr);
            const int row = s.line == kNewRow ? grid->model()->rowCount() - 1 : s.line - 1;
            // A host writes into rows that exist: the user starts the new one.
            if (s.line == kNewRow)
                write(Way::kTyped, row, {name});
            const char* last = "";
            for (const Step& step : s.steps) {
                SCOPED_TRACE(step.name);
                write(way, row, step.cells);
                EXPECT_EQ(shown(row, "Result"), QString::fromLatin1(step.verdict));
                last = step.verdict;
            }
            EXPECT_EQ(savedVerdict(), QString::fromLatin1(last));
            const QStringList printed = printedVerdicts();
            EXPECT_EQ(printed, *last ? QStringList{QString::fromLatin1(last)} : QStringList()) << printed.join(u' ').toStdString();
        }
    }
}

namespace {

const QString kLagergehaeuse = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
const QString kHoleDistance = QStringLiteral("Abstand Bohrungsmitten");  // 72 -0.05 / +0.05, values inside

/// A German session over the German sample report.
class HxZarpForeignVerdicts : public zarp::control::testenv::HostedWindowControl {
protected:
    void SetUp() override
    {
        HostedWindowControl::SetUp();
        startInWindow(QStringLiteral("VDA25"), 1031);
        surface->show();
    }

    /// The sample with the verdict of the hole distance written as word,
    /// as a session of another language saved it.
    QString sampleRatedWith(const QString& word)
    {
        QFile in(kLagergehaeuse);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = in.readAll().split('\n');
        for (QByteArray& line : lines)
            if (line.contains(kHoleDistance.toLatin1()))
                line.replace("^i.O.^", '^' + word.toLatin1() + '^');
        const QString file = path(QStringLiteral("bewertet.bfr"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        return file;
    }
    QTableView* dimensionsGrid() const { return secondPartGrid(surface); }
};

}  // namespace

// A pass another language's session wrote goes stale like the session's
// own once a value goes out, and fails in the session's words.
TEST_F(HxZarpForeignVerdicts, APassInAnotherLanguageFailsWhenAValueGoesOut)
{
    for (const char* word : {"appr.", "zatw."}) {
        SCOPED_TRACE(word);
        openReport(sampleRatedWith(QString::fromLatin1(word)));
        QTableView* grid = dimensionsGrid();
        ASSERT_NE(grid, nullptr);
        const int name = zarp::control::testenv::gridColumn(grid, QStringLiteral("Merkmal"));
        const int values = zarp::control::testenv::gridColumn(grid, QStringLiteral("Istwerte Lieferant"));
        const int verdict = zarp::control::testenv::gridColumn(grid, QStringLiteral("Bewertung"));
        ASSERT_TRUE(name >= 0 && values >= 0 && verdict >= 0);
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r)
            if (grid->model()->index(r, name).data(Qt::EditRole).toString() == kHoleDistance)
                row = r;
        ASSERT_GE(row, 0);
        ASSERT_EQ(grid->model()->index(row, verdict).data(Qt::EditRole).toString(), QString::fromLatin1(word));
        // The grid's first row and column are its captions.
        call(u"SetScrollCell", MemberKind::Method,
             {Variant(int16_t(2)), Variant(int16_t(row + 1)), Variant(int16_t(values + 1)), Variant(QStringLiteral("72.018;72.2"))});
        EXPECT_EQ(grid->model()->index(row, verdict).data(Qt::EditRole).toString(), QStringLiteral("n.i.O."));
    }
}
