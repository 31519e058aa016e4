#pragma once
// The floors of loading, and of loading and saving, a report file: the same
// file work without the report model (bench_reportfile, bench_desksave).
#include "bench/Ratio.h"
#include "platform/text/AsciiRun.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextCodec>

#include <cstring>
#include <vector>

/// The lean floor of loading a report file, the least any program does to
/// hold its lines as texts: the bytes read piece by piece into one buffer
/// (no copy of the whole file is made), the encoding taken from the start
/// as every reader of the system takes it (UTF-16 LE after FF FE, else the
/// ANSI code page), and each line (ended by LF, a CR before it dropped)
/// decoded straight from the bytes into a text of its own. Empty lines are
/// not kept. lines is emptied first (a timed caller empties it before the
/// clock starts); the lines kept, -1 when the file cannot be read.
inline qsizetype floorLoad(const QString& in, QList<QString>& lines, zarp::platform::TextEncoding* encoding = nullptr)
{
    lines.clear();
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The code page is asked for once a file, as the program asks for it
    // (its converter looked up again only when the name changed). A code
    // page that reads each byte alone keeps ASCII as it is: an ASCII line is
    // widened directly, any other goes through the converter.
    static QString codePage;
    static QTextCodec* codec = nullptr;
    static bool bytewise = false;
    constexpr qsizetype kPiece = qsizetype(1) << 16;
    std::vector<char> buffer(size_t(2 * kPiece));
    qsizetype have = 0;
    bool started = false;
    bool utf16 = false;
    for (bool atEnd = false; !atEnd;) {
        // A line longer than the room left doubles the buffer.
        if (qsizetype(buffer.size()) - have < kPiece)
            buffer.resize(buffer.size() * 2);
        const qint64 got = f.read(buffer.data() + have, qint64(buffer.size()) - have);
        if (got < 0)
            return -1;
        atEnd = got == 0;
        have += got;
        const char* p = buffer.data();
        qsizetype from = 0;
        if (!started && (have >= 2 || atEnd)) {
            started = true;
            utf16 = have >= 2 && uchar(p[0]) == 0xFF && uchar(p[1]) == 0xFE;
            if (encoding)
                *encoding = utf16 ? zarp::platform::TextEncoding::Utf16Le : zarp::platform::TextEncoding::Ansi;
            if (utf16) {
                from = 2;
            } else if (const QString name = zarp::platform::TextFile::ansiCodePage(); !codec || name != codePage) {
                codec = QTextCodec::codecForName(name.toLatin1());
                if (!codec)
                    codec = QTextCodec::codecForName("Windows-1252");
                codePage = name;
                const int mib = codec->mibEnum();
                bytewise = (mib >= 2250 && mib <= 2258) || (mib >= 4 && mib <= 13) || (mib >= 109 && mib <= 112);
            }
        }
        if (!started)
            continue;
        if (utf16) {
            // The characters stand in the bytes as a text holds them: each
            // line is copied as it is.
            static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
            for (;;) {
                const QStringView text(reinterpret_cast<const QChar*>(p + from), (have - from) / 2);
                qsizetype end = text.indexOf(u'\n');
                if (end < 0 && (!atEnd || text.isEmpty()))
                    break;
                const bool last = end < 0;
                if (last)
                    end = text.size();
                const qsizetype stop = end > 0 && text[end - 1] == u'\r' ? end - 1 : end;
                if (stop > 0)
                    lines.emplace_back(text.first(stop).toString());
                from += 2 * (last ? end : end + 1);
            }
        } else {
            for (;;) {
                const void* lf = std::memchr(p + from, '\n', size_t(have - from));
                if (!lf && (!atEnd || from == have))
                    break;
                const qsizetype end = lf ? static_cast<const char*>(lf) - p : have;
                const qsizetype stop = end > from && p[end - 1] == '\r' ? end - 1 : end;
                if (stop > from) {
                    if (bytewise && zarp::platform::isAsciiBytes(p + from, stop - from))
                        lines.emplace_back(QString::fromLatin1(p + from, stop - from));
                    else
                        lines.emplace_back(codec->toUnicode(p + from, int(stop - from)));
                }
                from = lf ? end + 1 : have;
            }
        }
        // The start of the next line waits at the front of the buffer.
        std::memmove(buffer.data(), p + from, size_t(have - from));
        have -= from;
    }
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
// model. The file is read as floorLoad reads it, into lines that own their
// text (as the report keeps its lines), each line split into its "^" fields,
// joined again field by field, encoded and written through a temporary
// file that is synced and renamed over the target.
inline qsizetype floorLoadSave(const QString& in, const QString& out)
{
    zarp::platform::TextEncoding encoding = zarp::platform::TextEncoding::Ansi;
    QList<QString> lines;
    if (floorLoad(in, lines, &encoding) < 0)
        return -1;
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
