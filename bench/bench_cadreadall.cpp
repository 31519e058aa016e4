// "read_all" of the drawing window on a reader with 5,000 characteristics,
// through the real viewer controls (the markup objects land on a real
// document), against a floor that adds 5,000 nodes with three children each
// to a QStandardItemModel and 15,000 items to a QGraphicsScene: the tree and
// the drawn balloons with no rules at all. Goal: at most 3 times the floor.
//
// The window is opened (Work: document, layers, the 5,000 markers) outside
// the measured time; only the command is measured.
#include "bench/BenchMain.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/frmCAD.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace zarp;
using namespace zarp::cadimport;

namespace {

constexpr int kCharacteristics = 5000;
const QString kDrawing = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");

/// A DXF reader filled with records as a large drawing gives them.
class LargeReader : public clsDXF {
public:
    LargeReader() : clsDXF(zarp::platform::Prompter::installed())
    {
        // Four shapes in turn: a number with tolerances, a radius, a number in
        // parentheses and a thread text; spread over the drawing.
        const QString texts[] = {QStringLiteral("12.5"), QStringLiteral("R 5"), QStringLiteral("(30)"), QStringLiteral("M8 x 1")};
        for (int k = 0; k < kCharacteristics; ++k) {
            clsCADData& d = m_arrCADData.open();
            d.sollwert = texts[k % 4];
            if (k % 4 == 0) {
                d.ot = QStringLiteral("0,1");
                d.ut = QStringLiteral("-0,1");
            }
            d.EntityNumber = QString::number(1000 + k);
            d.XKoordinate = QString::number(100 + (k % 100) * 0.5);
            d.YKoordinate = QString::number(50 + (k / 100) * 0.8);
            m_arrCADData.commit();
        }
    }
};

struct Environment {
    QTemporaryDir dir;
    std::shared_ptr<LargeReader> reader = std::make_shared<LargeReader>();

    Environment()
    {
        platform::ownStringTable().LangNr = 1033;
        QLocale::setDefault(QLocale::c());
        qputenv("ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
        qputenv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("user.reg")).toLocal8Bit());
        qputenv("ZARP_USER_DIR", dir.filePath(QStringLiteral("state")).toLocal8Bit());
        platform::RegistryStore::resetDefaults();
        com::ClassFactory::instance().registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
    }
};

Environment& environment()
{
    static Environment e;
    return e;
}

/// A window opened for stamping on the drawing with the large reader.
std::shared_ptr<frmCAD> openWindow()
{
    auto w = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
    w->m_sFilePath = kDrawing;
    w->clsCAD = environment().reader;
    w->Work();
    return w;
}

/// Runs "read_all"; the number of characteristics it shows.
int readAll(frmCAD& w)
{
    w.Toolbar1_ButtonClick(QStringLiteral("read_all"), 0);
    return w.lblAnzahl;
}

/// The floor: the same number of tree rows and drawn items, bare, into
/// model and scene. Rows under the root and their children.
zarp::bench::Work floorTreeAndScene(QStandardItemModel& model, QGraphicsScene& scene)
{
    QStandardItem* root = new QStandardItem(QStringLiteral("Merkmale"));
    model.appendRow(root);
    zarp::bench::Work w;
    for (int k = 0; k < kCharacteristics; ++k) {
        auto* node = new QStandardItem(QString::number(k + 1));
        for (const QString& v : {QStringLiteral("Nominal 12.5"), QStringLiteral("Upper 0.1"), QStringLiteral("Lower -0.1")})
            node->appendRow(new QStandardItem(v));
        root->appendRow(node);
        const double x = (k % 100) * 0.5, y = (k / 100) * 0.8;
        scene.addPolygon(QPolygonF{{x + 0.15, y}, {x - 0.1, y + 0.11}, {x + 0.2, y + 0.3}});
        scene.addEllipse(x - 0.15, y - 0.15, 0.3, 0.3);
        scene.addSimpleText(QString::number(k + 1))->setPos(x, y);
    }
    w.lines = root->rowCount();
    return w;
}

}  // namespace

static void BM_ReadAll5000(benchmark::State& state)
{
    environment();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openWindow();
        state.ResumeTiming();
        if (readAll(*w) != kCharacteristics)
            state.SkipWithError("read_all failed");
        state.PauseTiming();
        w->Form_Unload();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadAll5000)->Unit(benchmark::kMillisecond);

static void BM_FloorTreeAndScene(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model;
        QGraphicsScene scene;
        benchmark::DoNotOptimize(floorTreeAndScene(model, scene));
    }
}
BENCHMARK(BM_FloorTreeAndScene)->Unit(benchmark::kMillisecond);

// Both warmed and timed in every iteration, the window opened and closed
// and the floor's model and scene made and dropped outside the timed part;
// the work is the characteristics shown. Goal: at most 3.
static void BM_RatioReadAllToFloor(benchmark::State& state)
{
    environment();
    zarp::bench::compareToFloor(
        state, "read_all",
        [] {
            auto w = openWindow();
            const double t = threadCpuNs();
            const int shown = readAll(*w);
            const double ns = threadCpuNs() - t;
            w->Form_Unload();
            return zarp::bench::Run{ns, {shown, 0}};
        },
        [] {
            QStandardItemModel model;
            QGraphicsScene scene;
            return zarp::bench::timed([&] { return floorTreeAndScene(model, scene); });
        });
}
BENCHMARK(BM_RatioReadAllToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
