/*
 * Reads protocol files into lines and supplies the number text and the capped line list that the
 * readers build their results with.
 */
#include "reportlib/formats/protocol/ProtocolFile.h"

#include "platform/text/PathHelper.h"
#include "platform/text/TextFile.h"
#include "platform/vb/Conversions.h"

#include <QFileInfo>
#include <QLocale>

namespace zarp::protocol {

ProtocolStatus ProtocolFile::readLines(const QString& path, QStringList& lines)
{
    lines.clear();
    const QString native = platform::PathHelper::toSlashes(path);
    if (path.isEmpty() || !QFileInfo(native).isFile())
        return ProtocolStatus::FileUnreadable;
    const auto read = platform::TextFile::read(native);
    if (!read)
        return ProtocolStatus::FileUnreadable;
    const QString& text = *read;
    if (text.isEmpty())
        return ProtocolStatus::Ok;
    lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty piece; dropping that piece before the size check
    // keeps it from counting as a line.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    if (lines.size() > kMaxLines) {
        lines.clear();
        return ProtocolStatus::TooLarge;
    }
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return ProtocolStatus::Ok;
}

QString zahlText(double value)
{
    // Negative zero compares equal to 0, so this assignment replaces it with positive zero.
    if (value == 0)
        value = 0;  // no "-0"
    return vb::formatNumber(value, QLocale::c());
}

bool MerkmalListe::add(const QString& line)
{
    // The cap keeps the size within what Ubound can return as int16_t.
    if (m_lines.size() >= ProtocolFile::kMaxLines)
        return false;
    m_lines.append(line);
    return true;
}

}  // namespace zarp::protocol
