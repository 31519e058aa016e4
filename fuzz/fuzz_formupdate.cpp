// The form-update lines a host sends the report control (SendFileStr): every
// input line is one protocol line. Downloads are asked of a closed port on
// this machine, whatever server a line names. Whatever the lines, nothing
// is written outside the report-type folders.
#include "fuzz/FuzzEnv.h"

#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/FormServerExchange.h"

#include <QDir>
#include <QDirIterator>

#include <map>

namespace {

class QuietHost : public zarp::model::FormServerExchange::Host {
public:
    void VarCommand(int16_t, const QString&) override {}
    void MessEnd() override {}
    void ende() override {}
    void showPanel(const QString&, int) override {}
    void setProgress(int) override {}
    void setFileLabel(const QString&) override {}
    void hidePanel() override {}
    void message(const QString&, bool) override {}
};

/// Every file below folder outside the report-type folders, with its bytes.
std::map<QString, QByteArray> outsideTypeFolders(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(folder).relativeFilePath(file);
        if (rel == u"daten" || rel == u"vorlagen" || rel.startsWith(u"daten/") || rel.startsWith(u"vorlagen/"))
            continue;
        files[rel] = it.fileInfo().isDir() ? QByteArray("<folder>") : zarp::fuzz::readFile(file);
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarp;
    if (!fuzz::begin(size, foundation::resetLibraryState))
        return -1;
    const QString base = fuzz::workDir() + QStringLiteral("/formupdate/");
    QDir(base).removeRecursively();
    for (const char* folder : {"daten", "vorlagen/sub", "other"})
        QDir().mkpath(base + QLatin1String(folder));
    QFile keep(base + QStringLiteral("machine.reg"));
    if (!keep.open(QIODevice::WriteOnly) || keep.write("REGEDIT4\n") < 0)
        fuzz::fail("store not written");
    keep.close();
    foundation::lib<foundation::LibraryPaths>().DatenPfad = base;
    const auto before = outsideTypeFolders(base);
    {
        QuietHost host;
        model::FormServerExchange exchange(host);
        exchange.setPathName(base + QStringLiteral("zarp"));
        const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
        for (const QString& line : lines.mid(0, 200))
            exchange.SendFileStr(line.startsWith(u"HTTP_HOST_PORT") ? QStringLiteral("HTTP_HOST_PORT=127.0.0.1^9") : line);
    }
    if (outsideTypeFolders(base) != before)
        fuzz::fail("a file outside the report-type folders changed");
    return 0;
}
