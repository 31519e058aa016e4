#include "reportlib/formats/cad/cadxml/clsCADXML.h"

#include "platform/com/MemberRows.h"
#include "platform/text/PathHelper.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace zarp::cadimport {

namespace {

// A list counts its records in 16 bits: one more would wrap.
constexpr int kMaxCharacteristics = 32767;

/// The parts of a test plan the reader looks at. Only the elements on the
/// paths it follows are kept; the text of everything below a value element
/// is gathered into it, in document order, as the whole text content.
class PlanDocument {
public:
    struct Element {
        QString name;       ///< qualified name, for the paths matched exactly
        QString localName;  ///< for characteristic and its children
        QString text;       ///< whole text content (value elements only)
        std::vector<int> children;
    };

    /// Reads the whole document first: text that is not well-formed gives
    /// no document at all, as a failed load does. External entities are
    /// never fetched and their references are left out of the text.
    bool read(QXmlStreamReader& xml);

    bool empty() const { return m_elements.empty(); }
    const Element& at(int i) const { return m_elements[size_t(i)]; }
    /// The first child of `parent` with exactly this qualified name.
    std::optional<int> firstChild(int parent, QStringView name) const
    {
        for (int c : at(parent).children)
            if (at(c).name == name)
                return c;
        return std::nullopt;
    }
    /// Why nothing was read: the parser's message with its line.
    QString error() const { return m_error; }

private:
    /// Whether a new element with this name, below the kept parent, is on a
    /// followed path; `sink` says its text is wanted as a whole.
    bool follows(int parent, int depth, const QString& name, QStringView local, bool& sink) const;

    std::vector<Element> m_elements;
    QString m_error;
};

bool isCharacteristicChild(QStringView local)
{
    static const char* const names[] = {"characteristic_no", "characteristic_type", "characteristic_denotation", "nominal_dimension",
                                        "upper_tol",         "lower_tol",           "unit",                      "drawing_position",
                                        "characteristic_drawing_file"};
    for (const char* n : names)
        if (local == QLatin1String(n))
            return true;
    return false;
}

bool PlanDocument::follows(int parent, int depth, const QString& name, QStringView local, bool& sink) const
{
    sink = false;
    switch (depth) {
    case 0:
        return true;  // the document element, whatever its name
    case 1:
        return name == u"test_plan_head" || name == u"characteristic_level";
    case 2:
        if (at(parent).name == u"test_plan_head") {
            sink = true;
            return name == u"drawing_file";
        }
        return local == u"characteristic";
    case 3:
        sink = local != u"drawing_position";
        return isCharacteristicChild(local);
    case 4:
        sink = true;
        return name == u"x_pos" || name == u"y_pos" || name == u"z_pos" || name == u"viewobject_id";
    default:
        return false;
    }
}

bool PlanDocument::read(QXmlStreamReader& xml)
{
    // Internal entities are expanded by the parser; keep what one may grow to small.
    xml.setEntityExpansionLimit(4096);
    struct Frame {
        int kept;  ///< index of the kept element, -1 for one passed over
    };
    std::vector<Frame> open;
    int sink = -1;            // the value element whose text is being gathered
    size_t sinkDepth = 0;     // its depth + 1 in `open`
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const int parent = open.empty() ? -1 : open.back().kept;
            int kept = -1;
            bool wantsText = false;
            if (sink < 0 && (open.empty() || parent >= 0) &&
                follows(parent, int(open.size()), xml.qualifiedName().toString(), xml.name(), wantsText)) {
                kept = int(m_elements.size());
                m_elements.push_back({xml.qualifiedName().toString(), xml.name().toString(), {}, {}});
                if (parent >= 0)
                    m_elements[size_t(parent)].children.push_back(kept);
                if (wantsText) {
                    sink = kept;
                    sinkDepth = open.size() + 1;
                }
            }
            open.push_back({kept});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.size() == sinkDepth)
                sink = -1;
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (sink >= 0)
                m_elements[size_t(sink)].text += xml.text();
            break;
        default:
            // DTD, unresolved entity references, comments and processing
            // instructions add nothing.
            break;
        }
    }
    if (xml.hasError()) {
        m_elements.clear();
        m_error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

/// VB's failure when a node lookup found nothing; the path it looked for
/// follows, so the user learns what the plan lacks.
[[noreturn]] void noNode(const QString& what)
{
    throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set (%1)").arg(what));
}

/// The position of the last "\" or "/" before the final character, or -1.
qsizetype lastSeparator(const QString& s)
{
    for (qsizetype i = s.size() - 2; i >= 0; --i)
        if (s[i] == u'\\' || s[i] == u'/')
            return i;
    return -1;
}

bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

/// The existing file a path names when its letters' case is ignored.
std::optional<QString> anyCase(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(platform::PathHelper::toSlashes(path)).absoluteFilePath());
    if (!absolute.startsWith(u'/'))
        return std::nullopt;
    const auto found = platform::PathHelper::resolveInside(QStringLiteral("/"), absolute.mid(1));
    if (found && isFile(*found))
        return QDir::cleanPath(*found);
    return std::nullopt;
}

/// The drawing's path as the plan states it, then the file that exists:
/// the names in a plan come lower-cased or from a Windows machine, while
/// this file system tells cases apart and knows no drive letters.
bool absolutePath(const QString& path)
{
    return path.startsWith(u'/') || path.startsWith(u'\\') || (path.size() >= 2 && path[1] == u':' && path[0].isLetter());
}

std::optional<QString> drawingPath(const QString& drawing, const QString& planFile)
{
    // A relative path, with a folder or without, starts at the plan's
    // folder, not at the folder the program happens to work in.
    QString stated;
    const qsizetype p = lastSeparator(planFile);
    if (absolutePath(drawing)) {
        stated = drawing;
    } else if (p >= 0) {
        stated = planFile.left(p + 1) + drawing;
        if (!stated.contains(u'\\'))
            stated = QDir::cleanPath(stated);
    } else {
        if (lastSeparator(drawing) < 0)
            return std::nullopt;
        stated = drawing;
    }
    if (isFile(stated))
        return stated;
    const bool windowsForm = stated.contains(u'\\') || (stated.size() >= 2 && stated[1] == u':' && stated[0].isLetter());
    if (!windowsForm) {
        if (const auto found = anyCase(stated))
            return found;
    } else {
        const QString name = platform::PathHelper::toSlashes(stated).section(u'/', -1);
        const QString planFolder = QFileInfo(planFile).absolutePath();
        if (const auto found = platform::PathHelper::resolveInside(planFolder, name); found && isFile(*found))
            return found;
    }
    return stated;
}

}  // namespace

const com::ClassInfo& clsCADXML::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        using com::byVal;
        const auto item = byVal("nItem", vb::VarType::Variant);
        com::RowList list = commonRows();
        list.push_back(rows.property<&CadReader::ZKoordinate>("ZKoordinate", dispid::ZKoordinate, item));
        list.push_back(rows.property<&CadReader::merkbez>("merkbez", dispid::merkbez, item));
        list.push_back(rows.property<&CadReader::Zeichnung>("Zeichnung", dispid::Zeichnung, item));
        list.push_back(rows.method<&CadReader::Clear>("Clear", dispid::Clear));
        list.push_back(rows.method<&clsCADXML::CADXML_Import>("CADXML_Import", dispid::Import, byVal("sFile"), byVal("nMode")));
        list.push_back(rows.field<&clsCADXML::CAD_FilePath>("CAD_FilePath", dispid::CAD_FilePath));
        return com::MemberTable::fromRows(list);
    }();
    static const com::ClassInfo info{QStringLiteral("clsCADXML"),
                                     QStringLiteral("HxZarp.clsCADXML"),
                                     QStringLiteral("HxZarp.clsCADXML"),
                                     QStringLiteral("CAD-XML test plan reader"),
                                     QUuid(),
                                     QUuid(),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<clsCADXML>()); }};
    return info;
}

bool clsCADXML::CADXML_Import(const QString& sFile, int16_t nMode)
{
    PlanDocument doc;
    if (nMode == 0) {
        QFile file(sFile);
        if (file.open(QIODevice::ReadOnly)) {
            QXmlStreamReader xml(file.readAll());
            doc.read(xml);
        }
    } else if (nMode == 1) {
        QXmlStreamReader xml(sFile);
        doc.read(xml);
    }
    if (doc.empty())
        noNode(doc.error().isEmpty() ? QStringLiteral("no XML document") : QStringLiteral("XML not well-formed, ") + doc.error());

    // The drawing of the head: the first test_plan_head/drawing_file.
    std::optional<int> drawingFile;
    for (int head : doc.at(0).children) {
        if (doc.at(head).name != u"test_plan_head")
            continue;
        if ((drawingFile = doc.firstChild(head, u"drawing_file")))
            break;
    }
    if (!drawingFile)
        noNode(QStringLiteral("test_plan_head/drawing_file"));
    const QString drawing = doc.at(*drawingFile).text.toLower();

    if (nMode == 0)
        if (const auto path = drawingPath(drawing, sFile)) {
            CAD_FilePath = *path;
            CAD_FilePathAbsolut = absolutePath(drawing);
        }

    for (int level : doc.at(0).children) {
        if (doc.at(level).name != u"characteristic_level")
            continue;
        for (int characteristic : doc.at(level).children) {
            // Filled aside and stored whole: a characteristic that fails
            // leaves the open record as it was.
            clsCADData r;
            for (int child : doc.at(characteristic).children) {
                const PlanDocument::Element& e = doc.at(child);
                const QStringView local = e.localName;
                if (local == u"characteristic_no")
                    r.CharacteristicNumber = vb::Variant(e.text).toInteger();
                else if (local == u"characteristic_type")
                    r.MerkmalsTyp = e.text;
                else if (local == u"characteristic_denotation")
                    r.MerkmalBezeichnung = e.text;
                else if (local == u"nominal_dimension")
                    r.sollwert = e.text;
                else if (local == u"upper_tol")
                    r.ot = e.text;
                else if (local == u"lower_tol")
                    r.ut = e.text;
                else if (local == u"unit")
                    r.Einheit = e.text;
                else if (local == u"characteristic_drawing_file")
                    r.m_strZeichnung = e.text;
                else if (local == u"drawing_position") {
                    auto value = [&](const char* name) {
                        const auto c = doc.firstChild(child, QString::fromLatin1(name));
                        if (!c)
                            noNode(QStringLiteral("drawing_position/") + QLatin1String(name));
                        return doc.at(*c).text;
                    };
                    r.XKoordinate = value("x_pos");
                    r.YKoordinate = value("y_pos");
                    // A z of "0.0" is what plans of flat drawings carry: no z.
                    const QString z = value("z_pos");
                    if (!z.isEmpty() && z != u"0.0")
                        r.ZKoordinate = z;
                    r.EntityNumber = value("viewobject_id");
                }
            }
            // Every record names the drawing of the head, whatever its own said.
            r.m_strZeichnung = drawing;
            if (m_arrCADData.top() >= kMaxCharacteristics)
                throw vb::VbError::overflow();
            m_arrCADData.open() = std::move(r);
            m_arrCADData.commit();
        }
    }
    return true;
}

}  // namespace zarp::cadimport
