#pragma once
// The floors of loading, and of loading and saving, a report file: the same
// file work without the report model (bench_reportfile, bench_desksave).
#include "bench/Ratio.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

/// The lean floor of loading a report file: its bytes read and decoded
/// from the code page, the text split into lines (CR LF or LF) and each
/// line kept as a text of its own. The lines; -1 when the file cannot be
/// read.
inline qsizetype floorLoad(const QString& in, QList<QString>& lines)
{
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = zarp::platform::TextFile::decode(f.readAll());
    lines.clear();
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
        lines << (line.endsWith(u'\r') ? line.chopped(1) : line).toString();
    return lines.size();
}

/// The values in a characteristic line (its fields between "^" that are
/// not empty), added to w, and the line itself when it holds any: a grid
/// may show an empty row for entering the next line.
inline void addLineWork(QStringView line, zarp::bench::Work& w)
{
    long long values = 0;
    for (QStringView field : line.split(u'^'))
        values += field.isEmpty() ? 0 : 1;
    w.values += values;
    w.lines += values ? 1 : 0;
}

/// What a report holds of the lines given: its characteristic lines
/// ("MERK=") and the values in them (see addLineWork). Counted outside any
/// timed part, to check that a floor and the program did the same work.
inline zarp::bench::Work reportWork(const QList<QString>& lines)
{
    zarp::bench::Work w;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("MERK=")))
            addLineWork(QStringView(line).sliced(5), w);
    return w;
}

/// reportWork of a report file.
inline zarp::bench::Work reportFileWork(const QString& file)
{
    QList<QString> lines;
    floorLoad(file, lines);
    return reportWork(lines);
}

// The floor: the same file work as a load and save without the report
// model. The file is read and decoded, split into lines that own their
// text (as the report keeps its lines) and each line into its "^" fields,
// joined again field by field, encoded and written through a temporary
// file that is synced and renamed over the target.
inline qsizetype floorLoadSave(const QString& in, const QString& out)
{
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    zarp::platform::TextEncoding encoding = zarp::platform::TextEncoding::Ansi;
    QList<QString> lines;
    {
        const QString text = zarp::platform::TextFile::decode(f.readAll(), &encoding);
        for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
            lines << (line.endsWith(u'\r') ? line.chopped(1) : line).toString();
    }
    f.close();
    qsizetype size = 0;
    for (const QString& l : std::as_const(lines))
        size += l.size() + 2;
    QString joined;
    joined.reserve(size);
    std::vector<QStringView> fields;
    for (const QString& line : std::as_const(lines)) {
        fields.clear();
        for (QStringView field : QStringView(line).split(u'^'))
            fields.push_back(field);
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i)
                joined += u'^';
            joined += fields[i];
        }
        joined += QStringLiteral("\r\n");
    }
    return zarp::platform::AtomicFile::write(out, zarp::platform::TextFile::encodeRaw(joined, encoding)) ? lines.size() : -1;
}
