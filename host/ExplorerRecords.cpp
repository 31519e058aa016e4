#include "host/ExplorerRecords.h"

#include "common/modTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>

namespace zarp::host {

namespace {

// A cover sheet's lines come before the first part report; a file that
// does not reach one within this many lines is read no further.
constexpr int kMaxHeadLines = 200;

/// The cover-sheet values of a report file by symbol, with "f_typ" for its
/// type key; empty when the file is no readable report.
QHash<QString, QString> headOf(const QString& path)
{
    QHash<QString, QString> values;
    try {
        auto f = common::modTextFile::OpenTextFileForReading(path);
        if (!f)
            return {};
        QStringList symbols, data;
        for (int n = 0; n < kMaxHeadLines && !f->AtEndOfStream(); ++n) {
            const QString line = f->ReadLine();
            if (line.startsWith(QLatin1String("TYP=")))
                values.insert(QStringLiteral("f_typ"), line.mid(4).trimmed().toUpper());
            else if (line.startsWith(QLatin1String("KOPFSYM=")))
                symbols = line.mid(8).split(u'^');
            else if (line.startsWith(QLatin1String("KOPFDATA=")))
                data = line.mid(9).split(u'^');
            else if (line.startsWith(QLatin1String("BERICHT=")))
                break;
        }
        f->Close();
        if (!values.contains(QStringLiteral("f_typ")))
            return {};
        for (qsizetype i = 0; i < symbols.size(); ++i)
            if (!symbols[i].isEmpty())
                values.insert(symbols[i], data.value(i));
    } catch (const std::exception&) {
        return {};
    }
    return values;
}

}  // namespace

std::vector<ExplorerRecord> readExplorerRecords(const QStringList& folders, const QStringList& symbols)
{
    QStringList files;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        for (const QFileInfo& f : QDir(canonical).entryInfoList({QStringLiteral("*.bfr")}, QDir::Files | QDir::Readable))
            files << f.absoluteFilePath();
    }
    std::sort(files.begin(), files.end());
    std::vector<ExplorerRecord> records;
    for (const QString& file : files) {
        const QHash<QString, QString> head = headOf(file);
        if (head.isEmpty())
            continue;
        ExplorerRecord r{file, {}};
        for (const QString& s : symbols)
            r.values << head.value(s);
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace zarp::host
