// Exchange files of the transfer-file control: 100,000 lines of 100
// characters through AddData, the save and a read back to SendData, against
// the floor of keeping the same lines in a list, writing them as UTF-16 with
// QSaveFile and reading them back with QFile, both timed in every iteration.
// Both replace the file of the iteration before (the control after asking,
// answered with Yes). The goal: at most 1.5 times the floor.
#include "BenchMain.h"
#include "BenchPrompter.h"

#include "maskctl/transfer/RivoAustausch.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <utility>

#include <sys/stat.h>

namespace {

constexpr int kLines = 100000;

QStringList benchLines()
{
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines << QStringLiteral("%1^").arg(i, 8, 10, QLatin1Char('0')).leftJustified(100, QLatin1Char('m'));
    return lines;
}

/// The floor; the lines and characters read back.
zarp::bench::Work bare(const QStringList& lines, const QString& file)
{
    QStringList kept;
    for (const QString& l : lines)
        kept.append(l);
    {
        // QString holds UTF-16 already: on this little-endian machine its
        // code units are the file's bytes. QSaveFile buffers the writes.
        QSaveFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("\xFF\xFE", 2);
        for (const QString& l : std::as_const(kept)) {
            out.write(reinterpret_cast<const char*>(l.utf16()), l.size() * 2);
            out.write("\r\0\n\0", 4);
        }
        out.commit();
    }
    // Read in chunks of 64 KB, as a large file is read, and cut the lines.
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    in.read(2);
    zarp::bench::Work read;
    QString rest;
    QByteArray chunk;
    while (!(chunk = in.read(64 * 1024)).isEmpty()) {
        rest.append(QStringView(reinterpret_cast<const char16_t*>(chunk.constData()), chunk.size() / 2));
        qsizetype from = 0, end;
        while ((end = rest.indexOf(QLatin1String("\r\n"), from)) >= 0) {
            read.values += QStringView(rest).mid(from, end - from).toString().size();
            ++read.lines;
            from = end + 2;
        }
        rest.remove(0, from);
    }
    return read;
}

ino_t fileInode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

static void BM_RatioExchangeSaveAndReadToBareUtf16(benchmark::State& state)
{
    const QStringList lines = benchLines();
    QTemporaryDir dir;
    const QString bareFile = dir.filePath(QStringLiteral("bare.txt"));
    const QString target = dir.filePath(QStringLiteral("x.hxp"));
    zarp::bench::AnsweringPrompter replace(zarp::platform::Prompter::Yes);
    zarp::platform::PrompterScope scope(replace);
    ino_t inode = 0;
    int written = 0, runs = 0;
    // Both warmed and timed in every iteration in this thread's CPU time,
    // the medians compared; the work is the lines and characters each read
    // back.
    zarp::bench::compareToFloor(
        state, "own",
        [&] {
            zarp::bench::Work read;
            const double t = threadCpuNs();
            zarp::mask::transfer::RivoAustausch store{zarp::platform::Prompter::installed()};
            zarp::mask::transfer::RivoAustauschEvents events;
            events.sendData = [&](const QString& s) {
                read.values += s.size();
                ++read.lines;
            };
            store.setEvents(events);
            for (const QString& l : lines)
                store.AddData(l);
            const bool saved = store.save(target, QStringLiteral("x.hxp"));
            store.readTransferFile(target);
            const double ns = threadCpuNs() - t;
            // A save puts a new file in place of the old one: a new inode.
            const ino_t before = std::exchange(inode, fileInode(target));
            ++runs;
            if (saved && inode != 0 && inode != before)
                ++written;
            return zarp::bench::Run{ns, read};
        },
        [&] { return zarp::bench::timed([&] { return bare(lines, bareFile); }); });
    state.counters["goal_ratio"] = 1.5;
    if (written != runs)
        state.SkipWithError("the control did not write its file in every run");
}
BENCHMARK(BM_RatioExchangeSaveAndReadToBareUtf16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv) { return runBenchmarksIn<QApplication>(argc, argv); }
