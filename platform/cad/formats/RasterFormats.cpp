/*
 * Decodes TIFF, CALS, JPEG and the first page of a PDF into a raster CadDrawing, and writes pages
 * as TIFF or CALS. The readers check the page size before they allocate the picture and finish in
 * setRaster(), which sets the drawing's raster fields together. libtiff works on a MemoryFile
 * through callbacks, and a handle opened for writing must be closed before those bytes are used.
 * The writers assemble the complete file in memory and hand it to saveBytes() at the end.
 */
#include "platform/cad/formats/RasterFormats.h"

#include "platform/cad/formats/FormatLimits.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QImageReader>
#include <QPdfDocument>
#include <QSaveFile>

#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zarp::cad::formats {

namespace {

/// A TIFF held in memory, for libtiff's client I/O. libtiff reads and writes
/// through these callbacks, so CALS data (raw Group 4 without any TIFF
/// structure) can be wrapped in a TIFF built here and decoded by libtiff's
/// own codec, and pages are encoded into memory before one atomic save.
struct MemoryFile {
    QByteArray bytes;
    toff_t pos = 0;
    QString lastError;
};

// Returns fewer bytes than asked near the end and 0 at or past it, where a seek may have left the
// position.
tmsize_t memRead(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (f->pos >= toff_t(f->bytes.size()))
        return 0;
    const tmsize_t n = std::min<tmsize_t>(size, tmsize_t(toff_t(f->bytes.size()) - f->pos));
    std::memcpy(buf, f->bytes.constData() + f->pos, size_t(n));
    f->pos += toff_t(n);
    return n;
}

// Grows the buffer as needed; a gap left by seeking past the end is filled with zeros. Returning
// -1 at the size cap makes the write fail in libtiff.
tmsize_t memWrite(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<MemoryFile*>(h);
    const toff_t end = f->pos + toff_t(size);
    if (end > toff_t(kMaxFileBytes) * 4)
        return -1;
    if (end > toff_t(f->bytes.size()))
        f->bytes.resize(qsizetype(end), '\0');
    std::memcpy(f->bytes.data() + f->pos, buf, size_t(size));
    f->pos = end;
    return size;
}

// SEEK_SET keeps base 0. toff_t is unsigned, so a step back arrives as a huge value and the sum
// wraps round: base 100 with an offset of -4 gives 96. Seeking does not grow the buffer;
// memWrite() does.
toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = toff_t(f->bytes.size());
    f->pos = base + off;
    return f->pos;
}

// Nothing to release: the MemoryFile belongs to the caller, and its bytes are still needed after
// TIFFClose.
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->bytes.size()); }
// 0 tells libtiff that mapping is not available, so it reads through memRead().
int memMap(thandle_t, void**, toff_t*) { return 0; }
void memUnmap(thandle_t, void*, toff_t) {}

// Keeps the first message, since later ones are often consequences of it. Returning 1 marks the
// error as handled, so libtiff does not pass it on to its global handler.
int collectError(TIFF*, void* user, const char*, const char* fmt, va_list ap)
{
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    auto* f = static_cast<MemoryFile*>(user);
    if (f->lastError.isEmpty())
        f->lastError = QString::fromLocal8Bit(text);
    return 1;
}

int dropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// For a handle opened for writing, TIFFClose also flushes pending data and the directory, so the
// memory file is complete only after this has run.
struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

/// Opens the memory file with libtiff; its messages land in the file's
/// lastError instead of the program's standard error.
TiffPtr openMemory(MemoryFile& f, const char* mode)
{
    // libtiff takes the settings over while opening, so the options can be freed right after. The
    // handle keeps &f for its callbacks and messages, so f must be declared before the TiffPtr and
    // outlive it.
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, collectError, &f);
    TIFFOpenOptionsSetWarningHandlerExtR(options, dropWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxRasterPixels) * 4);
    TIFF* t = TIFFClientOpenExt("memory", mode, &f, memRead, memWrite, memSeek, memClose, memSize, memMap, memUnmap, options);
    TIFFOpenOptionsFree(options);
    return TiffPtr(t);
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Must be asked before the page is allocated. A size tag missing from a TIFF arrives here as 0 and
// is refused.
bool pageSizeAllowed(qint64 w, qint64 h, QString* error)
{
    if (w <= 0 || h <= 0)
        return fail(error, QStringLiteral("The picture has no pixels."));
    if (w * h > kMaxRasterPixels)
        return fail(error, QStringLiteral("The picture is larger than %1 million pixels.").arg(kMaxRasterPixels / 1'000'000));
    return true;
}

// A density that is zero, negative or NaN fails the comparison and becomes 200. The extents are in
// pixels, not in paper units.
void setRaster(CadDrawing& drawing, QImage image, double dpi)
{
    drawing.kind = CadDrawing::Kind::Raster;
    drawing.image = std::move(image);
    drawing.dpi = dpi > 0 ? dpi : 200;
    drawing.extents = QRectF(0, 0, drawing.image.width(), drawing.image.height());
}

// QSaveFile writes to a temporary file and replaces the target in commit(), so after a failure an
// existing file is still intact. Comparing the written count catches a short write.
bool saveBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}

}  // namespace

// Reads the first image of the file, as no further directory is selected. The bytes are shared
// with the MemoryFile and not copied, because reading does not modify them.
bool readTiff(const QByteArray& bytes, CadDrawing& drawing, QString* error)
{
    MemoryFile f{bytes, 0, {}};
    TiffPtr tif = openMemory(f, "rm");
    if (!tif)
        return fail(error, QStringLiteral("The file is not a readable TIFF picture: %1").arg(f.lastError));
    uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    if (!pageSizeAllowed(w, h, error))
        return false;
    // Rows of 32-bit pixels need no padding, so libtiff can fill the image as one block of w * h
    // words.
    QImage image(int(w), int(h), QImage::Format_ARGB32);
    if (image.isNull())
        return fail(error, QStringLiteral("The picture is too large for the memory."));
    // RGBA in the order the picture's orientation tag says, top row first;
    // libtiff's RGBA words are A B G R from the high byte down.
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, reinterpret_cast<uint32_t*>(image.bits()), ORIENTATION_TOPLEFT, 0))
        return fail(error, QStringLiteral("The TIFF picture is damaged: %1").arg(f.lastError));
    // Rewrites the words in place, which swaps red and blue: 0xFF0000C8 from libtiff is red 200
    // and becomes 0xFFC80000.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = row[x];
            row[x] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
        }
    }
    float xres = 0;
    uint16_t unit = RESUNIT_INCH;
    double dpi = 200;
    // The resolution may be given per centimetre: 78.74 becomes 78.74 * 2.54, about 200 dpi. A
    // missing unit tag defaults to inches, and any other unit is taken as inches too. Without a
    // resolution 200 stays.
    if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &xres) && xres > 0) {
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        dpi = unit == RESUNIT_CENTIMETER ? xres * 2.54 : xres;
    }
    setRaster(drawing, image.convertToFormat(QImage::Format_RGB32), dpi);
    return true;
}

// Lets libtiff write the page as a one-strip Group 4 TIFF in memory, closes it, reopens it and
// copies that strip out undecoded. writeCalsFile() needs the bare stream without the TIFF around
// it.
bool encodeGroup4(const QImage& page, QByteArray& data, QString* error)
{
    if (!pageSizeAllowed(page.width(), page.height(), error))
        return false;
    // Bilevel by threshold, not dithering: lines and texts stay crisp.
    const QImage mono = page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    // Which bit value means black depends on the colour table of the converted image. If entry 0
    // is white and entry 1 black, the bits already suit MINISWHITE and are copied; otherwise they
    // are inverted.
    const bool zeroIsBlack = qGray(mono.color(0)) < qGray(mono.color(1));
    MemoryFile f;
    {
        TiffPtr tif = openMemory(f, "w");
        if (!tif)
            return fail(error, f.lastError);
        TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, uint32_t(mono.width()));
        TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, uint32_t(mono.height()));
        TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, uint32_t(mono.height()));  // one strip: the whole G4 stream
        // QImage pads rows to 4 bytes, so this buffer is at least as long as the row libtiff
        // takes: at width 10 it has 4 bytes and libtiff uses 2.
        QByteArray row(mono.bytesPerLine(), '\0');
        for (int y = 0; y < mono.height(); ++y) {
            const uchar* src = mono.constScanLine(y);
            for (int i = 0; i < row.size(); ++i)
                row[i] = char(zeroIsBlack ? ~src[i] : src[i]);  // MinIsWhite: a set bit is black
            if (TIFFWriteScanline(tif.get(), row.data(), uint32_t(y), 0) < 0)
                return fail(error, QStringLiteral("The page cannot be encoded: %1").arg(f.lastError));
        }
    }
    // Read the single strip back raw: that is the Group 4 stream itself.
    f.pos = 0;
    TiffPtr tif = openMemory(f, "rm");
    if (!tif)
        return fail(error, f.lastError);
    const tmsize_t size = TIFFRawStripSize(tif.get(), 0);
    if (size <= 0)
        return fail(error, QStringLiteral("The page cannot be encoded."));
    data.resize(qsizetype(size));
    if (TIFFReadRawStrip(tif.get(), 0, data.data(), size) != size)
        return fail(error, QStringLiteral("The page cannot be encoded: %1").arg(f.lastError));
    return true;
}

// The reverse of encodeGroup4(): the stream goes into a TIFF as a raw strip, and reading that back
// decodes it. The stream does not hold its own size, so width and height must come from the
// caller. page is assigned only on success.
bool decodeGroup4(const QByteArray& data, int width, int height, QImage& page, QString* error)
{
    if (!pageSizeAllowed(width, height, error))
        return false;
    // libtiff decodes Group 4 only inside a TIFF: write one around the raw
    // stream (a single strip of the whole page), then read it scan line by scan line.
    MemoryFile f;
    {
        TiffPtr tif = openMemory(f, "w");
        if (!tif)
            return fail(error, f.lastError);
        TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        if (TIFFWriteRawStrip(tif.get(), 0, const_cast<char*>(data.constData()), data.size()) < 0)
            return fail(error, QStringLiteral("The raster data cannot be read: %1").arg(f.lastError));
    }
    f.pos = 0;
    TiffPtr tif = openMemory(f, "rm");
    if (!tif)
        return fail(error, f.lastError);
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull())
        return fail(error, QStringLiteral("The picture is too large for the memory."));
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // MinIsWhite: bit 1 is black
    // libtiff writes this many bytes into a QImage row, so the row must be long enough: width 10
    // needs 2 bytes and the row has 4.
    const tmsize_t lineBytes = TIFFScanlineSize(tif.get());
    if (lineBytes <= 0 || lineBytes > mono.bytesPerLine())
        return fail(error, QStringLiteral("The raster data cannot be read."));
    // Rows are read strictly from the top, because Group 4 codes a row relative to the one above
    // it.
    for (int y = 0; y < height; ++y)
        if (TIFFReadScanline(tif.get(), mono.scanLine(y), uint32_t(y), 0) < 0)
            return fail(error, QStringLiteral("The raster data is damaged at row %1: %2").arg(y + 1).arg(f.lastError));
    page = mono;
    return true;
}

// Collects the header fields, decodes the stream behind them, turns the page upright and takes
// over its density.
bool readCals(const QByteArray& bytes, CadDrawing& drawing, QString* error)
{
    // Type 1 CALS: 2048 bytes of header in 128-byte records "name: value",
    // then the Group 4 stream of the whole page.
    constexpr qsizetype kHeader = 2048, kRecord = 128;
    if (bytes.size() <= kHeader)
        return fail(error, QStringLiteral("The file is not a CALS raster file."));
    QHash<QByteArray, QByteArray> fields;
    // Names are lowered and values trimmed, so "rpelcnt: 001728,002200" is found whatever its case
    // and gives 1728 by 2200 below. Records without a name before a colon are skipped, and a
    // repeated name keeps its last value.
    for (qsizetype r = 0; r < kHeader; r += kRecord) {
        const QByteArray record = bytes.mid(r, kRecord).trimmed();
        const qsizetype colon = record.indexOf(':');
        if (colon > 0)
            fields.insert(record.left(colon).trimmed().toLower(), record.mid(colon + 1).trimmed());
    }
    if (!fields.contains("rpelcnt") || (fields.contains("rtype") && fields.value("rtype") != "1"))
        return fail(error, QStringLiteral("The file is not a CALS raster file of type 1."));
    const QList<QByteArray> count = fields.value("rpelcnt").split(',');
    bool okW = false, okH = false;
    const int w = count.size() == 2 ? count[0].trimmed().toInt(&okW) : 0;
    const int h = count.size() == 2 ? count[1].trimmed().toInt(&okH) : 0;
    if (!okW || !okH)
        return fail(error, QStringLiteral("The CALS header gives no valid page size."));
    QImage page;
    if (!decodeGroup4(bytes.mid(kHeader), w, h, page, error))
        return false;
    // rorient "pel path, line progression": 000,270 is rows left to right, top down.
    const QList<QByteArray> orient = fields.value("rorient", "000,270").split(',');
    // Text that is no number gives 0, which leaves the page as decoded. A pel path of 90 turns it
    // a quarter counter-clockwise, so width and height change places.
    const int pelPath = orient.value(0).trimmed().toInt();
    if (pelPath == 90 || pelPath == 180 || pelPath == 270)
        page = page.transformed(QTransform().rotate(-pelPath));
    bool okDpi = false;
    // A missing or unreadable density gives 200 directly; one of 0 parses, and setRaster()
    // replaces it with 200.
    const double dpi = fields.value("rdensty").trimmed().toDouble(&okDpi);
    setRaster(drawing, page.convertToFormat(QImage::Format_RGB32), okDpi ? dpi : 200);
    return true;
}

// The size comes from the picture's header, so an oversized page is refused before its pixels are
// decoded.
bool readJpeg(const QByteArray& bytes, CadDrawing& drawing, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(error, QStringLiteral("The file is not a readable JPEG picture."));
    if (!pageSizeAllowed(size.width(), size.height(), error))
        return false;
    // Applies the orientation stored in the picture. A quarter turn only swaps width and height,
    // so the size check above still holds.
    reader.setAutoTransform(true);
    // Qt's own allocation guard is lower than the page limit; the page limit decides.
    reader.setAllocationLimit(int(kMaxRasterPixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull())
        return fail(error, QStringLiteral("The JPEG picture is damaged: %1").arg(reader.errorString()));
    // Qt keeps whole dots per metre: 200 dpi is stored as 7874 and comes back as 199.9996, hence
    // the rounding below.
    const double dpi = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 200;
    setRaster(drawing, image.convertToFormat(QImage::Format_RGB32), std::round(dpi));
    return true;
}

bool readPdfPage(const QString& path, CadDrawing& drawing, QString* error)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        return fail(error, QStringLiteral("The file is not a readable PDF document."));
    constexpr double kDpi = 200;
    // Page sizes are in points of 1/72 inch, so a 595 by 842 page becomes 1653 by 2339 pixels at
    // 200 dpi.
    const QSizeF points = pdf.pagePointSize(0);
    const QSize pixels((points * kDpi / 72).toSize());
    if (!pageSizeAllowed(pixels.width(), pixels.height(), error))
        return false;
    QImage image = pdf.render(0, pixels);
    if (image.isNull())
        return fail(error, QStringLiteral("The first page of the PDF document cannot be drawn."));
    // Rendered pages are transparent where nothing is drawn; the sheet is white.
    QImage page(image.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(0, 0, image);
    }
    setRaster(drawing, page, kDpi);
    return true;
}

bool writeTiffFile(const QImage& page, const QString& path, int dpi, QString* error)
{
    if (page.isNull() || dpi <= 0)
        return fail(error, QStringLiteral("There is no page to write."));
    if (!pageSizeAllowed(page.width(), page.height(), error))
        return false;
    const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
    MemoryFile f;
    {
        TiffPtr tif = openMemory(f, "w");
        if (!tif)
            return fail(error, f.lastError);
        TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
        TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
        TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Stores a sample as the difference from its left neighbour, so flat areas become runs of
        // zeros that LZW packs well. The tag belongs to the codec, so the compression must be set
        // first.
        TIFFSetField(tif.get(), TIFFTAG_PREDICTOR, uint16_t(2));
        // The default is worked out from the row size, so width, sample count and bit depth must
        // already be set.
        TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif.get(), 0));
        TIFFSetField(tif.get(), TIFFTAG_XRESOLUTION, float(dpi));
        TIFFSetField(tif.get(), TIFFTAG_YRESOLUTION, float(dpi));
        TIFFSetField(tif.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif.get(), TIFFTAG_SOFTWARE, "ZARP");
        for (int y = 0; y < rgb.height(); ++y)
            if (TIFFWriteScanline(tif.get(), const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) < 0)
                return fail(error, QStringLiteral("The page cannot be encoded: %1").arg(f.lastError));
    }
    return saveBytes(path, f.bytes, error);
}

// The density field has four digits, which is why dpi ends at 9999. Greys and colours are reduced
// to black and white by encodeGroup4().
bool writeCalsFile(const QImage& page, const QString& path, int dpi, QString* error)
{
    if (page.isNull() || dpi <= 0 || dpi > 9999)
        return fail(error, QStringLiteral("There is no page to write."));
    QByteArray data;
    if (!encodeGroup4(page, data, error))
        return false;
    // A 1728 by 2200 page at 200 dpi gives "rpelcnt: 001728,002200" and "rdensty: 0200". The
    // orientation is the one that readCals() leaves unturned.
    const QList<QByteArray> records{"srcdocid: NONE", "dstdocid: NONE", "txtfilid: NONE", "figid: NONE", "srcgph: NONE",
        "docls: NONE", "rtype: 1", "rorient: 000,270",
        "rpelcnt: " + QByteArray::number(page.width()).rightJustified(6, '0') + ',' + QByteArray::number(page.height()).rightJustified(6, '0'),
        "rdensty: " + QByteArray::number(dpi).rightJustified(4, '0'), "notes: NONE"};
    QByteArray file;
    for (const QByteArray& r : records)
        file += r.leftJustified(128, ' ');
    // The eleven records fill 11 * 128 = 1408 bytes; blanks extend them to 2048, the fixed offset
    // at which readCals() expects the stream.
    file = file.leftJustified(2048, ' ');
    file += data;
    return saveBytes(path, file, error);
}

}  // namespace zarp::cad::formats

namespace zarp::cad {

bool writeTiff(const QImage& page, const QString& path, int dpi, QString* error)
{
    return formats::writeTiffFile(page, path, dpi, error);
}

bool writeCals(const QImage& page, const QString& path, int dpi, QString* error)
{
    return formats::writeCalsFile(page, path, dpi, error);
}

}  // namespace zarp::cad
