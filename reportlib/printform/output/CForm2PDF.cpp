// XML form templates drawn as the background of PDF pages.
#include "reportlib/printform/output/CForm2PDF.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/model/ReportSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::printform {

namespace {

constexpr double kPointsPerMm = 2.8346457;
/// Templates are a few hundred kilobytes; a larger file is refused.
constexpr qint64 kMaxTemplateBytes = 32 * 1024 * 1024;

struct Element {
    QString tag;
    QHash<QString, QString> attributes;  // missing attributes are absent
    /// The attributes read as numbers, once: every page draws them again.
    QHash<QString, double> numbers;
};

Element elementOf(const QString& tag, QHash<QString, QString> attributes)
{
    Element e{tag, std::move(attributes), {}};
    for (auto it = e.attributes.cbegin(); it != e.attributes.cend(); ++it)
        e.numbers.insert(it.key(), double(CForm2PDF::ParseNumber(it.value())));
    return e;
}

}  // namespace

struct CForm2PDF::Document {
    Element root;
    std::vector<Element> children;
};

namespace {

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
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::DTD) {
            return false;  // templates carry no document type
        }
    }
    return haveRoot && !xml.hasError();
}

/// Each drawing step stands alone: a failing one is left out.
void step(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

void CForm2PDF::setPath(const QString& path)
{
    m_path = path;
    if (!m_path.isEmpty() && !m_path.endsWith(u'/') && !m_path.endsWith(u'\\'))
        m_path += u'/';
}

float CForm2PDF::ParseNumber(const QString& text)
{
    QString t = text;
    t.replace(u',', u'.');
    return float(vb::Val(t));
}

void CForm2PDF::colourOf(const QString& text, double& red, double& green, double& blue)
{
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
    blue = pair(3);
    green = pair(5);
    red = pair(7);
}

bool CForm2PDF::GenerateForm(CPDFUnicode* unicode)
{
    if (!unicode || !unicode->PDF() || FileName.isEmpty())
        return false;
    // Every page of a sheet draws the same template: it is read once while
    // the file stays as it is.
    struct Cached {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const Document> doc;
    };
    static Cached cache;
    const QFileInfo info(FileName);
    if (cache.doc && cache.path == FileName && cache.modified == info.lastModified() && cache.size == info.size())
        return draw(unicode, *cache.doc);
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTemplateBytes)
        return false;
    auto doc = std::make_shared<Document>();
    if (!parse(file.readAll(), *doc))
        return false;
    cache = Cached{FileName, info.lastModified(), info.size(), doc};
    return draw(unicode, *doc);
}

bool CForm2PDF::GenerateFormFromBytes(CPDFUnicode* unicode, const QByteArray& xml)
{
    if (!unicode || !unicode->PDF())
        return false;
    Document doc;
    if (!parse(xml, doc))
        return false;
    return draw(unicode, doc);
}

bool CForm2PDF::draw(CPDFUnicode* unicode, const Document& doc)
{
    pdf::PdfDocument& pdf = *unicode->PDF();
    const auto& root = doc.root.attributes;
    static const double kMissingNumber = double(ParseNumber(QString()));
    auto number = [](const Element& e, const char* name) { return e.numbers.value(QString::fromLatin1(name), kMissingNumber); };
    const double stretchX = number(doc.root, root.contains(QStringLiteral("STRETCHPDFX")) ? "STRETCHPDFX" : "STRETCHWIDTH") * kPointsPerMm;
    const double stretchY = number(doc.root, root.contains(QStringLiteral("STRETCHPDFY")) ? "STRETCHPDFY" : "STRETCHHEIGHT") * kPointsPerMm;
    const double offsetY = number(doc.root, "YOFFSET") * kPointsPerMm;
    const double offsetX = number(doc.root, "XOFFSET") * kPointsPerMm;
    const double width = PageWidth, height = PageHeight;
    auto need = [](double v) {
        if (v == 0)
            throw std::runtime_error("page size not set");
        return v;
    };
    auto tx = [&](double x) { return float(x + x * (stretchX / need(width)) + offsetX); };
    auto ty = [&](double y, bool withOffset) { return float(y + y * (stretchY / need(height)) + (withOffset ? offsetY : 0)); };

    step([&] { pdf.save(); });
    step([&] { pdf.setlinewidth(0.5); });
    step([&] { pdf.setlinecap(2); });

    // Drawing order by ZPOSITION: a later child takes the slot of an earlier one.
    const size_t n = doc.children.size();
    std::vector<int> order(n + 1, -1);
    for (size_t i = 0; i < n; ++i) {
        const double z = vb::Val(doc.children[i].attributes.value(QStringLiteral("ZPOSITION")));
        if (!std::isfinite(z) || std::abs(z) > 1e9)
            continue;
        const double slot = vb::roundHalfEven(z - 1) + 1;
        if (slot >= 1 && slot <= double(n))
            order[size_t(slot)] = int(i);
    }

    auto colour = [&](const QString& target, const QHash<QString, QString>& a, const char* name) {
        const auto it = a.constFind(QString::fromLatin1(name));
        if (it == a.cend())
            return;  // the colour in effect stays
        double r = 0, g = 0, b = 0;
        colourOf(it.value(), r, g, b);
        pdf.setcolor(target, QStringLiteral("rgb"), r, g, b, 0);
    };

    for (size_t z = 1; z <= n; ++z) {
        if (order[z] < 0)
            continue;
        const Element& e = doc.children[size_t(order[z])];
        const auto& a = e.attributes;
        if (e.tag == u"LINIE") {
            const double x1 = number(e, "X1") * kPointsPerMm, y1 = number(e, "Y1") * kPointsPerMm;
            const double x2 = number(e, "X2") * kPointsPerMm, y2 = number(e, "Y2") * kPointsPerMm;
            step([&] { colour(QStringLiteral("both"), a, "COLOR"); });
            step([&] { pdf.setlinewidth(number(e, "LINEWIDTH")); });
            step([&] { pdf.moveto(tx(x1), ty(height - y1, true)); });
            step([&] { pdf.lineto(tx(x2), ty(height - y2, true)); });
            step([&] { pdf.stroke(); });
        } else if (e.tag == u"RECHTECK") {
            const double top = number(e, "TOP") * kPointsPerMm, left = number(e, "LEFT") * kPointsPerMm;
            const double w = number(e, "WIDTH") * kPointsPerMm, h = number(e, "HEIGHT") * kPointsPerMm;
            step([&] { colour(QStringLiteral("stroke"), a, "COLOR"); });
            const bool filled = vb::Val(a.value(QStringLiteral("USEFILLCOLOR"))) != 0;
            if (filled)
                step([&] { colour(QStringLiteral("fill"), a, "FILLCOLOR"); });
            step([&] { pdf.setlinewidth(number(e, "LINEWIDTH")); });
            bool drawn = false;
            step([&] {
                pdf.rect(tx(left), ty(height - top, true), float(w * (1 + stretchX / need(width))), ty(-h, false));
                drawn = true;
            });
            if (drawn)
                step([&] { filled ? pdf.fill_stroke() : pdf.stroke(); });
        } else if (e.tag == u"TEXT") {
            const double top = number(e, "TOP") * kPointsPerMm, left = number(e, "LEFT") * kPointsPerMm;
            const QString text = a.value(QStringLiteral("TEXT"));
            step([&] { colour(QStringLiteral("both"), a, "FCOLOR"); });
            const QString fontName = a.value(QStringLiteral("FONTNAME"));
            const float size = float(number(e, "SIZE"));
            const QString escapement = a.value(QStringLiteral("ESCAPEMENT"));
            const double angle = number(e, "ESCAPEMENT");
            const bool bold = number(e, "BOLD") != 0, italic = number(e, "ITALIC") != 0, underline = number(e, "UNDERLINE") != 0;
            const double align = vb::roundHalfEven(number(e, "HORZALIGNMENT"));
            const float spacing = float(number(e, "LAUFWEITE"));
            bool saved = false;
            step([&] {
                pdf.save();
                saved = true;
            });
            float w = 0;
            step([&] { w = unicode->StringWidth(text, fontName, bold, italic, size, spacing, false); });
            const QString font = unicode->CurrPDFFontName();
            const double off = align == 0 ? 0 : align == 2 ? w / 2 : w;
            step([&] { pdf.set_parameter(QStringLiteral("underline"), underline ? QStringLiteral("true") : QStringLiteral("false")); });
            bool placed = false;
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
            step([&] { pdf.rotate(angle); });
            // The text position is the translated origin.
            step([&] {
                pdf.set_text_pos(0, 0);
                if (placed)
                    unicode->DrawText(text, font, size);
            });
            step([&] { pdf.set_parameter(QStringLiteral("underline"), QStringLiteral("false")); });
            if (saved)
                step([&] { pdf.restore(); });
            (void)escapement;
        } else if (e.tag == u"BILD") {
            const double top = number(e, "TOP") * kPointsPerMm, left = number(e, "LEFT") * kPointsPerMm;
            const double w = number(e, "WIDTH") * kPointsPerMm, h = number(e, "HEIGHT") * kPointsPerMm;
            const QString source = a.value(QStringLiteral("IMGSOURCE"));
            QString destination = a.value(QStringLiteral("IMGDESTINATION"));
            QString type = a.value(QStringLiteral("IMGDESTTYPE"));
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
            const auto& lib = foundation::lib<foundation::FormSheetState>();
            if (destination == u"zizi.jpg" && lib.g_bZiziLogo && !model::session().ZiziGrafik)
                continue;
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
            step([&] { pdf.place_image(image, tx(left), ty(height - (top + h), true), sx < sy ? sx : sy); });
            step([&] { pdf.close_image(image); });
            if (saved)
                step([&] { pdf.restore(); });
        }
    }
    step([&] { pdf.restore(); });
    return true;
}

}  // namespace zarp::printform
