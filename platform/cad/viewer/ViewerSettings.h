#pragma once

#include <QString>

#include <optional>

namespace zarp::cad {

/// The drawing viewer's own settings file: an INI file with the section
/// "File" and the keys "IGS Input Scale Factor" and "DXF Input Scale Factor"
/// (numbers with "." as decimal sign, default "1"). It lies beside the
/// user's settings store (ZARP_USER_CONFIG's folder, else
/// $XDG_CONFIG_HOME/zarp) as "cadviewer.ini". This class is its only reader
/// and writer.
class ViewerSettings {
public:
    /// The settings file of the current user.
    ViewerSettings();
    /// A given settings file (the options dialog may name another one).
    explicit ViewerSettings(QString path);

    QString path() const { return m_path; }

    /// The input scale of a drawing format ("igs"/"iges" or "dxf"); 1 for
    /// every other format and for a missing, unreadable, zero or negative value.
    double inputScale(const QString& format) const;
    /// The stored text of a scale key, "1" when missing.
    QString scaleText(const QString& format) const;
    void setScaleText(const QString& format, const QString& value);

    /// Any value of the file by the profile-string rules (section and key
    /// in any case, the value trimmed): `fallback` when the file, the
    /// section or the key is missing; nothing when the file is there but
    /// cannot be read (a folder, no permission).
    std::optional<QString> value(const QString& section, const QString& key, const QString& fallback) const;
    /// Writes one value, adding the section and the key when missing.
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    QString m_path;
};

}  // namespace zarp::cad
