#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace zarp::host {

/// What the system knows about one file: existence, size and, for the files
/// of this build (the program and its component libraries, which carry the
/// build's version), file and product version and file type. Other files
/// carry no version information on this platform. Setting Filename reads
/// everything at once.
class CFileInfo {
public:
    /// A file's fixed version information.
    struct VersionInfo {
        uint16_t major = 0, minor = 0, build = 0, revision = 0;
        uint32_t fileType = 0;
        uint32_t fileSubType = 0;
    };

    QString Filename() const { return m_sFilename; }
    void setFilename(const QString& name);

    bool Exists() const { return m_bExists; }
    bool HasVersionInfo() const { return m_bHasVersionInfo; }
    QString FileVersion() const { return m_sFileVersion; }
    QString ProductVersion() const { return m_sProductVersion; }
    QString FileType() const { return m_sFileType; }
    QString FileSubType() const { return m_sFileSubType; }
    int32_t FileSize() const { return m_lFileSize; }

    /// Names of the file types and driver subtypes.
    static QString fileTypeName(uint32_t type);
    static QString fileSubTypeName(uint32_t type, uint32_t subType);
    /// Fills the version members from version information.
    void applyVersion(const VersionInfo& info);

    /// The version information of a file of this build, if it is one.
    static bool ownBuildVersion(const QString& path, VersionInfo& out);

private:
    void reset();

    QString m_sFilename;
    bool m_bExists = false;
    bool m_bHasVersionInfo = false;
    QString m_sFileVersion;
    QString m_sProductVersion;
    QString m_sFileType;
    QString m_sFileSubType;
    int32_t m_lFileSize = 0;
    QDateTime m_dtFileDate;  // reset, never filled
    QString m_sLanguage;     // reset, never filled
};

}  // namespace zarp::host
