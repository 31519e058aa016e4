#pragma once
// The floors of reading and of loading and saving a report file: the same
// file work without the report model (bench_reportfile, bench_desksave).
#include "platform/text/AtomicFile.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>

#include <charconv>
#include <vector>

/// What the read floor leaves: the decoded text, each "^" field of each
/// line as a view into it, and the fields that are numbers converted.
struct FloorRead {
    QString text;
    std::vector<QStringView> fields;
    std::vector<double> numbers;
    qsizetype lines = 0;
};

/// The field as a number when it is one (ASCII digits with an optional
/// sign and point): narrowed to bytes and converted with from_chars.
inline bool floorNumber(QStringView field, double& value)
{
    char bytes[64];
    qsizetype n = field.size();
    if (n == 0 || n >= qsizetype(sizeof bytes))
        return false;
    const QChar* p = field.data();
    qsizetype from = p[0] == u'+' ? 1 : 0;
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80)
            return false;
        bytes[i - from] = char(c);
    }
    n -= from;
    const auto [end, error] = std::from_chars(bytes, bytes + n, value);
    return error == std::errc() && end == bytes + n;
}

/// The least work any program must do to read a report file: its bytes
/// read and decoded from the code page, the text split into lines (CR LF
/// or LF) and each line into its "^" fields, and every field that is a
/// number converted. The lines read; -1 when the file cannot be read.
inline qsizetype floorRead(const QString& in, FloorRead& out)
{
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    out.text = zarp::platform::TextFile::decode(f.readAll());
    f.close();
    out.fields.clear();
    out.numbers.clear();
    out.lines = 0;
    const QStringView text(out.text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        start = end + 1;
        ++out.lines;
        qsizetype from = 0;
        for (;;) {
            const qsizetype sep = line.indexOf(u'^', from);
            const QStringView field = line.sliced(from, (sep < 0 ? line.size() : sep) - from);
            out.fields.push_back(field);
            double v = 0;
            if (floorNumber(field, v))
                out.numbers.push_back(v);
            if (sep < 0)
                break;
            from = sep + 1;
        }
    }
    return out.lines;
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
