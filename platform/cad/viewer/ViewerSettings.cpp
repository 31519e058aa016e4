#include "platform/cad/viewer/ViewerSettings.h"

#include "platform/registry/RegistryStore.h"

#include <QFileInfo>
#include <QSettings>

namespace zarp::cad {

namespace {
QString keyOf(const QString& format)
{
    const QString f = format.toLower();
    if (f == u"igs" || f == u"iges")
        return QStringLiteral("File/IGS Input Scale Factor");
    if (f == u"dxf")
        return QStringLiteral("File/DXF Input Scale Factor");
    return {};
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
    return QSettings(m_path, QSettings::IniFormat).value(key, QStringLiteral("1")).toString();
}

void ViewerSettings::setScaleText(const QString& format, const QString& value)
{
    const QString key = keyOf(format);
    if (key.isEmpty())
        return;
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

double ViewerSettings::inputScale(const QString& format) const
{
    bool ok = false;
    const double v = scaleText(format).trimmed().toDouble(&ok);
    return ok && v > 0 && v < 1e6 ? v : 1.0;
}

}  // namespace zarp::cad
