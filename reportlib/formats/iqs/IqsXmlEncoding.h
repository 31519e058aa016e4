#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

class QDomDocument;

namespace zarp::iqs {

/// IQS files are written in windows-1250 (Central European), as their
/// declaration says.
class IqsXmlEncoding {
public:
    /// The document as the file's bytes in windows-1250: a processing
    /// instruction in front (the declaration) as it stands, then the
    /// elements, two blanks deeper per level, one per line; an element
    /// without content as "<a/>"; "&", "<", ">" and carriage returns of
    /// texts as references. A character the code page lacks becomes a
    /// numeric character reference ("&#1046;"), which only text may hold:
    /// element names are checked before. A character XML cannot carry at
    /// all (a control character, a lone surrogate) is named in *bad
    /// ("U+0001") and the result is empty.
    static QByteArray write(const QDomDocument& doc, QString* bad);
    /// True when the code page holds c.
    static bool holds(QChar c);
};

}  // namespace zarp::iqs
