#pragma once

// Small DXF drawings written by the tests: group codes and values as
// pairs, joined into the lines of a file.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zarp::cadimport::dxftest {

using Pairs = std::vector<std::pair<QString, QString>>;

inline Pairs& operator+=(Pairs& a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Pairs operator+(Pairs a, const Pairs& b) { return std::move(a += b); }

/// The header of a drawing of that version (none: no $ACADVER at all).
inline Pairs header(const QString& version)
{
    Pairs p{{"0", "SECTION"}, {"2", "HEADER"}};
    if (!version.isEmpty())
        p.insert(p.end(), {{"9", "$ACADVER"}, {"1", version}});
    p.insert(p.end(), {{"9", "$INSUNITS"}, {"70", "4"}, {"0", "ENDSEC"}});
    return p;
}

/// A block of a drawing from R13 on, holding the entities.
inline Pairs block(const QString& name, const Pairs& entities)
{
    Pairs p{{"0", "BLOCK"}, {"5", "1F"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbBlockBegin"},
            {"2", name},    {"70", "0"}, {"10", "0.0"},        {"20", "0.0"}, {"30", "0.0"}, {"3", name}};
    p = p + entities;
    return p + Pairs{{"0", "ENDBLK"}, {"5", "20"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbBlockEnd"}};
}

inline Pairs blocks(const Pairs& content) { return Pairs{{"0", "SECTION"}, {"2", "BLOCKS"}} + content + Pairs{{"0", "ENDSEC"}}; }
inline Pairs entities(const Pairs& content) { return Pairs{{"0", "SECTION"}, {"2", "ENTITIES"}} + content + Pairs{{"0", "ENDSEC"}}; }

/// A TEXT entity; `extra` codes follow the value (style, alignment, ...).
inline Pairs text(const QString& value, const QString& x, const QString& y, const Pairs& extra = {})
{
    Pairs p{{"0", "TEXT"}, {"5", "2A"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbText"},
            {"10", x},     {"20", y},   {"30", "0.0"},         {"40", "2.5"}, {"1", value}};
    return p + extra + Pairs{{"100", "AcDbText"}};
}

/// An MTEXT entity; `before` codes stand between the height and the value.
inline Pairs mtext(const QString& value, const QString& x, const QString& y, const Pairs& before = {}, const Pairs& after = {})
{
    Pairs p{{"0", "MTEXT"}, {"5", "2B"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbMText"},
            {"10", x},      {"20", y},   {"30", "0.0"},         {"40", "2.5"}};
    return p + before + Pairs{{"1", value}} + after;
}

/// An INSERT of the block at (x, y); `scales` holds its 41/42/43 codes.
inline Pairs insert(const QString& name, const QString& x, const QString& y, const Pairs& scales = {})
{
    Pairs p{{"0", "INSERT"}, {"5", "3A"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbBlockReference"},
            {"2", name},     {"10", x},   {"20", y},             {"30", "0.0"}};
    return p + scales;
}

inline Pairs lwpolyline()
{
    return {{"0", "LWPOLYLINE"}, {"5", "4A"}, {"100", "AcDbEntity"}, {"8", "0"}, {"100", "AcDbPolyline"}, {"90", "2"},
            {"70", "0"},         {"10", "400.0"}, {"20", "500.0"}, {"10", "600.0"}, {"20", "700.0"}};
}

/// The lines of the pairs (codes right-aligned in three places, as CAD
/// programs write them), closed by EOF.
inline QByteArray dxfBytes(const Pairs& pairs, const QByteArray& lineEnd = "\n")
{
    QByteArray out;
    for (const auto& [code, value] : pairs + Pairs{{"0", "EOF"}})
        out += code.rightJustified(3).toLatin1() + lineEnd + value.toLatin1() + lineEnd;
    return out;
}

inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace zarp::cadimport::dxftest
