// "read_all" of the drawing window on a reader with 5,000 characteristics,
// through the real viewer controls (the markup objects land on a real
// document), against a floor that puts the same rows into a
// QStandardItemModel and the same balloons into a QGraphicsScene: 5,000
// characteristic nodes with the value rows the window shows under each (one
// to four, 12,500 in all) and a pointer, a circle and a number for each
// balloon. The floor knows every row's text beforehand (no rules, no
// reading): it only adds rows and items. Goal: at most 3 times the floor.
//
// Both sides count what they made (characteristics; rows and drawn items),
// and the rows' texts of both are compared once: the floor neither does
// more nor less than the window shows.
//
// The window is opened as the imports show it, its tree view holding the
// nodes (Work: document, layers, the 5,000 markers), outside the measured
// time; only the command is measured, not the painting that follows in the
// event loop (neither side paints). The floor has no view over its model:
// the rows exist without one.
#include "bench/BenchMain.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/frmCAD.h"
#include "reportlib/formats/cad/window/ui/CadWindowWidget.h"
#include "reportlib/foundation/TreeNodes.h"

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

// Four shapes in turn: a number with tolerances, a radius, a number in
// parentheses and a thread text; spread over the drawing.
const QString kTexts[] = {QStringLiteral("12.5"), QStringLiteral("R 5"), QStringLiteral("(30)"), QStringLiteral("M8 x 1")};

/// The value rows the window shows under a characteristic of each shape.
const QList<QStringList>& valueRows()
{
    using platform::ResourceModule::ResText;
    static const QList<QStringList> rows = [] {
        const QString nominal = ResText(1033) + u' ', unit = ResText(1616) + QStringLiteral(": mm");
        return QList<QStringList>{
            {nominal + QStringLiteral("12.5"), ResText(1034) + QStringLiteral(" 0.1"), ResText(1035) + QStringLiteral(" -0.1"), unit},
            {ResText(1032) + QStringLiteral(" R"), nominal + u'5', unit},
            {nominal + QStringLiteral("30"), unit},
            {ResText(1032) + QStringLiteral(" M8 x 1")},
        };
    }();
    return rows;
}

/// A DXF reader filled with records as a large drawing gives them.
class LargeReader : public clsDXF {
public:
    LargeReader() : clsDXF(zarp::platform::Prompter::installed())
    {
        for (int k = 0; k < kCharacteristics; ++k) {
            clsCADData& d = m_arrCADData.open();
            d.sollwert = kTexts[k % 4];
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

/// The drawing window opened for stamping on the drawing with the large
/// reader, on screen as the imports show it: its tree view holds the
/// window's nodes, the view control shows the page.
struct OpenWindow {
    std::shared_ptr<frmCAD> engine = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
    std::unique_ptr<CadWindowWidget> widget = std::make_unique<CadWindowWidget>(*engine);

    OpenWindow()
    {
        engine->m_sFilePath = kDrawing;
        engine->clsCAD = environment().reader;
        engine->Work();
        widget->attachView();
        widget->resize(1200, 820);
        widget->show();
    }
    ~OpenWindow()
    {
        engine->Form_Unload();
        widget.reset();
    }
};

/// Runs "read_all"; the number of characteristics it shows.
int readAll(frmCAD& w)
{
    w.Toolbar1_ButtonClick(QStringLiteral("read_all"), 0);
    return w.lblAnzahl;
}

/// The texts of the characteristic nodes, each followed by its value rows.
QStringList rowTexts(const foundation::TreeNodes& tree)
{
    QStringList out;
    for (const foundation::TreeNode* node : tree.roots().front()->childList()) {
        out << node->Text();
        for (const foundation::TreeNode* value : node->childList())
            out << value->Text();
    }
    return out;
}

QStringList rowTexts(const QStandardItemModel& model)
{
    QStringList out;
    const QStandardItem* root = model.item(0);
    for (int r = 0; r < root->rowCount(); ++r) {
        const QStandardItem* node = root->child(r);
        out << node->text();
        for (int v = 0; v < node->rowCount(); ++v)
            out << node->child(v)->text();
    }
    return out;
}

/// What the window made: the characteristics it shows; the rows below the
/// root and the objects on the balloon layer.
zarp::bench::Work madeByWindow(frmCAD& w, int shown)
{
    const vb::Variant page = w.spicerView()->invoke(u"ActivePageID", com::MemberKind::PropertyGet);
    const vb::Variant balloons = w.spicerDoc()->invoke(u"layerID", com::MemberKind::PropertyGet, {page, vb::Variant(int32_t(2))});
    com::Args args{balloons, vb::Variant(int32_t(0)), vb::Variant()};
    w.spicerMarkup()->invoke(u"ListVectorObjects", com::MemberKind::Method, args);
    return {shown, w.tree().Count() - 1 + args[2].toLong()};
}

/// The floor: the same tree rows and drawn items, bare, into model and
/// scene.
zarp::bench::Work floorTreeAndScene(QStandardItemModel& model, QGraphicsScene& scene)
{
    const QList<QStringList>& values = valueRows();
    QStandardItem* root = new QStandardItem(QStringLiteral("Merkmale"));
    model.appendRow(root);
    zarp::bench::Work w;
    for (int k = 0; k < kCharacteristics; ++k) {
        auto* node = new QStandardItem(QString::number(k + 1));
        for (const QString& v : values[k % 4])
            node->appendRow(new QStandardItem(v));
        root->appendRow(node);
        w.values += 1 + node->rowCount();
        const double x = (k % 100) * 0.5, y = (k / 100) * 0.8;
        scene.addPolygon(QPolygonF{{x + 0.15, y}, {x - 0.1, y + 0.11}, {x + 0.2, y + 0.3}});
        scene.addEllipse(x - 0.15, y - 0.15, 0.3, 0.3);
        scene.addSimpleText(QString::number(k + 1))->setPos(x, y);
        w.values += 3;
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
        auto w = std::make_unique<OpenWindow>();
        state.ResumeTiming();
        if (readAll(*w->engine) != kCharacteristics)
            state.SkipWithError("read_all failed");
        state.PauseTiming();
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
// the work is the characteristics shown and the rows and items made, and
// the rows' texts of the first run of each side must be the same. Goal: at
// most 3.
static void BM_RatioReadAllToFloor(benchmark::State& state)
{
    environment();
    QStringList ourRows, floorRows;
    zarp::bench::compareToFloor(
        state, "read_all",
        [&] {
            OpenWindow w;
            const double t = threadCpuNs();
            const int shown = readAll(*w.engine);
            const double ns = threadCpuNs() - t;
            const zarp::bench::Work made = madeByWindow(*w.engine, shown);
            if (ourRows.isEmpty())
                ourRows = rowTexts(w.engine->tree());
            return zarp::bench::Run{ns, made};
        },
        [&] {
            QStandardItemModel model;
            QGraphicsScene scene;
            const zarp::bench::Run r = zarp::bench::timed([&] { return floorTreeAndScene(model, scene); });
            if (floorRows.isEmpty())
                floorRows = rowTexts(model);
            return r;
        });
    if (ourRows != floorRows)
        state.SkipWithError("the floor's rows are not the ones the window shows");
}
BENCHMARK(BM_RatioReadAllToFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
