#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace zarp::iqs {

/// IQS files are written in windows-1250 (Central European), as their
/// declaration says.
class IqsXmlEncoding {
public:
    /// The XML text in windows-1250; a character the code page lacks becomes
    /// a numeric character reference ("&#1046;"), which only text content
    /// may hold: element names are checked before. A character that XML
    /// cannot carry at all (a control character, a lone surrogate) is named
    /// in *bad ("U+0001") and the result is empty.
    static QByteArray encode(const QString& xml, QString* bad);
    /// True when the code page holds c.
    static bool holds(QChar c);
};

}  // namespace zarp::iqs
