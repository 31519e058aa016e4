#include "platform/gdi/SharedPictures.h"

#include "platform/text/FileStamp.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::gdi::SharedPictures {

namespace {

// Pictures decoded once: every sheet of a report type names the same logo,
// and a decoded picture costs far more than its file (a sheet's drawn form
// takes most of a report's first view to render). An entry lives while a
// caller holds its picture, while it is among the last pictures used (so
// the next report opened finds its forms drawn) or once it was prepared
// ahead; the file's stamp tells a picture written anew, in place or renamed
// over the old one, and while a change could still hide from the stamp,
// the digest of its bytes does.
struct PictureInUse {
    QString path;
    platform::FileStamp stamp;
    QByteArray digest;  ///< empty once the stamp is settled
    std::weak_ptr<const QImage> decoded;
};

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return QByteArrayLiteral("unread");
    return hash.result();
}

// A picture on the pixels of decoded that keeps them while it or a copy of
// it lives: the last one let go frees them, so the pictures of a closed
// report do not stay until the next picture is read.
QImage holdingPicture(const std::shared_ptr<const QImage>& decoded)
{
    const QImage& d = *decoded;
    auto* hold = new std::shared_ptr<const QImage>(decoded);
    QImage picture(
        d.constBits(), d.width(), d.height(), d.bytesPerLine(), d.format(),
        [](void* h) { delete static_cast<std::shared_ptr<const QImage>*>(h); }, hold);
    picture.setColorTable(d.colorTable());
    picture.setDotsPerMeterX(d.dotsPerMeterX());
    picture.setDotsPerMeterY(d.dotsPerMeterY());
    picture.setOffset(d.offset());
    picture.setColorSpace(d.colorSpace());
    for (const QString& key : d.textKeys())
        picture.setText(key, d.text(key));
    return picture;
}

// Copies the first count rows of band into grey from row top on; false
// when a pixel is not an opaque grey.
bool copyGreyRows(const QImage& band, int count, QImage& grey, int top)
{
    if (band.format() != QImage::Format_ARGB32_Premultiplied && band.format() != QImage::Format_ARGB32 &&
        band.format() != QImage::Format_RGB32)
        return false;
    const bool opaqueFormat = band.format() == QImage::Format_RGB32;
    for (int y = 0; y < count; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        uchar* out = grey.scanLine(top + y);
        for (int x = 0; x < band.width(); ++x) {
            const QRgb p = in[x];
            if ((!opaqueFormat && qAlpha(p) != 255) || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return false;
            out[x] = uchar(qRed(p));
        }
    }
    return true;
}

// A drawn form is black on white: rendered in bands and kept with one byte
// a pixel, it costs a quarter of the 32-bit picture and never holds that
// picture whole (a sheet's form is about 3 MB at 32 bits). The drawing is
// parsed once for all bands, so that bands of 128 KB cost about what the
// whole picture takes to render. Null when the picture is not a drawing or
// has a pixel that is not an opaque grey; it then is read as it is.
QImage greyDrawing(const QString& path)
{
    if (!QImageReader::imageFormat(path).startsWith("svg"))
        return {};
    QSvgRenderer drawing(path);
    const QSize size = drawing.defaultSize();
    if (!drawing.isValid() || size.isEmpty())
        return {};
    QImage grey(size, QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    constexpr qint64 kBandBytes = 128 * 1024;
    constexpr qint64 kMostBands = 32;
    const qint64 bandBytes = std::max(kBandBytes, qint64(size.width()) * size.height() * 4 / kMostBands);
    const int rows = int(std::clamp<qint64>(bandBytes / (qint64(size.width()) * 4), 1, size.height()));
    // The band is drawn as a reader draws the whole picture: transparent
    // ground, the drawing over the whole size, moved up to the band's top.
    QImage band(size.width(), rows, QImage::Format_ARGB32_Premultiplied);
    if (band.isNull())
        return {};
    grey.setDotsPerMeterX(band.dotsPerMeterX());
    grey.setDotsPerMeterY(band.dotsPerMeterY());
    for (int top = 0; top < size.height(); top += rows) {
        band.fill(Qt::transparent);
        QPainter painter(&band);
        painter.translate(0, -top);
        drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        if (!copyGreyRows(band, std::min(rows, size.height() - top), grey, top))
            return {};
    }
    return grey;
}

// The pictures last used, the latest first, kept past their callers within
// a few pictures and a byte budget: about the forms and logos of the few
// report types a user switches between.
class RecentPictures {
public:
    void use(const std::shared_ptr<const QImage>& picture)
    {
        std::erase(m_kept, picture);
        m_kept.insert(m_kept.begin(), picture);
        qint64 bytes = 0;
        std::size_t count = 0;
        while (count < m_kept.size() && count < kMostPictures && bytes + m_kept[count]->sizeInBytes() <= kBudgetBytes)
            bytes += m_kept[count++]->sizeInBytes();
        m_kept.resize(count);
    }
    void forget(const std::shared_ptr<const QImage>& picture) { std::erase(m_kept, picture); }

private:
    static constexpr std::size_t kMostPictures = 8;
    static constexpr qint64 kBudgetBytes = 24 * 1024 * 1024;
    std::vector<std::shared_ptr<const QImage>> m_kept;
};

// The pictures decoded ahead of their first use (preparePictures), held for
// the rest of the program within a byte budget of their own.
class PreparedPictures {
public:
    bool keep(const std::shared_ptr<const QImage>& picture)
    {
        if (std::find(m_kept.begin(), m_kept.end(), picture) != m_kept.end())
            return true;
        if (m_bytes + picture->sizeInBytes() > kBudgetBytes)
            return false;
        m_bytes += picture->sizeInBytes();
        m_kept.push_back(picture);
        return true;
    }
    void forget(const std::shared_ptr<const QImage>& picture)
    {
        if (std::erase(m_kept, picture) > 0)
            m_bytes -= picture->sizeInBytes();
    }

private:
    static constexpr qint64 kBudgetBytes = 24 * 1024 * 1024;
    std::vector<std::shared_ptr<const QImage>> m_kept;
    qint64 m_bytes = 0;
};

// The picture of the file at path, decoded once while it is in use. With
// keptForProgram it is also held for the rest of the program, as far as the
// budget of the prepared pictures allows: *keptForProgram tells whether it is.
QImage sharedPicture(const QString& path, bool* keptForProgram = nullptr)
{
    if (keptForProgram)
        *keptForProgram = false;
    static QMutex mutex;
    static std::vector<PictureInUse> inUse;
    static RecentPictures recent;
    static PreparedPictures prepared;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<platform::FileStamp> stamp = platform::FileStamp::of(absolute);
    if (!stamp)
        return {};
    const QMutexLocker lock(&mutex);
    std::erase_if(inUse, [](const PictureInUse& p) { return p.decoded.expired(); });
    for (PictureInUse& p : inUse) {
        if (p.path != absolute || !(p.stamp == *stamp))
            continue;
        if (!p.digest.isEmpty()) {
            if (digestOf(absolute) != p.digest)
                continue;
            if (stamp->settled())
                p.digest.clear();
        }
        if (const auto decoded = p.decoded.lock()) {
            if (keptForProgram)
                *keptForProgram = prepared.keep(decoded);
            recent.use(decoded);
            return holdingPicture(decoded);
        }
    }
    // A picture of a file since written anew is kept no longer for later.
    for (const PictureInUse& p : inUse) {
        if (p.path == absolute) {
            const auto old = p.decoded.lock();
            recent.forget(old);
            prepared.forget(old);
        }
    }
    // Taken before the bytes are decoded: a change while they are read
    // shows at the next use.
    const QByteArray digest = stamp->settled() ? QByteArray() : digestOf(absolute);
    QImage image = greyDrawing(path);
    if (image.isNull()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull())
        return image;
    const auto decoded = std::make_shared<const QImage>(std::move(image));
    inUse.push_back({absolute, *stamp, digest, decoded});
    if (keptForProgram)
        *keptForProgram = prepared.keep(decoded);
    recent.use(decoded);
    return holdingPicture(decoded);
}


}  // namespace

QImage picture(const QString& path) { return sharedPicture(path); }

int prepare(const QString& folder, const std::function<bool()>& timeLeft)
{
    const QDir dir(folder);
    int count = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.svg"), QStringLiteral("*.svgz")}, QDir::Files, QDir::Name)) {
        if (!timeLeft())
            break;
        bool kept = false;
        if (sharedPicture(dir.filePath(name), &kept).isNull())
            continue;
        if (!kept)
            break;
        ++count;
    }
    return count;
}

}  // namespace zarp::gdi::SharedPictures
