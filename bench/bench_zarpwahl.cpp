// The report explorer against a bare tree and table model in the same run:
// a host feeds 10,000 report records one by one (AddZarp), builds the tree
// with counts (DoWork) and the user clicks the root, which lists them all;
// the explorer is shown in its widget. The floor groups the same records
// into a QStandardItemModel tree of three levels with the same node texts
// and fills a QStandardItemModel table with the same cells, both shown in
// their views. Both sides are warmed and timed in every iteration, the
// medians compared; the goal is a ratio of at most 2.
#include "bench/BenchMain.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/StringTable.h"
#include "reportlib/settings/ZarpWahl.h"
#include "reportlib/settings/ui/ZarpWahlWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

using namespace zarp;

namespace {

constexpr int kRecords = 10000;
const QString kSym = QStringLiteral("f_typ^l_b_nr^a_b_nr^l_name1^datum^menge^");
const QString kLbl = QStringLiteral("Report type^Supplier no.^Report no.^Supplier^Date^Quantity^");
const QString kLineal = QStringLiteral("a_b_nr^f_typ^l_name1^datum^menge^");
// Symbol positions of the columns and of the three tree levels.
const int kColumns[] = {2, 0, 3, 4, 5};
const int kLevels[] = {0, 1, 2};

struct Environment {
    QTemporaryDir dir;
    Environment()
    {
        qputenv("ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
        qputenv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("user.reg")).toLocal8Bit());
        qputenv("ZARP_USER_DIR", dir.filePath(QStringLiteral("state")).toLocal8Bit());
        platform::RegistryStore::resetDefaults();
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                     dir.filePath(QStringLiteral("data/")));
        settings::ZarpWahlWidget::install();
    }
};

Environment& environment()
{
    static Environment e;
    return e;
}

/// Ten report types, 200 suppliers, one report number each.
std::vector<QString> records()
{
    std::vector<QString> out;
    out.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        out.push_back(QStringLiteral("TYP%1^L%2^A%3^Supplier %2^%4.%5.23^%6^")
                          .arg(i % 10)
                          .arg(i % 200)
                          .arg(100000 + i)
                          .arg(1 + i % 28, 2, 10, QChar(u'0'))
                          .arg(1 + i % 12, 2, 10, QChar(u'0'))
                          .arg((i * 37) % 1000));
    return out;
}

/// The explorer; the work is the reports its list shows (timed: rows).
bench::Run explorer(const std::vector<QString>& rows)
{
    const double t = threadCpuNs();
    auto c = std::make_shared<settings::ZarpWahl>();
    settings::ZarpWahlWidget w(*c);
    w.resize(1200, 800);
    w.show();
    c->SetLanguage(1033);
    c->setLngZarps(0);
    c->setZarpSym(kSym);
    c->setZarpLbl(kLbl);
    c->setLineal(kLineal);
    for (int16_t n = 1; n <= 4; ++n)
        c->AddTreeReihe(n, QStringLiteral("f_typ^l_b_nr^a_b_nr^"));
    c->AddIdentSym(QStringLiteral("a_b_nr"));
    for (const QString& r : rows)
        c->AddZarp(r);
    c->DoWork();
    c->NodeClick(c->tree().roots().front());
    QApplication::processEvents();
    const bench::Work listed{w.grid().rows() - w.grid().fixedRows(), 0};
    c->UserControl_Terminate();
    return {threadCpuNs() - t, listed};
}

/// The floor: the same node texts under the same three levels, the children
/// sorted, and the same cells in a table, each in its view.
bench::Run floor(const std::vector<QString>& rows)
{
    const double t = threadCpuNs();
    QStandardItemModel tree;
    QTreeView treeView;
    treeView.setModel(&tree);
    treeView.show();
    QStandardItemModel table;
    QTableView tableView;
    tableView.setModel(&table);
    tableView.resize(900, 800);
    tableView.show();
    auto* root = new QStandardItem(QStringLiteral("Reports"));
    tree.appendRow(root);
    QHash<QStandardItem*, QHash<QString, QStandardItem*>> children;
    table.setColumnCount(5);
    for (const QString& r : rows) {
        const QStringList parts = r.split(u'^');
        QStandardItem* node = root;
        for (int level : kLevels) {
            const QString v = parts.value(level);
            QStandardItem*& child = children[node][v];
            if (!child) {
                child = new QStandardItem(v);
                node->appendRow(child);
            }
            node = child;
        }
    }
    tree.sort(0);
    QList<QStandardItem*> cells;
    for (const QString& r : rows) {
        const QStringList parts = r.split(u'^');
        cells.clear();
        for (int c : kColumns)
            cells.append(new QStandardItem(parts.value(c)));
        table.appendRow(cells);
    }
    QApplication::processEvents();
    return {threadCpuNs() - t, {table.rowCount(), 0}};
}

}  // namespace

// Both warmed (fonts, styles and the log folder are set up once per
// process, not per explorer) and timed in every iteration in this thread's
// CPU time, the medians compared; the work is the reports each lists.
static void BM_RatioExplorerToBareModels(benchmark::State& state)
{
    environment();
    const std::vector<QString> rows = records();
    bench::compareToFloor(state, "explorer", [&] { return explorer(rows); }, [&] { return floor(rows); });
}
BENCHMARK(BM_RatioExplorerToBareModels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
