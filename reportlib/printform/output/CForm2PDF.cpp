// XML form templates drawn as the background of PDF pages.
#include "reportlib/printform/output/CForm2PDF.h"

#include "platform/pdf/FileResults.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/model/ReportSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::printform {

namespace {

// 72 points per inch divided by 25.4 mm per inch. Positions, extents, offsets and stretches of a
// template are in millimetres and are multiplied by this; LINEWIDTH, SIZE and LAUFWEITE are handed
// on as they stand.
constexpr double kPointsPerMm = 2.8346457;
/// Templates are a few hundred kilobytes; a larger file is refused.
constexpr qint64 kMaxTemplateBytes = 32 * 1024 * 1024;
/// Drawings of templates kept per file.
constexpr size_t kKeptDrawings = 8;

// The attributes drawing reads as numbers, and their names.
enum class Num {
    // The values index both kNumNames and Element::numbers, so a new entry needs its name at the
    // same place in the list below. Count stays last because it gives the size of both arrays.
    STRETCHPDFX, STRETCHWIDTH, STRETCHPDFY, STRETCHHEIGHT, YOFFSET, XOFFSET, X1, Y1, X2, Y2, LINEWIDTH,
    TOP, LEFT, WIDTH, HEIGHT, SIZE, ESCAPEMENT, BOLD, ITALIC, UNDERLINE, HORZALIGNMENT, LAUFWEITE, Count
};
// One name too many does not compile, but one too few does and leaves a null pointer at the end,
// so the attribute would read as missing.
constexpr std::array<const char*, size_t(Num::Count)> kNumNames{
    "STRETCHPDFX", "STRETCHWIDTH", "STRETCHPDFY", "STRETCHHEIGHT", "YOFFSET", "XOFFSET", "X1", "Y1", "X2", "Y2", "LINEWIDTH",
    "TOP", "LEFT", "WIDTH", "HEIGHT", "SIZE", "ESCAPEMENT", "BOLD", "ITALIC", "UNDERLINE", "HORZALIGNMENT", "LAUFWEITE"};
// The attributes drawing reads as colours.
enum class Colour { COLOR, FILLCOLOR, FCOLOR, Count };
constexpr std::array<const char*, size_t(Colour::Count)> kColourNames{"COLOR", "FILLCOLOR", "FCOLOR"};

struct Rgb {
    double red = 0, green = 0, blue = 0;
};

/// What an element draws, from its tag.
enum class Kind { Line, Rect, Text, Picture, Other };

// Filled once by elementOf and only read afterwards. Parsed templates are shared between calls as
// const, so drawing must not store anything in an element.
struct Element {
    QString tag;
    Kind kind = Kind::Other;
    // Still needed after the conversion: drawing asks whether a stretch attribute is present at
    // all and takes the picture names from here.
    QHash<QString, QString> attributes;  // missing attributes are absent
    /// The attributes read as numbers and colours, once: every page draws
    /// them again. A missing number reads as an empty text does; a missing
    /// colour leaves the colour in effect.
    std::array<double, size_t(Num::Count)> numbers{};
    std::array<std::optional<Rgb>, size_t(Colour::Count)> colours;
    QString text;      // TEXT
    QString fontName;  // FONTNAME
    bool filled = false;  // USEFILLCOLOR
    double z = 0;         // ZPOSITION
};

// Does all conversion of texts in one place. The attributes are moved into the element first, so
// everything below reads them from there.
Element elementOf(const QString& tag, QHash<QString, QString> attributes)
{
    Element e{tag, Kind::Other, std::move(attributes), {}, {}, {}, {}, false, 0};
    e.kind = tag == u"LINIE" ? Kind::Line : tag == u"RECHTECK" ? Kind::Rect : tag == u"TEXT" ? Kind::Text : tag == u"BILD" ? Kind::Picture : Kind::Other;
    e.text = e.attributes.value(QStringLiteral("TEXT"));
    e.fontName = e.attributes.value(QStringLiteral("FONTNAME"));
    // Any number other than 0 means filled, so "1" and "-1" have the same effect.
    e.filled = vb::Val(e.attributes.value(QStringLiteral("USEFILLCOLOR"))) != 0;
    e.z = vb::Val(e.attributes.value(QStringLiteral("ZPOSITION")));
    for (size_t i = 0; i < kNumNames.size(); ++i)
        e.numbers[i] = double(CForm2PDF::ParseNumber(e.attributes.value(QString::fromLatin1(kNumNames[i]))));
    for (size_t i = 0; i < kColourNames.size(); ++i) {
        const auto it = e.attributes.constFind(QString::fromLatin1(kColourNames[i]));
        // Absent and empty differ: without the attribute the optional stays unset, while an empty
        // text goes through colourOf and becomes black.
        if (it == e.attributes.cend())
            continue;
        Rgb c;
        CForm2PDF::colourOf(it.value(), c.red, c.green, c.blue);
        e.colours[i] = c;
    }
    return e;
}

}  // namespace

struct CForm2PDF::Document {
    Element root;
    std::vector<Element> children;
    /// Every text has a size of its own: the template then draws the same
    /// whatever the page drew before it (a text without one takes the size
    /// in effect).
    bool textsSized = true;
};

/// A template drawn in a file, with what it was drawn from and what the
/// drawing left of the text state.
struct CPDFUnicode::TemplateDrawing {
    // File, page size, path and logo form the key that replayKept compares. Anything else that
    // comes to influence the drawing has to be added here and there, or a page would get a drawing
    // made under other conditions.
    QString file;
    float pageWidth = 0, pageHeight = 0;
    QString path;
    bool logo = false;
    std::shared_ptr<const pdf::PdfDocument::Recording> painting;
    // A replay bypasses the text calls of CPDFUnicode, so both states are kept to bring its own
    // record of the text settings up to date.
    CPDFUnicode::TextState textBefore, textAfter;
};

namespace {

// Reads the root element and its direct children. On false the document may be partly filled, so
// callers throw it away.
bool parse(const QByteArray& bytes, CForm2PDF::Document& doc)
{
    QXmlStreamReader xml(bytes);
    xml.setEntityExpansionLimit(1024);
    int depth = 0;
    bool haveRoot = false;
    auto attributesOf = [&] {
        QHash<QString, QString> a;
        for (const QXmlStreamAttribute& attr : xml.attributes())
            a.insert(attr.qualifiedName().toString(), attr.value().toString());
        return a;
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                doc.root = elementOf(xml.qualifiedName().toString(), attributesOf());
                haveRoot = true;
            } else if (depth == 1) {
                doc.children.push_back(elementOf(xml.qualifiedName().toString(), attributesOf()));
                const Element& e = doc.children.back();
                // Written as a negation so that a missing, zero or negative size and one that is
                // not a number all count as unsized.
                if (e.kind == Kind::Text && !(float(e.numbers[size_t(Num::SIZE)]) > 0))
                    doc.textsSized = false;
            }
            // Elements below the children are counted as well, though not stored; otherwise their
            // end tags would bring the depth down too early and later ones would be taken for
            // children.
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::DTD) {
            return false;  // templates carry no document type
        }
    }
    // Empty input has no root, and input broken off in the middle sets the reader's error; both
    // are refused.
    return haveRoot && !xml.hasError();
}

/// Each drawing step stands alone: a failing one is left out.
template <typename Step>
void step(Step&& f)
{
    // Catches only what derives from std::exception. Anything else passes through draw to
    // drawAgain, which ends the recording before throwing on.
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

void CForm2PDF::setPath(const QString& path)
{
    m_path = path;
    // Picture names are simply appended to the path, hence the separator at its end. An empty path
    // stays empty, since a lone "/" would mean the root folder.
    if (!m_path.isEmpty() && !m_path.endsWith(u'/') && !m_path.endsWith(u'\\'))
        m_path += u'/';
}

float CForm2PDF::ParseNumber(const QString& text)
{
    QString t = text;
    // Val knows only the point as decimal sign, so a template with "12,5" would otherwise read as
    // 12.
    t.replace(u',', u'.');
    return float(vb::Val(t));
}

void CForm2PDF::colourOf(const QString& text, double& red, double& green, double& blue)
{
    // Reads up to two hex digits from the given position and stops at the first other character or
    // at the end of the text. Missing digits thus count as 0, and a short text raises no error.
    auto pair = [&](qsizetype from) {
        int value = 0;
        for (qsizetype i = from; i < from + 2 && i < text.size(); ++i) {
            const int d = QStringView(text).mid(i, 1).toInt(nullptr, 16);
            const QChar c = text.at(i);
            if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
                break;
            value = value * 16 + d;
        }
        return value / 255.0;
    };
    // The text holds blue, green and red in this order, after three characters that are not looked
    // at. "$00FF8000" gives blue 255 / 255 = 1, green 128 / 255 = 0.502 and red 0.
    blue = pair(3);
    green = pair(5);
    red = pair(7);
}

// Takes the cheapest way that works: the recorded drawing of this PDF, then the parsed template,
// then the file itself. False means that there is no PDF or no usable template.
bool CForm2PDF::GenerateForm(CPDFUnicode* unicode)
{
    if (!unicode || !unicode->PDF() || FileName.isEmpty())
        return false;
    // Every page of a file draws the same template from the same state:
    // the painter's work of its first drawing there is drawn again. The
    // template is read once while its file stays as it is.
    if (replayKept(unicode))
        return true;
    // Static, so all CForm2PDF objects share the parsed templates, whereas the recorded drawings
    // belong to one CPDFUnicode.
    static pdf::FileResults<std::shared_ptr<const Document>> read;
    if (const std::optional<std::shared_ptr<const Document>> known = read.find(FileName))
        return drawAgain(unicode, *known);
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTemplateBytes)
        return false;
    auto doc = std::make_shared<Document>();
    if (!parse(file.readAll(), *doc))
        return false;
    // Kept only after a successful parse: a template that could not be read is tried again at the
    // next call.
    read.keep(FileName, doc);
    return drawAgain(unicode, doc);
}

bool CForm2PDF::replayKept(CPDFUnicode* unicode) const
{
    pdf::PdfDocument& pdf = *unicode->PDF();
    const bool logo = logoShown();
    for (const auto& k : unicode->templateDrawings()) {
        // Exact comparison of the page sizes is intended, because every coordinate of the
        // recording was computed from them.
        if (k->file != FileName || k->pageWidth != PageWidth || k->pageHeight != PageHeight || k->path != m_path || k->logo != logo)
            continue;
        bool replayed = false;
        try {
            replayed = pdf.replay(k->painting);
        } catch (const pdf::PdfError&) {
            return false;  // no page: drawn as it is
        }
        if (replayed) {
            // Without this the text state would still describe what was set before the template,
            // and text drawn next could rely on a font that is no longer in effect.
            unicode->repeatTextState(k->textBefore, k->textAfter);
            return true;
        }
    }
    return false;
}

// Draws the template and, if it can, records the painting for replayKept. Recording is an extra:
// if it cannot start, the page is drawn all the same and nothing is kept.
bool CForm2PDF::drawAgain(CPDFUnicode* unicode, const std::shared_ptr<const Document>& doc)
{
    // A text without a size takes the one in effect, so its look depends on the page before it and
    // a recording would not fit elsewhere.
    if (!doc->textsSized)
        return draw(unicode, *doc);
    pdf::PdfDocument& pdf = *unicode->PDF();
    const bool logo = logoShown();
    auto& kept = unicode->templateDrawings();
    // Has to be taken before draw, which changes the font and size.
    const CPDFUnicode::TextState before = unicode->textState();
    bool recording = false;
    try {
        pdf.startRecording();
        recording = true;
    } catch (const pdf::PdfError&) {
    }
    bool drawn = false;
    try {
        drawn = draw(unicode, *doc);
    } catch (...) {
        // The recording is ended even when drawing fails, so that later pages are not written into
        // it.
        if (recording)
            pdf.stopRecording();
        throw;
    }
    std::shared_ptr<const pdf::PdfDocument::Recording> painting = recording ? pdf.stopRecording() : nullptr;
    if (drawn && painting) {
        // A page that starts otherwise keeps a drawing of its own; a few are enough.
        if (kept.size() >= kKeptDrawings)
            kept.erase(kept.begin());
        // The list is cut before this, so it holds at most eight drawings: a ninth pushes out the
        // oldest one. The text state read here is the one draw has left behind.
        kept.push_back(std::make_shared<const CPDFUnicode::TemplateDrawing>(
            CPDFUnicode::TemplateDrawing{FileName, PageWidth, PageHeight, m_path, logo, std::move(painting), before, unicode->textState()}));
    }
    return drawn;
}

bool CForm2PDF::logoShown()
{
    // False only if the library's logo flag is set while the session has ZiziGrafik off. The
    // result affects what draw paints and therefore belongs to the key of a kept drawing.
    return !(foundation::lib<foundation::FormSheetState>().g_bZiziLogo && !model::session().ZiziGrafik);
}

// Parses and draws anew on each call. Bytes have no file name under which a parsed template or a
// recording could be found again.
bool CForm2PDF::GenerateFormFromBytes(CPDFUnicode* unicode, const QByteArray& xml)
{
    if (!unicode || !unicode->PDF())
        return false;
    Document doc;
    if (!parse(xml, doc))
        return false;
    return draw(unicode, doc);
}

// Maps millimetres from the top left corner to PDF points from the bottom left, then paints the
// children slot by slot. The steps catch their own errors, so one failing element does not stop
// the others.
bool CForm2PDF::draw(CPDFUnicode* unicode, const Document& doc)
{
    pdf::PdfDocument& pdf = *unicode->PDF();
    const auto& root = doc.root.attributes;
    auto number = [](const Element& e, Num n) { return e.numbers[size_t(n)]; };
    // Presence decides, not the value: a STRETCHPDFX of 0 still takes precedence over
    // STRETCHWIDTH.
    const double stretchX = number(doc.root, root.contains(QStringLiteral("STRETCHPDFX")) ? Num::STRETCHPDFX : Num::STRETCHWIDTH) * kPointsPerMm;
    const double stretchY = number(doc.root, root.contains(QStringLiteral("STRETCHPDFY")) ? Num::STRETCHPDFY : Num::STRETCHHEIGHT) * kPointsPerMm;
    const double offsetY = number(doc.root, Num::YOFFSET) * kPointsPerMm;
    const double offsetX = number(doc.root, Num::XOFFSET) * kPointsPerMm;
    const double width = PageWidth, height = PageHeight;
    // The exception is raised inside the step that needs the coordinate, so without a page size
    // only the steps that compute positions are left out.
    auto need = [](double v) {
        if (v == 0)
            throw std::runtime_error("page size not set");
        return v;
    };
    // The stretch is spread evenly over the page. With a width of 600, a stretch of 6 and an
    // offset of 2 points, x = 300 becomes 300 + 3 + 2 = 305.
    auto tx = [&](double x) { return float(x + x * (stretchX / need(width)) + offsetX); };
    // Lengths are passed without the offset, which moves positions only. Callers turn the axis
    // themselves by handing in height - y.
    auto ty = [&](double y, bool withOffset) { return float(y + y * (stretchY / need(height)) + (withOffset ? offsetY : 0)); };

    step([&] { pdf.save(); });
    step([&] { pdf.setlinewidth(0.5); });
    // 2 is the projecting square cap: a line reaches half its width beyond its ends, which closes
    // the corners where two lines meet.
    step([&] { pdf.setlinecap(2); });

    // Drawing order by ZPOSITION: a later child takes the slot of an earlier one.
    const size_t n = doc.children.size();
    // Slot 0 stays unused so that slots and ZPOSITION both count from 1; -1 marks a slot without
    // an element.
    std::vector<int> order(n + 1, -1);
    for (size_t i = 0; i < n; ++i) {
        const double z = doc.children[i].z;
        // Kept away from the rounding and the later conversion to an index, which need a finite
        // number of moderate size.
        if (!std::isfinite(z) || std::abs(z) > 1e9)
            continue;
        // Halves go to the even number after 1 is taken off: 2.5 gives 1.5, rounds to 2 and ends
        // in slot 3, and 3.5 ends there too. A missing ZPOSITION is 0, falls in slot 0 and is not
        // drawn.
        const double slot = vb::roundHalfEven(z - 1) + 1;
        if (slot >= 1 && slot <= double(n))
            order[size_t(slot)] = int(i);
    }

    auto colour = [&](const QString& target, const Element& e, Colour which) {
        const std::optional<Rgb>& c = e.colours[size_t(which)];
        if (!c)
            return;  // the colour in effect stays
        pdf.setcolor(target, QStringLiteral("rgb"), c->red, c->green, c->blue, 0);
    };

    for (size_t z = 1; z <= n; ++z) {
        if (order[z] < 0)
            continue;
        const Element& e = doc.children[size_t(order[z])];
        const auto& a = e.attributes;
        if (e.kind == Kind::Line) {
            const double x1 = number(e, Num::X1) * kPointsPerMm, y1 = number(e, Num::Y1) * kPointsPerMm;
            const double x2 = number(e, Num::X2) * kPointsPerMm, y2 = number(e, Num::Y2) * kPointsPerMm;
            step([&] { colour(QStringLiteral("both"), e, Colour::COLOR); });
            step([&] { pdf.setlinewidth(number(e, Num::LINEWIDTH)); });
            step([&] { pdf.moveto(tx(x1), ty(height - y1, true)); });
            step([&] { pdf.lineto(tx(x2), ty(height - y2, true)); });
            step([&] { pdf.stroke(); });
        } else if (e.kind == Kind::Rect) {
            // The rectangle is placed by its upper left corner and given a negative height, so
            // that it extends downwards on a page whose y axis points up.
            const double top = number(e, Num::TOP) * kPointsPerMm, left = number(e, Num::LEFT) * kPointsPerMm;
            const double w = number(e, Num::WIDTH) * kPointsPerMm, h = number(e, Num::HEIGHT) * kPointsPerMm;
            step([&] { colour(QStringLiteral("stroke"), e, Colour::COLOR); });
            const bool filled = e.filled;
            if (filled)
                step([&] { colour(QStringLiteral("fill"), e, Colour::FILLCOLOR); });
            step([&] { pdf.setlinewidth(number(e, Num::LINEWIDTH)); });
            // Painting is tied to the path: if the rectangle could not be added, there is nothing
            // to stroke or fill.
            bool drawn = false;
            step([&] {
                pdf.rect(tx(left), ty(height - top, true), float(w * (1 + stretchX / need(width))), ty(-h, false));
                drawn = true;
            });
            if (drawn)
                step([&] { filled ? pdf.fill_stroke() : pdf.stroke(); });
        } else if (e.kind == Kind::Text) {
            const double top = number(e, Num::TOP) * kPointsPerMm, left = number(e, Num::LEFT) * kPointsPerMm;
            const QString& text = e.text;
            step([&] { colour(QStringLiteral("both"), e, Colour::FCOLOR); });
            const QString& fontName = e.fontName;
            const float size = float(number(e, Num::SIZE));
            const double angle = number(e, Num::ESCAPEMENT);
            const bool bold = number(e, Num::BOLD) != 0, italic = number(e, Num::ITALIC) != 0, underline = number(e, Num::UNDERLINE) != 0;
            const double align = vb::roundHalfEven(number(e, Num::HORZALIGNMENT));
            const float spacing = float(number(e, Num::LAUFWEITE));
            // Remembers whether this text's own save worked. An unmatched restore would undo the
            // state saved for the whole template.
            bool saved = false;
            step([&] {
                pdf.save();
                saved = true;
            });
            // Stays 0 if the width cannot be measured, in which case the text simply starts at
            // LEFT.
            float w = 0;
            // Only an aligned text needs its width: the others just take
            // the font, every page again.
            if (align == 0)
                step([&] { unicode->SelectTextFont(fontName, bold, italic, size, spacing); });
            else
                step([&] { w = unicode->StringWidth(text, fontName, bold, italic, size, spacing, false); });
            // Read after the font has been chosen above, because DrawText is given this name.
            const QString font = unicode->CurrPDFFontName();
            // 0 is left, 2 centred, any other value right aligned. A text 60 points wide is moved
            // back by 30 when centred and by 60 when right aligned.
            const double off = align == 0 ? 0 : align == 2 ? w / 2 : w;
            step([&] { pdf.set_parameter(QStringLiteral("underline"), underline ? QStringLiteral("true") : QStringLiteral("false")); });
            bool placed = false;
            // The shift goes against the direction of writing: at 90 degrees the text runs upwards
            // and starts lower, at 180 it starts further right, at 270 higher. Other angles are
            // shifted horizontally, as if the text were not turned.
            step([&] {
                if (angle == 90)
                    pdf.translate(tx(left), ty(height - (top + off), true));
                else if (angle == 180)
                    pdf.translate(tx(left + off), ty(height - top, true));
                else if (angle == 270)
                    pdf.translate(tx(left), ty(height - (top - off), true));
                else
                    pdf.translate(tx(left - off), ty(height - top, true));
                placed = true;
            });
            // Comes after the move, so the text turns around its own starting point and not around
            // the corner of the page.
            step([&] { pdf.rotate(angle); });
            // The text position is the translated origin.
            step([&] {
                pdf.set_text_pos(0, 0);
                if (placed)
                    unicode->DrawText(text, font, size);
            });
            // Switched off after each text so that underlining does not carry over to text drawn
            // later.
            step([&] { pdf.set_parameter(QStringLiteral("underline"), QStringLiteral("false")); });
            if (saved)
                step([&] { pdf.restore(); });
        } else if (e.kind == Kind::Picture) {
            const double top = number(e, Num::TOP) * kPointsPerMm, left = number(e, Num::LEFT) * kPointsPerMm;
            const double w = number(e, Num::WIDTH) * kPointsPerMm, h = number(e, Num::HEIGHT) * kPointsPerMm;
            const QString source = a.value(QStringLiteral("IMGSOURCE"));
            QString destination = a.value(QStringLiteral("IMGDESTINATION"));
            QString type = a.value(QStringLiteral("IMGDESTTYPE"));
            // Fills in what is missing from the source name, read backwards up to the last
            // separator. "C:\bilder\logo.bmp" gives the type "bmp" and the name "logo.bmp"; a dot
            // in a folder name is not reached.
            if (!source.isEmpty() && (type.isEmpty() || destination.isEmpty())) {
                bool nameFound = false;
                for (qsizetype i = source.size() - 2; i >= 0; --i) {
                    const QChar c = source.at(i);
                    if (type.isEmpty() && c == u'.')
                        type = source.mid(i + 1);
                    if (c == u'\\' || c == u'/') {
                        destination = source.mid(i + 1);
                        nameFound = true;
                        break;
                    }
                }
                if (!nameFound)
                    destination = source;
            }
            if (type.isEmpty() || destination.isEmpty())
                continue;
            // Bitmaps are taken from a GIF of the same name, so type and file name are changed
            // separately: "logo.bmp" is looked for as "logo.gif". The comparison is by exact case,
            // and "BMP" stays as it is.
            if (type == u"bmp")
                type = QStringLiteral("gif");
            else if (type == u"jpg")
                type = QStringLiteral("jpeg");
            if (destination.endsWith(QStringLiteral(".bmp")))
                destination.replace(QStringLiteral(".bmp"), QStringLiteral(".gif"));
            // The picture lies in the templates folder itself, never elsewhere.
            if (destination.contains(u'/') || destination.contains(u'\\') || destination == u".." || destination == u".")
                continue;
            const QString picture = m_path + destination;
            if (!QFileInfo(picture).isFile())
                continue;
            // The one picture that depends on logoShown, and the reason why a kept drawing
            // remembers that value.
            if (destination == u"zizi.jpg" && !logoShown())
                continue;
            // Stays -1 if opening throws, so a picture that cannot be read is passed over like one
            // that is not there.
            int image = -1;
            step([&] { image = pdf.open_image_file(type, picture, QString(), 0); });
            if (image == -1)
                continue;
            double sx = 0, sy = 0;
            step([&] {
                sx = w / pdf.get_value(QStringLiteral("imagewidth"), image);
                sy = h / pdf.get_value(QStringLiteral("imageheight"), image);
            });
            bool saved = false;
            step([&] {
                pdf.save();
                saved = true;
            });
            // The smaller factor keeps the proportions and fits the picture into its box. A
            // picture of 400 by 100 in a box of 100 by 50 has the factors 0.25 and 0.5 and is
            // drawn 100 by 25, standing on the lower edge of the box.
            step([&] { pdf.place_image(image, tx(left), ty(height - (top + h), true), sx < sy ? sx : sy); });
            step([&] { pdf.close_image(image); });
            if (saved)
                step([&] { pdf.restore(); });
        }
    }
    // Gives back the line width, cap and colours that the page had before the template, matching
    // the save at the start.
    step([&] { pdf.restore(); });
    // True means that the template was gone through, not that each step succeeded; drawAgain keeps
    // the recording on this result.
    return true;
}

}  // namespace zarp::printform
