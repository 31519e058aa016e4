/*
 * Cuts a host text at each "#", keeping empty parts, so a blank field does not shift later ones.
 */
#include "reportlib/model/IQSData.h"

#include <QStringList>

namespace zarp::model {

std::optional<IQSData> IQSData::fromHostText(const QString& text)
{
    const QStringList f = text.split(u'#');
    if (f.size() < 9)
        return std::nullopt;
    return IQSData{f.at(1), f.at(2), f.at(3), f.at(4), f.at(5), f.at(6), f.at(7), f.at(8)};
}

}  // namespace zarp::model
