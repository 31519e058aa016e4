#pragma once

#include <QByteArrayView>

namespace zarp::platform {

/// Bounds of an XML document that can be checked before an XML reader
/// sees it, in time growing only with the document's length.
namespace XmlBounds {

/// The most attributes any tag of the document has, counted as "=" outside
/// quoted values in one pass; comments and CDATA sections are skipped.
/// UTF-16 and UTF-32 documents (told, as the XML reader tells them, by a
/// byte order mark or a first "<") are read as text, any other a byte at a
/// time: the encodings the reader takes never use the bytes of "<", "=",
/// ">" or a quote inside another character. Only a bound, judged before
/// the reader, whose check for repeated attribute names takes time growing
/// with the square of an element's attributes; the reader judges the rest.
int mostAttributes(QByteArrayView xml);

}  // namespace XmlBounds

}  // namespace zarp::platform
