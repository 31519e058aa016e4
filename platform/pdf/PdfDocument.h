#pragma once

#include "platform/pdf/PdfTextMap.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace zarp::gdi {
class ValueAdvances;
}

namespace zarp::pdf {

/// A failing operation of the PDF writer.
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The PDF writer: the page, text, path, colour and picture operations the
/// report output draws with, on a QPdfWriter. Lengths are points, the origin
/// is the lower left corner of the page with y upwards, angles are degrees
/// counter-clockwise. Texts are shown in 8-bit encodings: every character of
/// a shown text is one byte code of the current font's encoding, which the
/// writer maps back to Unicode when it draws ("winansi", "builtin" and the
/// encodings registered from code-page files; "unicode0" shows Unicode as it
/// is). Every font is embedded. A failing operation throws PdfError.
class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    /// Starts a document written to the file when close() succeeds; until
    /// then the file is untouched (a document that is not closed, or is
    /// aborted, leaves no file).
    void open_file(const QString& fileName);
    /// Ends the document and writes the file; false when it could not be written.
    bool close();
    /// Drops the document; no file is written.
    void abort();
    bool isOpen() const;
    /// "Author", "Creator", "Title" (shown in the document information).
    void set_info(const QString& key, const QString& value);

    /// "Encoding": "name==file" registers a code-page file; "FontOutline":
    /// "alias==file" registers a TrueType file; "underline": "true"/"false";
    /// "nativeunicode", "fontwarning": accepted.
    void set_parameter(const QString& key, const QString& value);
    /// "charspacing".
    void set_value(const QString& key, double value);
    /// "imagewidth", "imageheight" of an image handle (pixels).
    double get_value(const QString& key, int image) const;

    /// A font handle for a registered alias, a core name (Helvetica, Courier,
    /// Times families, Symbol) or a font family name, in an encoding; -1 when
    /// there is none.
    int findfont(const QString& name, const QString& encoding, int embed);
    void setfont(int font, double size);
    void set_text_pos(double x, double y);
    double textX() const
    {
        settleTextPos();
        return m_textX;
    }
    /// Shows the byte codes at the text position and moves it to their end.
    void show(const QString& text);
    void show_xy(const QString& text, double x, double y);
    double stringwidth(const QString& text, int font, double size) const;
    /// The Unicode text that the byte codes stand for in the font's encoding.
    QString unicodeText(const QString& text, int font) const;

    void save();
    void restore();
    /// target "both", "fill" or "stroke"; space "rgb" (components 0..1, the
    /// fourth ignored) or "gray".
    void setcolor(const QString& target, const QString& space, double c1, double c2, double c3, double c4);
    void setlinewidth(double width);
    /// 0 butt, 1 round, 2 projecting square.
    void setlinecap(int cap);
    void moveto(double x, double y);
    void lineto(double x, double y);
    void arc(double x, double y, double radius, double startDegrees, double endDegrees);
    void rect(double x, double y, double width, double height);
    void closepath();
    void stroke();
    void fill();
    void fill_stroke();
    void translate(double x, double y);
    void rotate(double degrees);

    void begin_page(double width, double height);
    void end_page();
    int pageCount() const { return m_pages; }

    /// An image from a file (type "gif", "jpeg", "png", "bmp", "tiff"... or
    /// "auto"); -1 when it cannot be read.
    int open_image_file(const QString& type, const QString& fileName, const QString& options, int page);
    /// An image from memory.
    int open_image(const QImage& image);
    void close_image(int image);
    /// The lower left corner at (x, y), one pixel to `scale` points.
    void place_image(int image, double x, double y, double scale);
    /// The same at scale 1.
    void fit_image(int image, double x, double y, const QString& options);

    /// What the painter did over a stretch of drawing on one page, to draw
    /// it again on later pages of this document without working it out
    /// again: a form's template is the same on every page.
    class Recording;
    /// Starts keeping what is drawn until stopRecording(), on this page.
    void startRecording();
    /// What was drawn since startRecording(); nothing when none was started
    /// or the page ended in between.
    std::shared_ptr<const Recording> stopRecording();
    /// Draws a recording on the current page and leaves the state as the
    /// recorded drawing left it; false, with nothing drawn, when the state
    /// is not the one the recording started from. The page holds on to the
    /// recording until its calls are made.
    bool replay(const std::shared_ptr<const Recording>& recording);

private:
    /// What a face measures at the measuring size, shared by every
    /// document of the process.
    struct MeasuredFace;
    /// What the painter has selected, to set only what changes.
    struct PainterFontKey {
        int font;
        double size;
        bool underline;
        double spacing;
        bool operator==(const PainterFontKey&) const = default;
    };
    struct Font {
        QFont face;
        int encoding = 0;  // index into m_encodings; -1 = Unicode as it is
        std::shared_ptr<MeasuredFace> measured;  // found when first asked
        /// The faces the painter was given in this font, by their keys:
        /// texts take turns between a few fonts at a few sizes each.
        std::vector<std::pair<PainterFontKey, QFont>> painted;
    };
    /// The advance of the last shown text, added to the text position when
    /// the position is next needed: most texts are placed anew.
    struct PendingAdvance {
        QString unicode;
        int font = -1;
        double size = 0;
        double spacing = 0;
    };
    struct State {
        QTransform ctm;
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        double lineWidth = 1;
        int lineCap = 0;
        double charSpacing = 0;
        int font = -1;
        double fontSize = 0;
        bool operator==(const State&) const = default;
    };
    struct Outline {
        QString family;
        int weight = QFont::Normal;
        bool italic = false;
    };

    /// Everything drawing reads and leaves besides the page: where a
    /// recording starts and what it leaves.
    struct Snapshot;
    Snapshot snapshot() const;
    bool startsLike(const Snapshot& start) const;
    /// A call on the painter, kept when recording.
    struct PaintOp;
    template <typename Call>
    void paint(Call&& call);
    /// A text in the fill colour.
    void paintText(const QPointF& at, const QString& text);
    /// The calls of the open page not yet made on the painter, made.
    void paintUnpainted();
    /// A recording's calls among them.
    struct ReplayCall;
    template <typename Call>
    void onPainter(const Call& call);

    void requirePage() const;
    void applyTransform();
    /// The painter's matrix set for drawing in the current system; what
    /// maps the system's coordinates to the painter's.
    QTransform toPainter();
    /// Draws the current path mapped to the painter (a rectangle as one)
    /// and ends it.
    void drawPath(const QTransform& toPainter);
    std::optional<QRectF> rectOnPainter(const QTransform& toPainter) const;
    void setPainterTransform(const QTransform& t);
    /// setPainterTransform with the identity, the painter's matrix for
    /// page coordinates.
    void setPainterIdentity();
    QFont fontAt(int font, double size) const;
    /// The painter's font for texts drawn with key.
    QFont painterFont(const PainterFontKey& key);
    MeasuredFace& measuredOf(int font) const;
    const QFontMetricsF& metricsOf(int font) const;
    double advanceOf(const QString& unicode, int font) const;
    /// The advance of a written value summed from its glyphs; nothing for
    /// any other text.
    std::optional<double> valueAdvance(const QString& unicode, int font) const;
    void settleTextPos() const;
    int encodingIndex(const QString& name);
    void drawText(const QString& unicode, double x, double y);

    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    QString m_title, m_creator, m_author;
    bool m_inPage = false;
    int m_pages = 0;
    double m_pageHeight = 0;
    /// The page size the writer's layout was last set to (0: none yet).
    double m_layoutWidth = 0, m_layoutHeight = 0;
    State m_state;
    std::vector<State> m_stack;
    QPainterPath m_path;
    mutable double m_textX = 0;
    double m_textY = 0;
    mutable PendingAdvance m_pending;
    bool m_underline = false;
    PainterFontKey m_painterFontKey{};
    QTransform m_painterTransform;
    bool m_painterTransformSet = false;
    /// m_painterTransform is exactly the identity: asked before nearly
    /// every text, told without comparing the matrix.
    bool m_painterIdentity = false;
    /// The pen strokes were drawn with last.
    std::optional<QPen> m_strokePen;
    /// The painter's pen as its calls were made, for texts: its colour, and
    /// whether it is solid. A text sets the pen only when it would draw
    /// otherwise; noting it costs less than asking the painter at each text.
    QColor m_penColour;
    bool m_penSolid = false;
    bool m_painterFontSet = false;

    /// A code page: the character each code stands for (0: none).
    struct Encoding {
        explicit Encoding(const std::array<char16_t, 256>& table);
        std::array<char16_t, 256> codes;
        /// Every ASCII character is its own code, as in most code pages.
        bool keepsAscii;
    };
    std::vector<Encoding> m_encodings;
    QHash<QString, int> m_encodingNames;
    QHash<QString, Outline> m_outlines;
    std::vector<Font> m_fonts;
    /// What was drawn in which font, for the file's text layer.
    PdfTextMap m_textMap;
    QHash<QString, int> m_fontKeys;
    /// The font findfont found last, by the name and encoding asked for.
    struct FoundFont {
        QString name, encoding;
        int handle = -1;
    };
    FoundFont m_lastFound;
    std::vector<QImage> m_images;
    std::unique_ptr<Recording> m_recording;
    int m_recordingPage = -1;
    /// The open page's calls, made on the painter when the page ends.
    std::vector<PaintOp> m_unpainted;
};

}  // namespace zarp::pdf
