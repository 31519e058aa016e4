#pragma once

#include "reportlib/model/ReportFileFormat.h"

#include <QString>
#include <QStringList>

namespace zarp::model::testenv {

/// The values of a characteristic line ("^"-ended, in the order of the
/// "^"-ended `symbols`) as a file written under the desktop's column list
/// holds them: each at the place of its symbol in the list for the VDA
/// types, every column of the list written.
inline QString inDesktopOrder(const QString& values, const QString& symbols)
{
    const QStringList host = ReportFileFormat::HostSpalten(QStringLiteral("vda25")).split(u'^');
    const QStringList v = values.split(u'^');
    const QStringList s = symbols.split(u'^');
    QStringList out(host.size() - 1);
    for (qsizetype i = 0; i < s.size(); ++i)
        if (const qsizetype at = s.at(i).isEmpty() ? -1 : host.indexOf(s.at(i)); at >= 0)
            out[at] = v.value(i);
    return out.join(u'^') + u'^';
}

}  // namespace zarp::model::testenv
