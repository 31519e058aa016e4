#include "platform/pdf/PdfDocument.h"

#include "platform/gdi/ValueAdvances.h"
#include "platform/pdf/CEncoding.h"
#include "platform/pdf/FileResults.h"
#include "platform/text/VectorState.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace zarp::pdf {

namespace {

// Byte 0x80 to 0x9F of Windows code page 1252 ("winansi"); 0 = undefined.
constexpr char16_t kWinAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                       0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::array<char16_t, 256> winAnsi()
{
    std::array<char16_t, 256> t{};
    for (int c = 1; c < 256; ++c)
        t[size_t(c)] = char16_t(c);
    for (int c = 0; c < 32; ++c)
        t[size_t(0x80 + c)] = kWinAnsiHigh[c];
    return t;
}

/// The byte codes of the Symbol font.
std::array<char16_t, 256> symbolEncoding()
{
    std::array<char16_t, 256> t{};
    const char* same = " !#%&(),+./0123456789:;<=>?[]_{|}";
    for (const char* p = same; *p; ++p)
        t[size_t(uint8_t(*p))] = char16_t(*p);
    const std::pair<int, char16_t> pairs[] = {
        {0x22, 0x2200}, {0x24, 0x2203}, {0x27, 0x220B}, {0x2A, 0x2217}, {0x2D, 0x2212}, {0x40, 0x2245}, {0x41, 0x0391}, {0x42, 0x0392},
        {0x43, 0x03A7}, {0x44, 0x0394}, {0x45, 0x0395}, {0x46, 0x03A6}, {0x47, 0x0393}, {0x48, 0x0397}, {0x49, 0x0399}, {0x4A, 0x03D1},
        {0x4B, 0x039A}, {0x4C, 0x039B}, {0x4D, 0x039C}, {0x4E, 0x039D}, {0x4F, 0x039F}, {0x50, 0x03A0}, {0x51, 0x0398}, {0x52, 0x03A1},
        {0x53, 0x03A3}, {0x54, 0x03A4}, {0x55, 0x03A5}, {0x56, 0x03C2}, {0x57, 0x03A9}, {0x58, 0x039E}, {0x59, 0x03A8}, {0x5A, 0x0396},
        {0x5C, 0x2234}, {0x5E, 0x22A5}, {0x61, 0x03B1}, {0x62, 0x03B2}, {0x63, 0x03C7}, {0x64, 0x03B4}, {0x65, 0x03B5}, {0x66, 0x03C6},
        {0x67, 0x03B3}, {0x68, 0x03B7}, {0x69, 0x03B9}, {0x6A, 0x03D5}, {0x6B, 0x03BA}, {0x6C, 0x03BB}, {0x6D, 0x03BC}, {0x6E, 0x03BD},
        {0x6F, 0x03BF}, {0x70, 0x03C0}, {0x71, 0x03B8}, {0x72, 0x03C1}, {0x73, 0x03C3}, {0x74, 0x03C4}, {0x75, 0x03C5}, {0x76, 0x03D6},
        {0x77, 0x03C9}, {0x78, 0x03BE}, {0x79, 0x03C8}, {0x7A, 0x03B6}, {0x7E, 0x223C}, {0xA0, 0x20AC}, {0xA1, 0x03D2}, {0xA2, 0x2032},
        {0xA3, 0x2264}, {0xA4, 0x2044}, {0xA5, 0x221E}, {0xA6, 0x0192}, {0xA7, 0x2663}, {0xA8, 0x2666}, {0xA9, 0x2665}, {0xAA, 0x2660},
        {0xAB, 0x2194}, {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192}, {0xAF, 0x2193}, {0xB0, 0x00B0}, {0xB1, 0x00B1}, {0xB2, 0x2033},
        {0xB3, 0x2265}, {0xB4, 0x00D7}, {0xB5, 0x221D}, {0xB6, 0x2202}, {0xB7, 0x2022}, {0xB8, 0x00F7}, {0xB9, 0x2260}, {0xBA, 0x2261},
        {0xBB, 0x2248}, {0xBC, 0x2026}, {0xC0, 0x2135}, {0xC1, 0x2111}, {0xC2, 0x211C}, {0xC3, 0x2118}, {0xC4, 0x2297}, {0xC5, 0x2295},
        {0xC6, 0x2205}, {0xC7, 0x2229}, {0xC8, 0x222A}, {0xC9, 0x2283}, {0xCA, 0x2287}, {0xCB, 0x2284}, {0xCC, 0x2282}, {0xCD, 0x2286},
        {0xCE, 0x2208}, {0xCF, 0x2209}, {0xD0, 0x2220}, {0xD1, 0x2207}, {0xD5, 0x220F}, {0xD6, 0x221A}, {0xD7, 0x22C5}, {0xD8, 0x00AC},
        {0xD9, 0x2227}, {0xDA, 0x2228}, {0xDB, 0x21D4}, {0xDC, 0x21D0}, {0xDD, 0x21D1}, {0xDE, 0x21D2}, {0xDF, 0x21D3}, {0xE0, 0x25CA},
        {0xE1, 0x2329}, {0xE5, 0x2211}, {0xF1, 0x232A}, {0xF2, 0x222B}};
    for (const auto& [c, u] : pairs)
        t[size_t(c)] = u;
    return t;
}

struct CoreFont {
    const char* name;
    const char* family;
    bool bold;
    bool italic;
};

/// The core font names, drawn with the bundled metric-compatible faces.
constexpr CoreFont kCoreFonts[] = {
    {"helvetica", "Liberation Sans", false, false},         {"helvetica-bold", "Liberation Sans", true, false},
    {"helvetica-oblique", "Liberation Sans", false, true},  {"helvetica-boldoblique", "Liberation Sans", true, true},
    {"courier", "Liberation Mono", false, false},           {"courier-bold", "Liberation Mono", true, false},
    {"courier-oblique", "Liberation Mono", false, true},    {"courier-boldoblique", "Liberation Mono", true, true},
    {"times", "Liberation Serif", false, false},            {"times-roman", "Liberation Serif", false, false},
    {"times-bold", "Liberation Serif", true, false},        {"times-italic", "Liberation Serif", false, true},
    {"times-bolditalic", "Liberation Serif", true, true},   {"symbol", "DejaVu Sans", false, false},
};

constexpr int kSymbolEncoding = 1;  // index of the Symbol font's byte codes
constexpr double kMeasureSize = 1000;

QPaintDevice& measuringDevice()
{
    // 72 pixels per inch: one pixel is one point.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return image;
}

/// A keyword of the writer's calls, in any case, without lowering a copy.
bool named(const QString& text, QStringView keyword)
{
    // Callers write them in lower case nearly always: that is compared first.
    return text.size() == keyword.size() && (text == keyword || text.compare(keyword, Qt::CaseInsensitive) == 0);
}

QString hexText(const QString& s)
{
    QByteArray out = "<FEFF";
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return QString::fromLatin1(out + '>');
}

// The painter calls the writer makes, as kept in a recording.
struct TransformCall {
    QTransform matrix;
};
struct FontCall {
    QFont font;
};
/// A text in its colour: the pen is set only when it draws otherwise.
struct TextCall {
    QPointF at;
    QString text;
    QColor colour;
};
/// The pen of strokes, without a brush.
struct StrokePenCall {
    QPen pen;
};
/// The brush of fills, without a pen.
struct FillBrushCall {
    QColor colour;
};
struct LineCall {
    QLineF line;
};
struct RectCall {
    QRectF rect;
};
struct PathCall {
    QPainterPath path;
};
/// A picture with its lower left corner at (x, y) of the painter's matrix.
struct ImageCall {
    double x = 0, y = 0, scale = 1;
    QImage image;
};

// Each call made on the painter.
void on(QPainter& p, const TransformCall& c) { p.setWorldTransform(c.matrix); }
void on(QPainter& p, const FontCall& c) { p.setFont(c.font); }
void on(QPainter& p, const StrokePenCall& c)
{
    p.setPen(c.pen);
    p.setBrush(Qt::NoBrush);
}
void on(QPainter& p, const FillBrushCall& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.colour);
}

/// a == b, told without a call into the library when the two are the same
/// bytes (a text's colour nearly always is the pen's).
bool sameColour(const QColor& a, const QColor& b)
{
    static_assert(std::is_trivially_copyable_v<QColor>);
    return std::memcmp(&a, &b, sizeof(QColor)) == 0 || a == b;
}
void on(QPainter& p, const LineCall& c) { p.drawLine(c.line); }
void on(QPainter& p, const RectCall& c) { p.drawRect(c.rect); }
void on(QPainter& p, const PathCall& c) { p.drawPath(c.path); }
void on(QPainter& p, const ImageCall& c)
{
    p.save();
    p.translate(c.x, c.y + c.image.height() * c.scale);
    p.scale(c.scale, -c.scale);
    p.drawImage(QPointF(0, 0), c.image);
    p.restore();
}

}  // namespace

/// A recording's calls, made in their turn among the page's.
struct PdfDocument::ReplayCall {
    std::shared_ptr<const Recording> recording;
};

struct PdfDocument::PaintOp {
    std::variant<TransformCall, FontCall, TextCall, StrokePenCall, FillBrushCall, LineCall, RectCall, PathCall, ImageCall, ReplayCall> call;
};

struct PdfDocument::Snapshot {
    State state;
    std::vector<State> stack;
    QPainterPath path;
    double textX = 0, textY = 0;
    PendingAdvance pending;
    bool underline = false;
    bool fontSet = false;
    PainterFontKey fontKey{};
    bool transformSet = false;
    QTransform transform;
    std::optional<QPen> strokePen;
};

class PdfDocument::Recording {
public:
    Snapshot start, end;
    std::vector<PaintOp> ops;
};

PdfDocument::Encoding::Encoding(const std::array<char16_t, 256>& table) : codes(table), keepsAscii(true)
{
    for (char16_t c = 0; c < 0x80; ++c)
        keepsAscii = keepsAscii && codes[c] == c;
}

PdfDocument::PdfDocument()
{
    m_encodings.emplace_back(winAnsi());
    m_encodings.emplace_back(symbolEncoding());
    m_encodingNames.insert(QStringLiteral("winansi"), 0);
}

PdfDocument::~PdfDocument() { abort(); }

void PdfDocument::open_file(const QString& fileName)
{
    if (m_writer)
        throw PdfError("a document is already open");
    if (fileName.isEmpty())
        throw PdfError("no file name");
    m_file = std::make_unique<QSaveFile>(fileName);
    auto* buffer = new QBuffer(m_file.get());
    buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(buffer);
    m_writer->setResolution(72);
    m_writer->setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    m_writer->setTitle(m_title);
    m_writer->setCreator(m_creator);
    m_pages = 0;
    m_inPage = false;
    m_layoutWidth = m_layoutHeight = 0;
    m_textMap = {};
}

bool PdfDocument::isOpen() const { return bool(m_writer); }

void PdfDocument::set_info(const QString& key, const QString& value)
{
    const QString k = key.toLower();
    if (k == u"title")
        m_title = value;
    else if (k == u"creator")
        m_creator = value;
    else if (k == u"author")
        m_author = value;
    else
        throw PdfError("unknown document information key");
    if (m_writer) {
        m_writer->setTitle(m_title);
        m_writer->setCreator(m_creator);
    }
}

void PdfDocument::abort()
{
    m_unpainted.clear();
    m_painter.reset();
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_inPage = false;
}

bool PdfDocument::close()
{
    if (!m_writer)
        return false;
    if (m_inPage || m_pages == 0) {
        abort();
        return false;
    }
    if (m_painter) {
        platform::clearUpperVectorHalves();
        m_painter->end();
    }
    m_painter.reset();
    m_writer.reset();
    auto* buffer = m_file->findChild<QBuffer*>();
    const QByteArray bytes = buffer ? buffer->data() : QByteArray();
    if (buffer)
        delete buffer;
    QByteArray appended;
    // Objects the writer cannot write as they must be, written again in an
    // update appended to the file: the information dictionary with the
    // author (the writer has no author entry of its own), and character
    // maps that name a glyph by another character than the one drawn.
    QList<PdfTextMap::Object> update = m_textMap.corrected(bytes);
    static const QRegularExpression startRe(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString tail = QString::fromLatin1(bytes.right(512));
    const auto start = startRe.match(tail);
    const auto size = sizeRe.match(tail);
    const auto root = rootRe.match(tail);
    if (start.hasMatch() && size.hasMatch() && root.hasMatch()) {
        static const QRegularExpression infoRe(QStringLiteral("/Info\\s+\\d+\\s+\\d+\\s+R"));
        int objects = size.captured(1).toInt();
        QByteArray trailerInfo = infoRe.match(tail).captured(0).toLatin1() + '\n';
        if (!m_author.isEmpty()) {
            const int info = objects++;
            update.push_back(
                {info, QStringLiteral("%1 0 obj\n<<\n/Title %2\n/Author %3\n/Creator %4\n/Producer %5\n/CreationDate (D:%6)\n>>\nendobj\n")
                           .arg(info)
                           .arg(hexText(m_title), hexText(m_author), hexText(m_creator), hexText(QStringLiteral("Qt")),
                                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")) + u'Z')
                           .toLatin1()});
            trailerInfo = "/Info " + QByteArray::number(info) + " 0 R\n";
        }
        if (!update.isEmpty()) {
            // The update is made apart and written after the document: the
            // document's bytes are written as the writer left them, not
            // copied into a longer array first.
            if (!bytes.endsWith('\n'))
                appended += '\n';
            QByteArray xref = "xref\n";
            for (const PdfTextMap::Object& o : update) {
                xref += QByteArray::number(o.number) + " 1\n" + QByteArray::number(bytes.size() + appended.size()).rightJustified(10, '0') +
                        " 00000 n \n";
                appended += o.body;
            }
            const qsizetype at = bytes.size() + appended.size();
            appended += xref + "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Root " + root.captured(1).toLatin1() + "\n" +
                        trailerInfo + "/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(at) + "\n%%EOF\n";
        }
    }
    const bool ok = m_file->open(QIODevice::WriteOnly) && m_file->write(bytes) == bytes.size() &&
                     m_file->write(appended) == appended.size() && m_file->commit();
    m_file.reset();
    return ok;
}

PdfDocument::Snapshot PdfDocument::snapshot() const
{
    return Snapshot{m_state,     m_stack,         m_path,         m_textX,     m_textY, m_pending, m_underline, m_painterFontSet,
                    m_painterFontKey, m_painterTransformSet, m_painterTransform, m_strokePen};
}

bool PdfDocument::startsLike(const Snapshot& start) const
{
    // What a drawing reads: the state and its saved states, the path and
    // the text position, and what the painter was last given. The stroke
    // pen is made again from the state when it differs.
    const bool samePending = m_pending.font < 0 ? start.pending.font < 0
                                                 : m_pending.font == start.pending.font && m_pending.size == start.pending.size &&
                                                       m_pending.spacing == start.pending.spacing && m_pending.unicode == start.pending.unicode;
    return m_state == start.state && m_stack == start.stack && m_path == start.path && m_textX == start.textX && m_textY == start.textY &&
           samePending && m_underline == start.underline && m_painterFontSet == start.fontSet &&
           (!m_painterFontSet || m_painterFontKey == start.fontKey) && m_painterTransformSet == start.transformSet &&
           (!m_painterTransformSet || m_painterTransform == start.transform);
}

template <typename Call>
void PdfDocument::paint(Call&& call)
{
    if (m_recording)
        m_recording->ops.push_back({call});
    m_unpainted.push_back({std::forward<Call>(call)});
}

void PdfDocument::paintText(const QPointF& at, const QString& text)
{
    if (m_recording)
        m_recording->ops.push_back({TextCall{at, text, m_state.fill}});
    m_unpainted.push_back({TextCall{at, text, m_state.fill}});
}

void PdfDocument::paintUnpainted()
{
    // A page's calls are handed to the painter together, in their order:
    // the writer's text layout then runs with its code and tables in the
    // cache instead of taking turns with ours cell by cell, and clear of
    // what the cells' hashing left in the vector registers.
    if (m_unpainted.empty())
        return;
    platform::clearUpperVectorHalves();
    for (const PaintOp& op : m_unpainted)
        std::visit([this](const auto& call) { onPainter(call); }, op.call);
    m_unpainted.clear();
}

template <typename Call>
void PdfDocument::onPainter(const Call& call)
{
    if constexpr (std::is_same_v<Call, ReplayCall>) {
        for (const PaintOp& op : call.recording->ops)
            std::visit([this](const auto& inner) { onPainter(inner); }, op.call);
    } else if constexpr (std::is_same_v<Call, TextCall>) {
        if (!m_penSolid || !sameColour(m_penColour, call.colour)) {
            m_painter->setPen(call.colour);
            m_penColour = call.colour.isValid() ? call.colour : QColor(Qt::black);
            m_penSolid = true;
        }
        m_painter->drawText(call.at, call.text);
    } else {
        on(*m_painter, call);
        if constexpr (std::is_same_v<Call, StrokePenCall>) {
            m_penColour = call.pen.color();
            m_penSolid = call.pen.style() == Qt::SolidLine;
        } else if constexpr (std::is_same_v<Call, FillBrushCall>) {
            m_penSolid = false;
        }
    }
}

void PdfDocument::startRecording()
{
    requirePage();
    m_recording = std::make_unique<Recording>();
    m_recording->start = snapshot();
    m_recordingPage = m_pages;
}

std::shared_ptr<const PdfDocument::Recording> PdfDocument::stopRecording()
{
    std::unique_ptr<Recording> done = std::move(m_recording);
    if (!done || !m_inPage || m_recordingPage != m_pages)
        return nullptr;
    done->end = snapshot();
    return std::shared_ptr<const Recording>(std::move(done));
}

bool PdfDocument::replay(const std::shared_ptr<const Recording>& recording)
{
    requirePage();
    if (!recording || m_recording || !startsLike(recording->start))
        return false;
    // Made with the page's other calls, in their order, when the page ends.
    m_unpainted.push_back({ReplayCall{recording}});
    const Snapshot& end = recording->end;
    m_state = end.state;
    m_stack = end.stack;
    m_path = end.path;
    m_textX = end.textX;
    m_textY = end.textY;
    m_pending = end.pending;
    m_underline = end.underline;
    m_painterFontSet = end.fontSet;
    m_painterFontKey = end.fontKey;
    m_painterTransformSet = end.transformSet;
    m_painterTransform = end.transform;
    m_painterIdentity = m_painterTransform == QTransform();
    m_strokePen = end.strokePen;
    return true;
}

void PdfDocument::requirePage() const
{
    if (!m_inPage || !m_painter)
        throw PdfError("no page is open");
}

void PdfDocument::begin_page(double width, double height)
{
    if (!m_writer)
        throw PdfError("no document is open");
    if (m_inPage)
        throw PdfError("a page is open");
    if (!(width > 0) || !(height > 0) || width > 14400 || height > 14400)
        throw PdfError("page size out of range");
    // The writer keeps its page layout from page to page: it is made and
    // set only for a page of another size (a page size is named by text,
    // which costs more than the rest of an empty page's start).
    if (width != m_layoutWidth || height != m_layoutHeight) {
        const bool landscape = width > height;
        const QPageSize size(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch);
        const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Point);
        m_writer->setPageLayout(layout);
        m_layoutWidth = width;
        m_layoutHeight = height;
    }
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_painter.reset();
            throw PdfError("the PDF writer cannot start");
        }
        // The painter keeps its hints from page to page.
        m_painter->setRenderHint(QPainter::Antialiasing, true);
        m_penColour = m_painter->pen().color();
        m_penSolid = m_painter->pen().style() == Qt::SolidLine;
    } else {
        // The page before is compressed now.
        platform::clearUpperVectorHalves();
        if (!m_writer->newPage())
            throw PdfError("no new page");
    }
    m_pageHeight = height;
    m_painterFontSet = false;
    m_painterTransformSet = false;
    m_state = State{};
    m_stack.clear();
    m_path = QPainterPath();
    m_textX = m_textY = 0;
    m_pending.font = -1;
    m_underline = false;
    m_inPage = true;
}

void PdfDocument::end_page()
{
    requirePage();
    paintUnpainted();
    m_inPage = false;
    ++m_pages;
}

void PdfDocument::applyTransform() { setPainterTransform(m_state.ctm * QTransform(1, 0, 0, -1, 0, m_pageHeight)); }

QTransform PdfDocument::toPainter()
{
    // A system that is only moved keeps the painter in page coordinates:
    // strokes, fills and texts then share one matrix, and the writer needs
    // no state change between them (each costs a restore, a matrix and the
    // pen again in the page's content).
    if (m_state.ctm.type() <= QTransform::TxTranslate) {
        setPainterIdentity();
        return m_state.ctm * QTransform(1, 0, 0, -1, 0, m_pageHeight);
    }
    applyTransform();
    return QTransform();
}

void PdfDocument::setPainterTransform(const QTransform& t)
{
    // Each change of the painter's matrix costs the writer a state change:
    // set only what differs.
    if (!m_painterTransformSet || !(t == m_painterTransform)) {
        paint(TransformCall{t});
        m_painterTransform = t;
        m_painterTransformSet = true;
        m_painterIdentity = t == QTransform();
    }
}

void PdfDocument::setPainterIdentity()
{
    if (!m_painterTransformSet || !m_painterIdentity)
        setPainterTransform(QTransform());
}

// --- parameters ------------------------------------------------------------------------------

int PdfDocument::encodingIndex(const QString& name)
{
    const QString n = name.toLower();
    if (n == u"unicode0" || n == u"unicode")
        return -1;
    if (n == u"builtin")
        return 0;
    return m_encodingNames.value(n, -2);
}

void PdfDocument::set_parameter(const QString& key, const QString& value)
{
    // Every template text sets the underline twice per page.
    if (named(key, u"underline")) {
        m_underline = named(value, u"true");
        return;
    }
    const QString k = key.toLower();
    auto split = [&](QString& name, QString& file) {
        const qsizetype at = value.indexOf(QStringLiteral("=="));
        if (at <= 0)
            throw PdfError("expected name==file");
        name = value.left(at).trimmed();
        file = value.mid(at + 2).trimmed();
    };
    if (k == u"encoding") {
        QString name, file;
        split(name, file);
        CEncoding table;
        table.Init(file);
        std::array<char16_t, 256> codes{};
        for (int c = 1; c < 256; ++c)
            codes[size_t(c)] = table.unicodeOf(uint8_t(c));
        if (std::all_of(codes.begin(), codes.end(), [](char16_t u) { return u == 0; }))
            throw PdfError("the code-page file holds no code");
        m_encodings.emplace_back(codes);
        m_encodingNames.insert(name.toLower(), int(m_encodings.size() - 1));
    } else if (k == u"fontoutline") {
        QString alias, file;
        split(alias, file);
        if (!QFileInfo::exists(file))
            return;  // asking for the font later finds none
        // A face once registered stays with the font database.
        static FileResults<Outline> registered;
        if (const auto known = registered.find(file)) {
            m_outlines.insert(alias.toLower(), *known);
            return;
        }
        const QRawFont raw(file, 10);
        if (!raw.isValid())
            throw PdfError("the font file cannot be read");
        // A face the system has already is used from there.
        if (!QFontDatabase::families().contains(raw.familyName()) && QFontDatabase::addApplicationFont(file) < 0)
            throw PdfError("the font file cannot be read");
        const Outline outline{raw.familyName(), raw.weight(), raw.style() != QFont::StyleNormal};
        registered.keep(file, outline);
        m_outlines.insert(alias.toLower(), outline);
    } else if (k == u"nativeunicode" || k == u"fontwarning") {
        // Texts are always byte codes of the font's encoding; a font that is
        // not found gives -1.
    } else {
        throw PdfError("unknown parameter");
    }
}

void PdfDocument::set_value(const QString& key, double value)
{
    // Every measured text and every template text sets it.
    if (!named(key, u"charspacing"))
        throw PdfError("unknown value");
    m_state.charSpacing = value;
}

double PdfDocument::get_value(const QString& key, int image) const
{
    if (image < 0 || size_t(image) >= m_images.size() || m_images[size_t(image)].isNull())
        throw PdfError("no such image");
    const QString k = key.toLower();
    if (k == u"imagewidth")
        return m_images[size_t(image)].width();
    if (k == u"imageheight")
        return m_images[size_t(image)].height();
    throw PdfError("unknown value");
}

// --- fonts and text -----------------------------------------------------------------------------

int PdfDocument::findfont(const QString& name, const QString& encoding, int /*embed: every font is embedded*/)
{
    // The same font is asked for again and again (the Symbol font for
    // every sign drawn): the one found last is known without a key.
    if (m_lastFound.handle >= 0 && name == m_lastFound.name && encoding == m_lastFound.encoding)
        return m_lastFound.handle;
    if (name.trimmed().isEmpty())
        return -1;
    const QString key = name.toLower() + u'|' + encoding.toLower();
    if (const auto it = m_fontKeys.constFind(key); it != m_fontKeys.cend()) {
        m_lastFound = {name, encoding, it.value()};
        return it.value();
    }
    int enc = encodingIndex(encoding);
    if (enc == -2)
        return -1;
    Font font;
    const QString lower = name.toLower();
    bool found = false;
    if (const auto it = m_outlines.constFind(lower); it != m_outlines.cend()) {
        font.face = QFont(it->family);
        font.face.setWeight(QFont::Weight(it->weight));
        font.face.setItalic(it->italic);
        found = true;
    }
    for (const CoreFont& core : kCoreFonts) {
        if (found)
            break;
        if (lower == QLatin1String(core.name)) {
            font.face = QFont(QString::fromLatin1(core.family));
            font.face.setBold(core.bold);
            font.face.setItalic(core.italic);
            found = true;
            if (lower == u"symbol" && encoding.compare(QStringLiteral("builtin"), Qt::CaseInsensitive) == 0)
                enc = kSymbolEncoding;
        }
    }
    if (!found)
        font.face = QFont(name);
    font.face.setHintingPreference(QFont::PreferNoHinting);
    font.face.setKerning(false);
    font.encoding = enc;
    m_fonts.push_back(font);
    const int handle = int(m_fonts.size() - 1);
    m_fontKeys.insert(key, handle);
    m_lastFound = {name, encoding, handle};
    return handle;
}

void PdfDocument::setfont(int font, double size)
{
    if (font < 0 || size_t(font) >= m_fonts.size())
        throw PdfError("no such font");
    if (!(size > 0) || size > 10000)
        throw PdfError("font size out of range");
    m_state.font = font;
    m_state.fontSize = size;
}

void PdfDocument::set_text_pos(double x, double y)
{
    m_pending.font = -1;
    m_textX = x;
    m_textY = y;
}

QFont PdfDocument::fontAt(int font, double size) const
{
    QFont f = m_fonts.at(size_t(font)).face;
    f.setPointSizeF(size);
    return f;
}

QFont PdfDocument::painterFont(const PainterFontKey& key)
{
    // A few keys a font: sizes fitted to their fields can make many, so the
    // list starts again when it is full.
    constexpr size_t kMaxKept = 8;
    std::vector<std::pair<PainterFontKey, QFont>>& painted = m_fonts.at(size_t(key.font)).painted;
    for (const auto& [kept, face] : painted)
        if (kept == key)
            return face;
    if (painted.size() >= kMaxKept)
        painted.clear();
    QFont f = fontAt(key.font, key.size);
    f.setUnderline(key.underline);
    if (key.spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, key.spacing);
    return painted.emplace_back(key, std::move(f)).second;
}

QString PdfDocument::unicodeText(const QString& text, int font) const
{
    if (font < 0 || size_t(font) >= m_fonts.size())
        throw PdfError("no such font");
    const int enc = m_fonts[size_t(font)].encoding;
    if (enc < 0)
        return text;
    const Encoding& encoding = m_encodings.at(size_t(enc));
    const auto& table = encoding.codes;
    // Most texts are Latin letters and digits that the code page keeps as
    // they are: the text itself, without a copy.
    const bool keepsAscii = encoding.keepsAscii;
    const auto kept = [&](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x80 && keepsAscii) || (u < 256 && table[u] == u);
    };
    if (std::all_of(text.cbegin(), text.cend(), kept))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode() < 256 ? table[c.unicode()] : 0;
        if (u != 0)
            out += QChar(u);
    }
    return out;
}

struct PdfDocument::MeasuredFace {
    explicit MeasuredFace(const QFont& face) : metrics(face, &measuringDevice()), values(face, metrics) {}
    QFontMetricsF metrics;
    /// Advances of written values (digits, signs, points, commas, brackets,
    /// blanks), summed from their characters.
    gdi::ValueAdvances values;
    /// Advances of texts already measured: every page and every document
    /// repeats the form's captions and the report's labels.
    QHash<QString, double> advances;
};

PdfDocument::MeasuredFace& PdfDocument::measuredOf(int font) const
{
    const Font& f = m_fonts.at(size_t(font));
    if (!f.measured) {
        // The faces of the process by key. Emptied when the application's
        // fonts change (a face added can take over a family); a document
        // keeps the one it found until it is closed.
        static QHash<QString, std::shared_ptr<MeasuredFace>> faces;
        static bool watching = false;
        if (!watching && qGuiApp) {
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { faces.clear(); });
            watching = true;
        }
        const QFont face = fontAt(font, kMeasureSize);
        std::shared_ptr<MeasuredFace>& slot = faces[face.key()];
        if (!slot)
            slot = std::make_shared<MeasuredFace>(face);
        const_cast<Font&>(f).measured = slot;
    }
    return *f.measured;
}

const QFontMetricsF& PdfDocument::metricsOf(int font) const { return measuredOf(font).metrics; }

std::optional<double> PdfDocument::valueAdvance(const QString& unicode, int font) const
{
    return measuredOf(font).values.advance(unicode);
}

double PdfDocument::advanceOf(const QString& unicode, int font) const
{
    // A report's values are mostly new texts: numbers are summed from their
    // glyphs instead of filling the store.
    if (const std::optional<double> value = valueAdvance(unicode, font))
        return *value;
    constexpr qsizetype kMaxStoredLength = 256;
    constexpr qsizetype kMaxStoredTexts = 50000;
    MeasuredFace& measured = measuredOf(font);
    if (unicode.size() > kMaxStoredLength)
        return measured.metrics.horizontalAdvance(unicode);
    QHash<QString, double>& store = measured.advances;
    if (const auto it = store.constFind(unicode); it != store.cend())
        return it.value();
    const double advance = measured.metrics.horizontalAdvance(unicode);
    if (store.size() >= kMaxStoredTexts)
        store.clear();
    store.insert(unicode, advance);
    return advance;
}

void PdfDocument::settleTextPos() const
{
    if (m_pending.font < 0)
        return;
    m_textX += advanceOf(m_pending.unicode, m_pending.font) * m_pending.size / kMeasureSize + m_pending.spacing * double(m_pending.unicode.size());
    m_pending.font = -1;
    m_pending.unicode.clear();
}

double PdfDocument::stringwidth(const QString& text, int font, double size) const
{
    const QString unicode = unicodeText(text, font);
    return advanceOf(unicode, font) * size / kMeasureSize + m_state.charSpacing * double(unicode.size());
}

void PdfDocument::drawText(const QString& unicode, double x, double y)
{
    requirePage();
    // The baseline at (x, y) of the page's system, glyphs upright; without
    // a turned or moved system the text goes straight to page coordinates.
    QPointF at(0, 0);
    if (m_state.ctm.type() <= QTransform::TxTranslate) {
        setPainterIdentity();
        at = QPointF(x + m_state.ctm.dx(), m_pageHeight - y - m_state.ctm.dy());
    } else {
        setPainterTransform(QTransform(1, 0, 0, -1, x, y) * m_state.ctm * QTransform(1, 0, 0, -1, 0, m_pageHeight));
    }
    const PainterFontKey key{m_state.font, m_state.fontSize, m_underline, m_state.charSpacing};
    if (!m_painterFontSet || !(key == m_painterFontKey)) {
        paint(FontCall{painterFont(key)});
        m_painterFontKey = key;
        m_painterFontSet = true;
    }
    paintText(at, unicode);
    m_textMap.drawn(m_fonts[size_t(m_state.font)].face, unicode);
}

void PdfDocument::show(const QString& text)
{
    requirePage();
    if (m_state.font < 0)
        throw PdfError("no font is set");
    if (text.isEmpty())
        return;
    settleTextPos();
    QString unicode = unicodeText(text, m_state.font);
    if (!unicode.isEmpty())
        drawText(unicode, m_textX, m_textY);
    m_pending = PendingAdvance{std::move(unicode), m_state.font, m_state.fontSize, m_state.charSpacing};
}

void PdfDocument::show_xy(const QString& text, double x, double y)
{
    set_text_pos(x, y);
    show(text);
}

// --- graphics state and paths ---------------------------------------------------------------------

void PdfDocument::save()
{
    requirePage();
    if (m_stack.size() >= 64)
        throw PdfError("too many saved graphics states");
    m_stack.push_back(m_state);
}

void PdfDocument::restore()
{
    requirePage();
    if (m_stack.empty())
        throw PdfError("no saved graphics state");
    m_state = m_stack.back();
    m_stack.pop_back();
}

void PdfDocument::setcolor(const QString& target, const QString& space, double c1, double c2, double c3, double /*c4*/)
{
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    QColor colour;
    if (named(space, u"rgb"))
        colour = QColor::fromRgbF(float(unit(c1)), float(unit(c2)), float(unit(c3)));
    else if (named(space, u"gray"))
        colour = QColor::fromRgbF(float(unit(c1)), float(unit(c1)), float(unit(c1)));
    else
        throw PdfError("unknown colour space");
    const bool both = named(target, u"both") || named(target, u"fillstroke");
    const bool fill = both || named(target, u"fill");
    const bool stroke = both || named(target, u"stroke");
    if (!fill && !stroke)
        throw PdfError("unknown colour target");
    if (fill)
        m_state.fill = colour;
    if (stroke)
        m_state.stroke = colour;
}

void PdfDocument::setlinewidth(double width)
{
    if (!(width >= 0) || width > 1000)
        throw PdfError("line width out of range");
    m_state.lineWidth = width;
}

void PdfDocument::setlinecap(int cap)
{
    if (cap < 0 || cap > 2)
        throw PdfError("unknown line cap");
    m_state.lineCap = cap;
}

void PdfDocument::moveto(double x, double y) { m_path.moveTo(x, y); }

void PdfDocument::lineto(double x, double y)
{
    if (m_path.elementCount() == 0)
        throw PdfError("no current point");
    m_path.lineTo(x, y);
}

void PdfDocument::arc(double x, double y, double radius, double startDegrees, double endDegrees)
{
    if (!(radius > 0) || !std::isfinite(x) || !std::isfinite(y))
        throw PdfError("bad arc");
    double sweep = endDegrees - startDegrees;
    while (sweep < 0)
        sweep += 360;
    if (sweep > 360)
        sweep = std::fmod(sweep, 360.0);
    const double a = startDegrees * M_PI / 180;
    const QPointF start(x + radius * std::cos(a), y + radius * std::sin(a));
    if (m_path.elementCount() == 0)
        m_path.moveTo(start);
    else
        m_path.lineTo(start);
    // The path is in page coordinates with y upwards; Qt counts angles
    // with y downwards.
    m_path.arcTo(QRectF(x - radius, y - radius, 2 * radius, 2 * radius), -startDegrees, -sweep);
}

void PdfDocument::rect(double x, double y, double width, double height) { m_path.addRect(QRectF(x, y, width, height).normalized()); }

void PdfDocument::closepath() { m_path.closeSubpath(); }

std::optional<QRectF> PdfDocument::rectOnPainter(const QTransform& toPainter) const
{
    // One closed axis-parallel rectangle, as rect() adds it: the writer
    // puts it as one rectangle operator rather than five points and a
    // close, which makes the page's content shorter and quicker to pack.
    // Its corners are mapped alone, without a mapped path.
    if (m_path.elementCount() != 5 || !m_path.elementAt(0).isMoveTo())
        return std::nullopt;
    QPointF p[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = m_path.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return std::nullopt;
        p[i] = toPainter.map(QPointF(e.x, e.y));
    }
    const bool upright = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    const bool flat = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    if (p[4] != p[0] || !(upright || flat) || p[0] == p[2])
        return std::nullopt;
    return QRectF(p[0], p[2]).normalized();
}

void PdfDocument::stroke()
{
    requirePage();
    // A page strokes many lines with one pen: it is made again only when
    // its colour, width or ends change.
    const Qt::PenCapStyle cap = m_state.lineCap == 2 ? Qt::SquareCap : m_state.lineCap == 1 ? Qt::RoundCap : Qt::FlatCap;
    if (!m_strokePen || m_strokePen->color() != m_state.stroke || m_strokePen->widthF() != m_state.lineWidth ||
        m_strokePen->capStyle() != cap) {
        QPen pen(m_state.stroke, m_state.lineWidth);
        pen.setCapStyle(cap);
        pen.setJoinStyle(Qt::MiterJoin);
        m_strokePen = pen;
    }
    // The pen stays set: the next stroke or text of the same colour needs
    // no new pen in the page's content.
    paint(StrokePenCall{*m_strokePen});
    // A single line (most of a form's rules) goes to the painter as a line,
    // without a path mapped for it.
    if (m_path.elementCount() == 2 && m_path.elementAt(0).isMoveTo() && m_path.elementAt(1).isLineTo() &&
        m_state.ctm.type() <= QTransform::TxTranslate) {
        const QPainterPath::Element a = m_path.elementAt(0), b = m_path.elementAt(1);
        paint(LineCall{toPainter().map(QLineF(a.x, a.y, b.x, b.y))});
        m_path = QPainterPath();
        return;
    }
    drawPath(toPainter());
}

void PdfDocument::drawPath(const QTransform& toPainter)
{
    if (const std::optional<QRectF> r = rectOnPainter(toPainter))
        paint(RectCall{*r});
    else
        paint(PathCall{toPainter.map(m_path)});
    m_path = QPainterPath();
}

void PdfDocument::fill()
{
    requirePage();
    m_path.setFillRule(Qt::WindingFill);
    const QTransform t = toPainter();
    paint(FillBrushCall{m_state.fill});
    drawPath(t);
}

void PdfDocument::fill_stroke()
{
    const QPainterPath kept = m_path;
    fill();
    m_path = kept;
    stroke();
}

void PdfDocument::translate(double x, double y) { m_state.ctm = QTransform::fromTranslate(x, y) * m_state.ctm; }

void PdfDocument::rotate(double degrees)
{
    QTransform r;
    r.rotate(degrees);
    m_state.ctm = r * m_state.ctm;
}

// --- images -----------------------------------------------------------------------------------------

int PdfDocument::open_image_file(const QString& type, const QString& fileName, const QString& /*options*/, int /*page*/)
{
    QImageReader reader(fileName);
    const QString t = type.toLower();
    if (!t.isEmpty() && t != u"auto")
        reader.setFormat(t == u"jpeg" ? QByteArray("jpg") : t.toLatin1());
    reader.setAutoDetectImageFormat(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 100'000'000)
        return -1;
    const QImage image = reader.read();
    if (image.isNull())
        return -1;
    return open_image(image);
}

int PdfDocument::open_image(const QImage& image)
{
    if (image.isNull())
        return -1;
    m_images.push_back(image);
    return int(m_images.size() - 1);
}

void PdfDocument::close_image(int image)
{
    if (image < 0 || size_t(image) >= m_images.size())
        throw PdfError("no such image");
    m_images[size_t(image)] = QImage();
}

void PdfDocument::place_image(int image, double x, double y, double scale)
{
    if (image < 0 || size_t(image) >= m_images.size() || m_images[size_t(image)].isNull())
        throw PdfError("no such image");
    if (!(scale > 0))
        throw PdfError("bad image scale");
    requirePage();
    applyTransform();
    paint(ImageCall{x, y, scale, m_images[size_t(image)]});
    m_painterTransformSet = false;
}

void PdfDocument::fit_image(int image, double x, double y, const QString& /*options*/) { place_image(image, x, y, 1); }

}  // namespace zarp::pdf
