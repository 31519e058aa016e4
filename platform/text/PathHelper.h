#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace zarp::platform {

/// Bridges the Windows-form paths kept inside data ("..\daten\vda.zrp",
/// "C:\ZARP\vorlagen\logo.bmp") and the native file system, where names are
/// case-sensitive.
class PathHelper {
public:
    /// How the file system compares names: "Teil.dxf" and "teil.dxf" are
    /// two files here.
    static constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
    /// A path in the form in which two paths of the same file are equal
    /// under kFileNameCase (for keys and lookups).
    static QString fileNameKey(const QString& path)
    {
        return kFileNameCase == Qt::CaseSensitive ? path : path.toLower();
    }

    /// "\" becomes "/"; nothing else changes.
    static QString toSlashes(const QString& path);
    /// A folder in the slash form with one final "/" (a folder may come
    /// without its separator); empty stays empty.
    static QString folderForm(const QString& folder);
    /// True for "C:\..", "\\server\share" and "/..".
    static bool isAbsoluteWindowsPath(const QString& path);

    /// Resolves a relative path (Windows or native form) inside root. Each
    /// component is matched exactly first and then case-insensitively against
    /// what exists; components that do not exist are kept as written so that
    /// new files can be created. Returns nothing when the path is absolute or
    /// leaves root (through "..", or a symbolic link pointing outside).
    static std::optional<QString> resolveInside(const QString& root, const QString& relativePath);

    /// True when path, once cleaned and with symbolic links of its existing
    /// part followed, is root itself or lies below it.
    static bool isInside(const QString& root, const QString& path);

    /// Maps Windows prefixes (compared case-insensitively, separators
    /// normalised) onto native folders, e.g. "C:\Programme\ZARP" -> /opt/zarp.
    void addMapping(const QString& windowsPrefix, const QString& nativeFolder);
    /// Native form of a data path: a mapped prefix is replaced and the rest
    /// resolved inside its folder; a relative path is resolved inside base
    /// when given; anything else only gets "/" separators.
    QString toNative(const QString& path, const QString& base = {}) const;

private:
    QList<QPair<QString, QString>> m_mappings;
};

}  // namespace zarp::platform
