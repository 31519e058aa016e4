#pragma once

#include <QString>

namespace zarp::model {

/// The text without leading and trailing blanks (only " ": line breaks and
/// tabs stay, as print values need them).
inline QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

}  // namespace zarp::model
