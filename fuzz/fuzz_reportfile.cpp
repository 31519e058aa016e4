// Report files: any bytes are loaded; a report that loads is saved, and the
// saved file loads again with the same header values. A file the writer
// made saves back to the same bytes (the first save may still settle the
// form of what was read, for example an empty header line).
#include "fuzz/ReportHarness.h"

#include "platform/text/TextFile.h"
#include "reportlib/model/Zarp.h"

using zarp::fuzz::ReportHarness;

namespace {

// The values of the header fields, without the empty ones at the end: a
// report that never had a header line and one with an empty value for each
// field are the same, and a value beyond the last field has no field to
// keep it. A lone CR or LF in a value is saved as the format's one line
// break, CR LF.
QStringList headerValues(const ReportHarness& h)
{
    const zarp::model::Bericht* b = h.typ.bericht();
    if (!b || !b->zrpZarp())
        return {};
    const qsizetype fields = b->zrpZarp()->SymString().count(u'^');
    QStringList values = b->zrpZarp()->DataString().split(u'^').mid(0, fields);
    while (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    for (QString& v : values) {
        v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        v.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }
    return values;
}

QString text(const QByteArray& bytes) { return zarp::platform::TextFile::decode(bytes); }

// Loads the file and saves it to `out`; the header values of the loaded report.
std::optional<QStringList> loadAndSave(const QString& in, const QString& out, bool unicode, bool mustLoad)
{
    ReportHarness h(unicode);
    if (h.engine.LoadMessWerte(in) != -1) {
        if (mustLoad)
            zarp::fuzz::fail("a saved report does not load again", text(zarp::fuzz::readFile(in)));
        return std::nullopt;
    }
    if (!h.engine.SendMessWerte(out))
        zarp::fuzz::fail("a loaded report cannot be saved", text(zarp::fuzz::readFile(in)));
    return headerValues(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString in = zarp::fuzz::writeInput(QStringLiteral("in.bfr"), data, size);
    // A UTF-16 file is written back as UTF-16.
    const bool unicode = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const QString dir = zarp::fuzz::workDir();
    const QString first = dir + QStringLiteral("/first.bfr");
    const QString second = dir + QStringLiteral("/second.bfr");
    const QString third = dir + QStringLiteral("/third.bfr");

    const auto loaded = loadAndSave(in, first, unicode, false);
    if (!loaded)
        return 0;
    const auto reloaded = loadAndSave(first, second, unicode, true);
    if (*reloaded != *loaded)
        zarp::fuzz::fail("the saved report has other header values",
                         loaded->join(u'^') + QStringLiteral("\n--- saved:\n") + text(zarp::fuzz::readFile(first)) +
                             QStringLiteral("\n--- loaded again:\n") + reloaded->join(u'^'));
    loadAndSave(second, third, unicode, true);
    const QByteArray once = zarp::fuzz::readFile(second);
    const QByteArray twice = zarp::fuzz::readFile(third);
    if (once != twice)
        zarp::fuzz::fail("saving a saved report again changes the file",
                         text(once) + QStringLiteral("\n--- saved again:\n") + text(twice));
    return 0;
}
