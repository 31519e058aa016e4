// The board form on a board of 3,991 components: the picture drawn with
// every component marked (the calibration's Apply), then drawn again with
// the components inside the selection frame taken into the list and the
// detail view. The floor is a bare QPainter drawing the same picture twice
// and the same red boxes on an image of the view's size, timed in the same
// run. The goal: the form's work in at most twice the floor.
#include "bench/BenchMain.h"
#include "maskctl/defects/frmPlatine.h"
#include "platform/ui/Prompter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

using zarp::mask::defects::frmPlatine;

namespace {

constexpr int kPoints = frmPlatine::kMaxPunkte;
// A view of 2895 x 2295 twips, as the form's design.
constexpr int32_t kInnerWidth = 2895 + 2895 + 150 + 255, kInnerHeight = 2295 + 450 + 255;

/// Component i on a grid over the board's 5000 x 3000 (1/100 mm halves).
QPointF place(int i) { return {40.0 + (i % 79) * 60.0, 40.0 + (i / 79) * 55.0}; }

}  // namespace

static void BM_RatioBoardMarkAndTakeToBarePainter(benchmark::State& state)
{
    QTemporaryDir dir;
    QImage board(1000, 600, QImage::Format_RGB32);
    board.fill(QColor(0, 90, 40));
    board.setDotsPerMeterX(10000);
    board.setDotsPerMeterY(10000);
    board.save(QDir(dir.path()).filePath(QStringLiteral("B_b.png")));

    frmPlatine form{zarp::platform::Prompter::installed()};
    for (int i = 0; i < kPoints; ++i)
        form.AddPunkt(QStringLiteral("A^R%1^%2^%3^90^^^0^").arg(i).arg(place(i).x()).arg(place(i).y()));
    // Board coordinates are view twips: x as it is, y = 3000 - (-1) * y - 3000.
    form.setKalStr(QStringLiteral("1^-1^0^-3000^65280^0^1^"));
    form.LoadBild(dir.path(), QStringLiteral("B"), QStringLiteral(".png"));
    form.resize(kInnerWidth, kInnerHeight);
    const QRect frame = form.shape();

    // The floor's own picture and view, of the same sizes.
    const QImage picture = QImage(QDir(dir.path()).filePath(QStringLiteral("B_b.png")));
    QImage view(form.canvas().size(), QImage::Format_RGB32);
    const QRectF target(0, 0, form.bildX(), form.bildY());
    std::vector<QPointF> inside;
    for (int i = 0; i < kPoints; ++i)
        if (frame.contains(place(i).toPoint()) && place(i).x() > frame.left() && place(i).y() > frame.top())
            inside.push_back(place(i));

    // Both warmed and timed in every iteration in this thread's CPU time,
    // the medians compared; the work is the components marked and taken.
    zarp::bench::compareToFloor(
        state, "form",
        [&] {
            const zarp::bench::Run r = zarp::bench::timed([&] {
                form.btnTest();
                form.mouseRelease(true, 0, 0);
                return zarp::bench::Work{};
            });
            const long long marked = form.count();
            const long long taken = form.lstBox().size();
            // The next release lets the frame follow the mouse again.
            form.mouseRelease(true, 0, 0);
            return zarp::bench::Run{r.ns, {marked, taken}};
        },
        [&] {
            return zarp::bench::timed([&] {
                long long marked = 0, taken = 0;
                {
                    view.fill(Qt::white);
                    QPainter p(&view);
                    p.scale(1.0 / 15, 1.0 / 15);
                    p.drawImage(target, picture);
                    for (int i = 0; i < kPoints; ++i, ++marked)
                        p.fillRect(QRectF(place(i), QSizeF(50, 50)), Qt::red);
                }
                {
                    view.fill(Qt::white);
                    QPainter p(&view);
                    p.scale(1.0 / 15, 1.0 / 15);
                    p.drawImage(target, picture);
                    for (const QPointF& at : inside) {
                        p.fillRect(QRectF(at, QSizeF(60, 60)), Qt::red);
                        ++taken;
                    }
                }
                return zarp::bench::Work{marked, taken};
            });
        });
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_RatioBoardMarkAndTakeToBarePainter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(51);

int main(int argc, char** argv) { return runBenchmarksIn<QGuiApplication>(argc, argv); }
