#pragma once

#include "platform/cad/CadDrawing.h"

#include <QByteArray>
#include <QString>

// Raster pages: TIFF and CALS through libtiff (in memory), JPEG through Qt's
// image readers, page 1 of a PDF through Qt Pdf.

namespace zarp::cad::formats {

bool readTiff(const QByteArray& bytes, CadDrawing& drawing, QString* error);
bool readCals(const QByteArray& bytes, CadDrawing& drawing, QString* error);
bool readJpeg(const QByteArray& bytes, CadDrawing& drawing, QString* error);
bool readPdfPage(const QString& path, CadDrawing& drawing, QString* error);

/// A TIFF (RGB, LZW) with its resolution tags set to `dpi` per inch.
bool writeTiffFile(const QImage& page, const QString& path, int dpi, QString* error);
/// A CALS Type 1 file: the 2048-byte header and the page's Group 4 stream.
bool writeCalsFile(const QImage& page, const QString& path, int dpi, QString* error);

/// The CCITT Group 4 data of a bilevel page (1 = black), as libtiff's codec encodes it.
bool encodeGroup4(const QImage& page, QByteArray& data, QString* error);
/// A bilevel page from CCITT Group 4 data of the given size.
bool decodeGroup4(const QByteArray& data, int width, int height, QImage& page, QString* error);

}  // namespace zarp::cad::formats
