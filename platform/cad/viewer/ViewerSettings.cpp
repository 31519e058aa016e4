/*
 * Looks up and rewrites single values in a small INI text file, and derives a drawing's input
 * scale from one of them. Reading and writing both split the file afresh into lines, so the path
 * is the only state kept between calls. The scale methods map a drawing format to a key of one
 * fixed section and then go through the general value methods. An unreadable file is kept apart
 * from a missing one, because a missing file may be created while an unreadable one must stay
 * untouched.
 */
#include "platform/cad/viewer/ViewerSettings.h"

#include "platform/registry/RegistryStore.h"

#include <QFileInfo>
#include "platform/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace zarp::cad {

namespace {
const QString kSection = QStringLiteral("File");

// An empty result means that the format has no scale key; scaleText() then answers "1" and
// setScaleText() writes nothing.
QString keyOf(const QString& format)
{
    const QString f = format.toLower();
    if (f == u"igs" || f == u"iges")
        return QStringLiteral("IGS Input Scale Factor");
    if (f == u"dxf")
        return QStringLiteral("DXF Input Scale Factor");
    return {};
}

// "[ File ]" gives "File". An ordinary line gives an empty string, and so does "[]", which
// therefore does not end the section before it.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']') ? t.mid(1, t.size() - 2).trimmed() : QString();
}

// The INI rules of the profile-string functions: sections and keys in any
// case, the value is the rest of the line after "=", trimmed. A missing
// file has no lines; one that is there but cannot be read gives nothing.
std::optional<QStringList> readLines(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return QStringList();
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A settings file of a few lines; anything huge is not ours.
    const QByteArray bytes = f.read(1024 * 1024);
    return QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\\r?\\n")));
}
}  // namespace

ViewerSettings::ViewerSettings()
    : m_path(QFileInfo(platform::RegistryStore::user().filePath()).absolutePath() + QStringLiteral("/cadviewer.ini"))
{
}

ViewerSettings::ViewerSettings(QString path) : m_path(std::move(path)) {}

QString ViewerSettings::scaleText(const QString& format) const
{
    const QString key = keyOf(format);
    if (key.isEmpty())
        return QStringLiteral("1");
    // The fallback argument covers a missing file, section or key; value_or() covers a file that
    // cannot be read.
    return value(kSection, key, QStringLiteral("1")).value_or(QStringLiteral("1"));
}

void ViewerSettings::setScaleText(const QString& format, const QString& value)
{
    const QString key = keyOf(format);
    if (!key.isEmpty())
        setValue(kSection, key, value);
}

std::optional<QString> ViewerSettings::value(const QString& wanted, const QString& key, const QString& fallback) const
{
    const std::optional<QStringList> lines = readLines(m_path);
    if (!lines)
        return std::nullopt;
    bool inSection = false;
    for (const QString& line : *lines) {
        const QString section = sectionOf(line);
        if (!section.isEmpty()) {
            inSection = section.compare(wanted, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Only the first "=" splits the line, so "a=b=c" has the value "b=c". A line that starts
        // with "=" has no key and is passed over.
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return fallback;
}

void ViewerSettings::setValue(const QString& wanted, const QString& key, const QString& value)
{
    if (key.trimmed().isEmpty() || wanted.trimmed().isEmpty())
        return;
    // A line break inside the value would spill into further lines and be read back as entries or
    // sections of their own.
    const QString entry = key + u'=' + QString(value).remove(u'\r').remove(u'\n');
    // A file that is there but cannot be read is not replaced by one line.
    const std::optional<QStringList> read = readLines(m_path);
    if (!read)
        return;
    QStringList lines = *read;
    // Splitting leaves an empty string after the final line break; without this loop the file
    // would gain a blank line at each save.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    bool inSection = false;
    qsizetype sectionEnd = -1;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        const QString section = sectionOf(lines[i]);
        if (!section.isEmpty()) {
            inSection = section.compare(wanted, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        const qsizetype eq = lines[i].indexOf(u'=');
        if (inSection) {
            // Keeps the insertion point just after the section's last non-blank line. For
            // "[File]", "a=1", "", "[X]" it ends at 2, so a new key lands before the blank line
            // that separates the sections.
            if (!lines[i].trimmed().isEmpty())
                sectionEnd = i + 1;
            if (eq > 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                written = true;
            }
        }
    }
    if (!written) {
        if (sectionEnd < 0) {
            lines << u'[' + wanted + u']';
            sectionEnd = lines.size();
        }
        lines.insert(sectionEnd, entry);
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    platform::AtomicFile::write(m_path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

double ViewerSettings::inputScale(const QString& format) const
{
    bool ok = false;
    const double v = scaleText(format).trimmed().toDouble(&ok);
    // NaN and infinity fail these comparisons too. "2.5" gives 2.5, while "0", "-1", "1,5" and
    // "1000000" give 1.0.
    return ok && v > 0 && v < 1e6 ? v : 1.0;
}

}  // namespace zarp::cad
