// The sample reports of examples/ as the desktop program opens, saves and
// prints them: a save without an edit gives back the file byte for byte, and
// the PDF file of each keeps every cell text inside its grid column, draws no
// word over another and shows the values of its geometric-tolerance frames.
#include "host/tests/DeskTestEnv.h"

#include "platform/pdf/tests/PdfTestTools.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;

namespace {

/// Every sample report the program prints; the cover-only one has no grid
/// but still has head fields on its pages.
const char* const kPrintedSamples[] = {
    "vda25_lagergehaeuse.bfr", "vda25eng_bearing_housing.bfr", "vda25_erstmuster.bfr", "vda25_deckblatt.bfr",
    "tulvor_neu_nester.bfr",
};

/// Lines of a definition or report file of the installation (Windows-1252,
/// CR LF; the keys and numbers we read are ASCII).
QStringList fileLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
}

QString valueOf(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines)
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

/// One grid column of a print form, in points from the page's top left
/// (form units are twentieths of a point).
struct Column {
    QString sym;
    double left = 0, right = 0;
};

/// The grid of one print form definition: the band of its characteristic
/// rows and its columns.
struct FormGrid {
    QString name;
    double top = 0, bottom = 0;
    std::vector<Column> columns;

    /// The column a word starting at x belongs to (form units round to
    /// twentieths of a point, so a text may start a hair left of its column).
    const Column* columnAt(double x, double slack) const
    {
        const Column* found = nullptr;
        for (const Column& c : columns)
            if (c.left <= x + slack)
                found = &c;
        return found;
    }
};

/// The print form definitions of the report type of `report`, keyed by the
/// name of their printed form picture (the name its footer shows).
std::multimap<QString, FormGrid> formGridsOf(const QString& report)
{
    const QString daten = zarp::platform::Installation::root() + QStringLiteral("/daten/");
    const QString type = valueOf(fileLines(report), QStringLiteral("TYP")).toLower();
    std::multimap<QString, FormGrid> grids;
    for (const QString& line : fileLines(daten + type + QStringLiteral(".zrp"))) {
        if (!line.startsWith(QLatin1String("DISFORM=")))
            continue;
        const QStringList def = fileLines(daten + line.mid(8));
        FormGrid g;
        g.name = valueOf(def, QStringLiteral("NAME"));
        const QStringList geom = valueOf(def, QStringLiteral("GEOM")).split(u',');
        g.top = geom.value(4).toDouble() / 20;
        g.bottom = (geom.value(4).toDouble() + geom.value(3).toDouble()) / 20;
        for (const QString& l : def) {
            if (!l.startsWith(QLatin1String("SPOS=")))
                continue;
            const QStringList f = l.mid(5).split(u',');
            const double x = f.value(2).toDouble() / 20;
            g.columns.push_back({f.value(0), x, x + f.value(3).toDouble() / 20});
        }
        const QString picture = QFileInfo(valueOf(def, QStringLiteral("PRINTFORM"))).completeBaseName();
        grids.emplace(picture, g);
    }
    return grids;
}

class SampleReports : public DeskWindowTest {
protected:
    /// Opens `file` in the desktop program's window through File > Open,
    /// hands the window to `use` and closes the report again.
    template <typename Use>
    void withOpenReport(const QString& file, Use use)
    {
        MainWindow w;
        openThroughFileMenu(w, file);
        EXPECT_TRUE(w.docOpen()) << file.toStdString();
        if (!w.docOpen())
            return;
        use(w);
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Cancel processing?"));
        w.mnuFileClose_Click();
    }

    /// The PDF file of a sample, written by the report control the desktop
    /// program hosts (PDF without the print dialog, as a host asks for it).
    QString printedSample(const QString& name)
    {
        const QString pdf = path(QFileInfo(name).completeBaseName() + QStringLiteral(".pdf"));
        withOpenReport(sample(name, name), [&](MainWindow& w) {
            auto call = [&](const char16_t* member, std::vector<Variant> args) {
                return w.reportControl()->invoke(QStringView(member), MemberKind::Method, std::move(args));
            };
            call(u"SetFlag_Event", {Variant(QString()), Variant(int16_t(12))});
            EXPECT_EQ(call(u"CreatePDFFile", {Variant(pdf)}).toInteger(), -1) << name.toStdString();
        });
        return pdf;
    }
};

/// The cell texts of a printed page, word by word, in the columns of the
/// page's print form definitions.
struct GridWord {
    zarp::pdf::testtools::Word word;
    const FormGrid* grid = nullptr;
    const Column* column = nullptr;
};

// Half a point covers the rounding of form units and glyph edges; a text
// drawn one point larger than it was measured overruns by far more.
constexpr double kSlack = 0.5;

std::vector<GridWord> gridWords(const std::vector<zarp::pdf::testtools::Word>& page, const std::multimap<QString, FormGrid>& grids)
{
    std::vector<const FormGrid*> own;
    for (const auto& w : page)
        for (auto [it, end] = grids.equal_range(w.text); it != end; ++it)
            own.push_back(&it->second);
    std::vector<GridWord> words;
    for (const FormGrid* g : own) {
        if (g->columns.empty())
            continue;
        for (const auto& w : page)
            if (w.yMin >= g->top && w.yMin < g->bottom)
                words.push_back({w, g, g->columnAt(w.xMin, kSlack)});
    }
    return words;
}

TEST_F(SampleReports, NoPrintedCellTextCrossesItsColumn)
{
    // With the desktop's automatic decimals, as a user prints them: a
    // nominal 62 of a line whose limits carry three decimals prints as
    // 62.000, the widest nominal of the samples.
    for (const char* name : kPrintedSamples) {
        SCOPED_TRACE(name);
        const QString pdf = printedSample(QString::fromLatin1(name));
        const auto grids = formGridsOf(path(QString::fromLatin1(name)));
        const auto pages = zarp::pdf::testtools::wordsByPage(pdf);
        ASSERT_FALSE(pages.empty());
        int gridPages = 0;
        QStringList crossing;
        for (size_t p = 0; p < pages.size(); ++p) {
            const auto words = gridWords(pages[p], grids);
            if (!words.empty())
                ++gridPages;
            for (const GridWord& g : words) {
                if (g.column && g.word.xMax <= g.column->right + kSlack)
                    continue;
                crossing << QStringLiteral("page %1, %2 column %3: \"%4\" %5-%6 beyond %7")
                                .arg(p + 1)
                                .arg(g.grid->name, g.column ? g.column->sym : QStringLiteral("(none)"), g.word.text)
                                .arg(g.word.xMin)
                                .arg(g.word.xMax)
                                .arg(g.column ? g.column->right : 0.0);
            }
        }
        if (QString::fromLatin1(name) != u"vda25_deckblatt.bfr") {
            EXPECT_GT(gridPages, 0) << "no page shows characteristic rows";
        }
        EXPECT_TRUE(crossing.isEmpty()) << crossing.size() << " words cross their column:\n" << crossing.join(u'\n').toStdString();
    }
}

TEST_F(SampleReports, NoTwoWordsOfAPageShareABox)
{
    // Both languages, with the desktop's column list: a row that runs on
    // to the next page must not be drawn over the rows that follow it.
    for (const char* name : kPrintedSamples) {
        SCOPED_TRACE(name);
        const QString pdf = printedSample(QString::fromLatin1(name));
        const auto pages = zarp::pdf::testtools::wordsByPage(pdf);
        ASSERT_FALSE(pages.empty());
        QStringList shared;
        for (size_t p = 0; p < pages.size(); ++p) {
            const auto& words = pages[p];
            for (size_t i = 0; i < words.size(); ++i) {
                for (size_t j = i + 1; j < words.size(); ++j) {
                    const auto &a = words[i], &b = words[j];
                    // Neighbouring words and lines may touch; words drawn
                    // over each other overlap by most of their height.
                    const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                    const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                    if (across > kSlack && down > 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin))
                        shared << QStringLiteral("page %1: \"%2\" and \"%3\" at %4, %5").arg(p + 1).arg(a.text, b.text).arg(a.xMin).arg(a.yMin);
                }
            }
        }
        EXPECT_TRUE(shared.isEmpty()) << shared.size() << " pairs of words share a box:\n" << shared.join(u'\n').toStdString();
    }
}

TEST_F(SampleReports, GeometricToleranceFramesShowTheirTolerance)
{
    // The tolerance stands in the frame's value box right after the frame,
    // before the rest of the characteristic's text.
    const struct {
        const char* report;
        const char* shown;
    } cases[] = {
        {"vda25_lagergehaeuse.bfr", "0.008 Lagersitz"},
        {"vda25_lagergehaeuse.bfr", "0.05 Dichtfläche"},
        {"vda25_lagergehaeuse.bfr", "0.3 Deckelfläche"},
        {"vda25eng_bearing_housing.bfr", "0.05 sealing face"},
    };
    std::map<QString, std::vector<QString>> linesOf;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const QString report = QString::fromLatin1(c.report);
        if (!linesOf.count(report)) {
            const QString pdf = printedSample(report);
            const auto grids = formGridsOf(path(report));
            std::vector<QString>& lines = linesOf[report];
            for (const auto& page : zarp::pdf::testtools::wordsByPage(pdf)) {
                // The words of the characteristic column, line by line.
                std::map<int, QStringList> byLine;
                for (const GridWord& g : gridWords(page, grids))
                    if (g.column && g.column->sym == u"merkbez")
                        byLine[qRound(g.word.yMax)] << g.word.text;
                for (const auto& [y, words] : byLine)
                    lines.push_back(words.join(u' '));
            }
        }
        const auto& lines = linesOf[report];
        EXPECT_NE(std::find(lines.begin(), lines.end(), QString::fromUtf8(c.shown)), lines.end())
            << "not among the characteristic lines:\n"
            << QStringList(lines.begin(), lines.end()).join(u'\n').toStdString();
    }
}

}  // namespace

namespace {

TEST_F(SampleReports, SavingAnExampleWithoutAnEditKeepsItsBytes)
{
    const struct {
        const char* folder;
        const char* file;
    } cases[] = {
        // Not the English sample: the desktop hands the report control no
        // language suffix, so it reads every VDA25 report against the German
        // type and writes the German part-report names. The English sample
        // keeps its bytes for a host that hands "eng" (the report library's
        // sample report test).
        {ZARP_SOURCE_DIR "/examples/", "vda25_lagergehaeuse.bfr"},
        // The master copy of the copy command is a report of the same kind.
        {"daten/", "Beispiel2.bfr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString source = QString::fromLatin1(c.folder) + QString::fromLatin1(c.file);
        if (QDir::isRelativePath(source))
            source = install() + u'/' + source;
        const QString file = path(QString::fromLatin1(c.file));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(source, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        withOpenReport(file, [](MainWindow& w) { w.mnuFileSave_Click(); });
        const QByteArray before = bytesOf(source), after = bytesOf(file);
        if (after == before)
            continue;
        // The lines that differ, as text, say more than the bytes.
        const QStringList a = QString::fromLatin1(before).split(QStringLiteral("\r\n"));
        const QStringList b = QString::fromLatin1(after).split(QStringLiteral("\r\n"));
        QStringList differ;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                differ << QStringLiteral("line %1\n  was:   %2\n  saved: %3").arg(i + 1).arg(a.value(i), b.value(i));
        ADD_FAILURE() << "the save changed " << differ.size() << " lines:\n" << differ.join(u'\n').toStdString();
    }
}

}  // namespace
