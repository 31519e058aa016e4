#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

// The group-code/value pairs of an ASCII DXF file, shared by the geometry
// reader and the copy writer so that both accept the same files.

namespace zarp::cad::formats {

struct DxfGroup {
    int code = 0;
    std::string_view value;  ///< trimmed, a view into the source bytes
    int line = 0;            ///< 1-based line of the group code
    qsizetype start = 0;     ///< offset of the group code line in the source
    qsizetype end = 0;       ///< offset just past the value line (line end included)
};

/// Splits `source` into groups. False and a reason (with the line number)
/// for a binary DXF, an over-long line, a group code that is not a number
/// or a file that ends inside a pair. The views point into `source`.
bool splitDxfGroups(const QByteArray& source, std::vector<DxfGroup>& out, QString* error);

/// The number in a group value, or false when it is not one.
bool dxfNumber(std::string_view value, double& out);
bool dxfInteger(std::string_view value, long long& out);

/// "AC1009" etc. from the header, empty when the file has no $ACADVER.
QByteArray dxfVersion(const std::vector<DxfGroup>& groups);

/// True when the texts of a drawing of this version are UTF-8 (AutoCAD
/// 2007, AC1021, on); older drawings use their code page.
inline bool dxfTextsAreUtf8(const QByteArray& version) { return !version.isEmpty() && version >= "AC1021"; }

/// A text value decoded: UTF-8 from AutoCAD 2007 (AC1021) on, else the
/// drawing's code page; "\U+XXXX" escapes and the %%c, %%d, %%p symbols resolved.
QString dxfText(std::string_view value, bool utf8, const QByteArray& codePage);

}  // namespace zarp::cad::formats
