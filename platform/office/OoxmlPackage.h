#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zarp::platform::office {

/// Caps of one package. Sizes count the bytes actually unpacked, so a
/// small archive that inflates beyond them is refused.
struct PackageLimits {
    qint64 maxPartBytes = qint64(256) * 1024 * 1024;
    qint64 maxTotalBytes = qint64(1024) * 1024 * 1024;
    int maxParts = 10000;
};

/// A relationship of a part.
struct Relationship {
    QString id;
    QString type;
    QString target;        ///< as stored
    QString targetPart;    ///< the resolved part name ("" for external targets)
    bool external = false;
};

/// The parts of an OOXML package held in memory in their stored order.
/// Part names are kept without a leading "/" and are never used as file
/// paths. Parts nobody sets are saved with the very bytes they were read with.
class OoxmlPackage {
public:
    /// Reads every part of the file; throws OfficeError (Unreadable) for a
    /// file that is no package or passes the limits.
    static OoxmlPackage load(const QString& path, const PackageLimits& limits = {});

    bool has(const QString& part) const;
    QByteArray data(const QString& part) const;
    /// The part as text ("" when missing).
    QString text(const QString& part) const;
    /// Sets (or adds, at the end) a part.
    void setData(const QString& part, const QByteArray& bytes);
    void setText(const QString& part, const QString& text);
    void remove(const QString& part);
    QStringList partNames() const { return m_order; }

    /// The zip file of all parts, [Content_Types].xml first.
    QByteArray zip() const;

    /// The relationships part of part ("" for the package's own).
    static QString relsName(const QString& part);
    /// part's relationships (none when it has no relationships part).
    QList<Relationship> relationships(const QString& part) const;
    /// Adds a relationship to part and returns its new id.
    QString addRelationship(const QString& part, const QString& type, const QString& target);
    /// Removes the relationships of part whose target is targetPart.
    void removeRelationshipsTo(const QString& part, const QString& targetPart);
    /// The target of part toPart written relative to the folder of fromPart.
    static QString relativeTarget(const QString& fromPart, const QString& toPart);

    /// The content type of a part (its override, else its extension's default).
    QString contentType(const QString& part) const;
    /// Sets the override of part.
    void setContentType(const QString& part, const QString& type);
    /// Drops the override of part.
    void removeContentType(const QString& part);
    /// True when part has an override of its own.
    bool hasOverride(const QString& part) const;

    /// An unused part name beside pattern ("xl/drawings/drawing1.xml" gives
    /// "xl/drawings/drawingN.xml").
    QString freePartName(const QString& pattern) const;

private:
    QString key(const QString& part) const;
    QStringList m_order;                  // stored names, in order
    QHash<QString, QByteArray> m_parts;   // by stored name
    QHash<QString, QString> m_byLower;    // lower-case name -> stored name
};

}  // namespace zarp::platform::office
