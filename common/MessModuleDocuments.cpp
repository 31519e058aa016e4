#include "common/MessModuleDocuments.h"

#include "platform/registry/Installation.h"
#include "platform/text/PathHelper.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "common/CommonState.h"
#include "common/FileStamp.h"
#include "common/modTextFile.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>
#include <vector>

namespace zarp::common::MessModule {

namespace {

// Pictures decoded once: every sheet of a report type names the same logo,
// and a decoded picture costs far more than its file (a sheet's drawn form
// takes most of a report's first view to render). An entry lives while a
// caller holds its picture or while it is among the last pictures used, so
// the next report opened finds its forms drawn; the file's stamp tells a
// picture written anew, in place or renamed over the old one, and while a
// change could still hide from the stamp, the digest of its bytes does.
struct PictureInUse {
    QString path;
    FileStamp stamp;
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

QImage sharedPicture(const QString& path)
{
    static QMutex mutex;
    static std::vector<PictureInUse> inUse;
    static RecentPictures recent;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<FileStamp> stamp = FileStamp::of(absolute);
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
            recent.use(decoded);
            return holdingPicture(decoded);
        }
    }
    // A picture of a file since written anew is kept no longer for later.
    for (const PictureInUse& p : inUse)
        if (p.path == absolute)
            recent.forget(p.decoded.lock());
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
    recent.use(decoded);
    return holdingPicture(decoded);
}

// The system's result when no program is associated with the file: the
// desktop opener reports only success or failure, and a missing
// association is by far the most common reason.
constexpr int32_t SE_ERR_NOASSOC = 31;

const QStringList& programSuffixes()
{
    static const QStringList s = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("scr"),
        QStringLiteral("pif"), QStringLiteral("msi"), QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"),
        QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("hta"),
        QStringLiteral("cpl"), QStringLiteral("lnk"), QStringLiteral("jar"), QStringLiteral("sh"), QStringLiteral("bash"),
        QStringLiteral("zsh"), QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("py"), QStringLiteral("pyw"),
        QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"), QStringLiteral("run"),
        QStringLiteral("appimage"), QStringLiteral("desktop"), QStringLiteral("so"), QStringLiteral("dll"),
    };
    return s;
}

const QStringList& programMimeTypes()
{
    static const QStringList s = {
        QStringLiteral("application/x-executable"),     QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),      QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),     QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-java-archive"),   QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),               QStringLiteral("application/x-perl"),
        QStringLiteral("application/x-ruby"),           QStringLiteral("application/x-php"),
        QStringLiteral("application/javascript"),       QStringLiteral("application/x-executable-script"),
    };
    return s;
}

}  // namespace

QString ShellFehlerText(int32_t nErgebnis)
{
    switch (nErgebnis) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Path not found");
    case 5: return QStringLiteral("Access denied");
    case 8: return QStringLiteral("Out of memory");
    case 32: return QStringLiteral("DLL not found");
    case 26: return QStringLiteral("A sharing violation occurred");
    case 27: return QStringLiteral("Incomplete or invalid file association");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transaction failed");
    case 30: return QStringLiteral("DDE busy");
    case 31: return QStringLiteral("No association for file extension");
    case 11: return QStringLiteral("Invalid EXE file or error in EXE image");
    default: return QStringLiteral("Unknown error 0x") + QString::number(quint32(nErgebnis), 16).toUpper();
    }
}

bool IstProgrammName(const QString& sName)
{
    const QString name = QFileInfo(sName).fileName().toLower();
    if (programSuffixes().contains(QFileInfo(name).suffix()))
        return true;
    // The loader takes "libx.so.1.2" as readily as "libx.so".
    static const QRegularExpression versionedLibrary(QStringLiteral(R"(\.so(\.[0-9]+)+$)"));
    return versionedLibrary.match(name).hasMatch();
}

bool IstProgrammDatei(const QString& sPfad)
{
    const QString path = modTextFile::nativePath(sPfad);
    const QFileInfo info(path);
    if (IstProgrammName(info.fileName()))
        return true;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray head = f.read(4);
        if (head.startsWith("#!") || head.startsWith("\x7F" "ELF") || head.startsWith("MZ"))
            return true;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString& name : programMimeTypes())
        if (type.inherits(name))
            return true;
    return false;
}

void DateiOeffnen(const QString& sPfad, platform::Prompter& prompter)
{
    const QString path = modTextFile::nativePath(sPfad);
    const QFileInfo info(path);
    if (sPfad.isEmpty() || !info.isFile())
        return;
    const QString& title = commonState().AppTitle;
    // Attachments come from other people: never run them.
    if (IstProgrammDatei(path)) {
        prompter.message(QStringLiteral("Programs and scripts are not opened:\n") + info.absoluteFilePath(), title,
                         platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Warning);
        return;
    }
    if (!platform::DocumentOpener::open(info.absoluteFilePath()))
        prompter.message(ShellFehlerText(SE_ERR_NOASSOC), title, platform::Prompter::Buttons::OkOnly);
}

QString AnlagenDatei(const QString& sPfad)
{
    // Only a plain relative path: a document link ("4;...", "(DMS) ...") or
    // an address names no file of the installation.
    if (sPfad.isEmpty() || platform::PathHelper::isAbsoluteWindowsPath(sPfad) || sPfad.contains(u':') || sPfad.contains(u';'))
        return modTextFile::nativePath(sPfad);
    if (const auto inside = platform::PathHelper::resolveInside(platform::Installation::root(), sPfad))
        return *inside;
    return modTextFile::nativePath(sPfad);
}

QImage BildLaden(const QString& sPfad)
{
    if (sPfad.isEmpty())
        return {};
    QString path = modTextFile::nativePath(sPfad);
    QFileInfo info(path);
    if (!info.exists()) {
        // Names in report data were written on a case-insensitive system.
        const QDir dir = info.dir();
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
                path = dir.filePath(name);
                break;
            }
        }
    }
    return sharedPicture(path);
}

int32_t TextBreite(const QString& sText, const std::function<double(const QString&)>& measure)
{
    constexpr qsizetype kTeil = 500;
    if (sText.size() <= kTeil)
        return vb::CLng(measure(sText));
    return vb::CLng(measure(sText.left(kTeil)) + TextBreite(sText.mid(kTeil), measure));
}

bool FrageJaNein(const QString& sFrage, platform::Prompter& prompter)
{
    return prompter.message(sFrage, commonState().AppTitle, platform::Prompter::Buttons::YesNo, platform::Prompter::Icon::Question) ==
           platform::Prompter::Yes;
}

}  // namespace zarp::common::MessModule
