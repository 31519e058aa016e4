/*
 * Puts the drawing viewer's document, view, markup, rasterizing and configuration objects behind
 * COM-style member tables, through which callers reach them by name or number. The document
 * control owns the DrawingDocument; a view or rasterizer is bound to it, and markup is bound to a
 * view and reaches the document through that. A file must therefore be open and the bindings made
 * before markup is placed or a page rasterized. Methods report trouble through fail(), and the
 * code after such a call relies on it not returning.
 */
#include "platform/cad/ui/CadViewControls.h"

#include "platform/com/MemberRows.h"
#include "platform/ui/Prompter.h"

#include "platform/text/ResourceModule.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <cmath>

namespace zarp::cad {

using platform::ResourceModule::ResText;

using com::byRef;
using com::byVal;
using com::CallArgs;
using com::optional;
using vb::Variant;
using vb::VarType;

namespace {
// The sizes of the markup objects come in page inches; their line widths
// and text heights in millimetres.
constexpr double kInchesPerMm = 1 / 25.4;

// Null both for an empty reference and for an object of another class. The Bind members tell the
// two apart by testing the reference itself first.
template <class T>
T* boundObject(const Variant::ObjectRef& ref)
{
    return qobject_cast<T*>(ref.get());
}

/// The object a Bind member is given: an object, or Nothing (also Empty
/// or an omitted argument) to unbind.
std::optional<Variant::ObjectRef> objectOf(const Variant& v)
{
    if (v.isObject())
        return v.toObject();
    if (v.isEmpty() || v.isError())
        return Variant::ObjectRef();
    // Anything else, such as a number or a string, is a wrong argument. It must stay distinct from
    // the empty reference above, which is a valid request to unbind.
    return std::nullopt;
}
}  // namespace

// The one module that the control constructors here hand to ComObject. It is built on the first
// call. The factories in the class infos must not run while it is being built, as the constructors
// call viewerModule() again and would re-enter the initializer.
com::ComModule& viewerModule()
{
    static com::ComModule m(ids::LIBID_CadView, QStringLiteral("1.0"), QStringLiteral("ZARP drawing viewer 1.0 Type Library"),
                            {&SpicerDocument::staticClassInfo(), &SpicerView::staticClassInfo(), &SpicerMarkup::staticClassInfo(),
                             &SpicerEdit::staticClassInfo(), &SpicerConfiguration::staticClassInfo()});
    return m;
}

// --- document ----------------------------------------------------------------------------

const com::ClassInfo& SpicerDocument::staticClassInfo()
{
    // Built once, on first use. A row ties a name and a number to a C++ member, and its parameters
    // stand in the order of that member's arguments, so a changed signature needs a changed row.
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        const auto page = byVal("page");
        const auto kind = byVal("kind");
        return com::MemberTable::fromRows({
            rows.method<&SpicerDocument::OpenFile>("OpenFile", 1, byVal("path")),
            rows.method<&SpicerDocument::CloseDocument>("CloseDocument", 2, optional(byVal("save", VarType::Variant))),
            rows.property<&SpicerDocument::pageID>("pageID", 3, byVal("pageNumber")),
            rows.method<&SpicerDocument::NewLayer>("NewLayer", 4, page, kind),
            rows.property<&SpicerDocument::layerID>("layerID", 5, page, byVal("number")),
            rows.method<&SpicerDocument::DeleteObject>("DeleteObject", 6, byVal("id")),
            rows.property<&SpicerDocument::ObjectExtentX1>("ObjectExtentX1", 7, page, kind),
            rows.property<&SpicerDocument::ObjectExtentY1>("ObjectExtentY1", 8, page, kind),
            rows.property<&SpicerDocument::ObjectExtentX2>("ObjectExtentX2", 9, page, kind),
            rows.property<&SpicerDocument::ObjectExtentY2>("ObjectExtentY2", 10, page, kind),
            rows.method<&SpicerDocument::ConsolidateLayersDialog>("ConsolidateLayersDialog", 11, page),
            rows.method<&SpicerDocument::Save>("Save", 12, page, byVal("prompt"), byVal("type"), byVal("path"), byVal("description")),
        });
    }();
    // The info keeps the address of the table, so the table has to be static as well and is
    // declared first: statics are destroyed in reverse order, and the info goes before what it
    // points to.
    static const com::ClassInfo info{QStringLiteral("DocCtrl"),
                                     progid::Document,
                                     QStringLiteral("SPICERDOCUMENT.DocCtrl"),
                                     QStringLiteral("Drawing document"),
                                     ids::CLSID_Document,
                                     ids::IID_Document,
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<SpicerDocument>()); }};
    return info;
}

// The DrawingDocument exists from the start, before a file is opened, so the methods use
// m_document without a null check and ask isOpen() where an open file matters.
SpicerDocument::SpicerDocument() : ComObject(&viewerModule()), m_document(std::make_unique<DrawingDocument>()) {}

SpicerDocument::~SpicerDocument() = default;

// The result is true or the call fails with the text that open() supplied; false is not returned.
bool SpicerDocument::OpenFile(const QString& path)
{
    QString error;
    if (!m_document->open(path, &error))
        fail(error);
    return true;
}

// The save argument is not read. A caller who wants the drawing written must call Save before
// closing.
void SpicerDocument::CloseDocument(const Variant&) { m_document->close(); }

// Guards the members that take a page id. The open test comes first, so that a closed document is
// reported as such and not as a wrong page. The only id accepted is kPageId, the value callers are
// meant to get from pageID.
void SpicerDocument::checkPage(int32_t page) const
{
    if (!m_document->isOpen())
        fail(ResText(101));
    if (page != DrawingDocument::kPageId)
        fail(ResText(102).arg(page));
}

// Turns a page number into the id the other members expect. An id of 0 stands for no such page and
// is turned into a failure, with a message that depends on whether a file is open at all.
int32_t SpicerDocument::pageID(int32_t pageNumber)
{
    const int32_t id = m_document->pageId(pageNumber);
    if (id == 0)
        fail(m_document->isOpen() ? ResText(102).arg(pageNumber) : ResText(101));
    return id;
}

// The second argument, the kind of layer, has no influence on the layer made.
int32_t SpicerDocument::NewLayer(int32_t page, int32_t)
{
    checkPage(page);
    return m_document->newLayer();
}

int32_t SpicerDocument::layerID(int32_t page, int32_t number)
{
    checkPage(page);
    const int32_t id = m_document->layerId(number);
    // As with pages, 0 means not found, so a caller does not get 0 back as a layer id.
    if (id == 0)
        fail(ResText(103).arg(number));
    return id;
}

// The id is that of a layer, as layerID returns it. Single markup objects are removed through
// SpicerMarkup::DeleteSelectedObjects.
bool SpicerDocument::DeleteObject(int32_t id)
{
    if (!m_document->deleteLayer(id))
        fail(ResText(124).arg(id));
    return true;
}

// The four extent members read one side each of the same rectangle: X1 and Y1 are left and top, X2
// and Y2 right and bottom. The kind argument is not read, so the answer is the same for any kind.
double SpicerDocument::ObjectExtentX1(int32_t page, int32_t)
{
    checkPage(page);
    return m_document->extents().left();
}
double SpicerDocument::ObjectExtentY1(int32_t page, int32_t)
{
    checkPage(page);
    return m_document->extents().top();
}
double SpicerDocument::ObjectExtentX2(int32_t page, int32_t)
{
    checkPage(page);
    return m_document->extents().right();
}
double SpicerDocument::ObjectExtentY2(int32_t page, int32_t)
{
    checkPage(page);
    return m_document->extents().bottom();
}

bool SpicerDocument::ConsolidateLayersDialog(int32_t page)
{
    checkPage(page);
    return true;
}

// The page and prompt arguments are not read: nothing is asked here and the path is used as given.
// Type, path and description go on to DrawingDocument::save, whose error text becomes the failure.
bool SpicerDocument::Save(int32_t, bool, int32_t type, const QString& path, const QString& description)
{
    QString error;
    if (!m_document->save(type, path, description, &error))
        fail(error);
    return true;
}

// --- view --------------------------------------------------------------------------------

const com::ClassInfo& SpicerView::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        const auto index = byVal("index");
        // Shared by the three mouse events. The types must match the arguments built in widget():
        // Integer for the int16_t button and shift, Long for the int32_t coordinates.
        const std::vector<com::ParamInfo> mouse{{QStringLiteral("Button"), VarType::Integer},
                                                {QStringLiteral("Shift"), VarType::Integer},
                                                {QStringLiteral("x"), VarType::Long},
                                                {QStringLiteral("y"), VarType::Long}};
        return com::MemberTable::fromRows(
            {
                rows.method<&SpicerView::BindToDocumentControl>("BindToDocumentControl", 1, byVal("document")),
                rows.property<&SpicerView::ActivePageID>("ActivePageID", 2),
                rows.property<&SpicerView::ZoomLevel, &SpicerView::setZoomLevel>("ZoomLevel", 3, index, byVal("level")),
                rows.property<&SpicerView::VisiblePageAreaX1, &SpicerView::setVisiblePageAreaX1>("VisiblePageAreaX1", 4, index, byVal("value")),
                rows.property<&SpicerView::VisiblePageAreaY1, &SpicerView::setVisiblePageAreaY1>("VisiblePageAreaY1", 5, index, byVal("value")),
                rows.property<&SpicerView::VisiblePageAreaX2, &SpicerView::setVisiblePageAreaX2>("VisiblePageAreaX2", 6, index, byVal("value")),
                rows.property<&SpicerView::VisiblePageAreaY2, &SpicerView::setVisiblePageAreaY2>("VisiblePageAreaY2", 7, index, byVal("value")),
                rows.method<&SpicerView::ConvertMousePointX>("ConvertMousePointX", 8, byVal("x"), byVal("y"), byVal("unit")),
                rows.method<&SpicerView::ConvertMousePointY>("ConvertMousePointY", 9, byVal("x"), byVal("y"), byVal("unit")),
                rows.property<&SpicerView::Invert, &SpicerView::setInvert>("Invert", 10, index, byVal("on")),
                rows.method<&SpicerView::Refresh>("Refresh", 11),
                rows.method<&SpicerView::PrintDialog>("PrintDialog", 12),
            },
            {
                com::EventInfo{QStringLiteral("MouseDown"), viewevent::MouseDown, mouse, nullptr},
                com::EventInfo{QStringLiteral("MouseUp"), viewevent::MouseUp, mouse, nullptr},
                com::EventInfo{QStringLiteral("MouseMove"), viewevent::MouseMove, mouse, nullptr},
                com::EventInfo{QStringLiteral("Click"), viewevent::Click, {}, nullptr},
                com::EventInfo{QStringLiteral("UserZoom"), viewevent::UserZoom, {}, nullptr},
            });
    }();
    // This class raises events, so it names an event interface where the document, markup and edit
    // classes pass a null QUuid.
    static const com::ClassInfo info{QStringLiteral("SpicerViewCtrl"),
                                     progid::View,
                                     QStringLiteral("SPICERVIEW.SpicerViewCtrl"),
                                     QStringLiteral("Drawing view"),
                                     ids::CLSID_View,
                                     ids::IID_View,
                                     ids::DIID_ViewEvents,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<SpicerView>()); }};
    return info;
}

// No surface is made here; widget() makes it when something first needs one.
SpicerView::SpicerView() : ComObject(&viewerModule()) {}

// If a host window has already deleted the surface as its child, m_widget has become null and the
// delete does nothing.
SpicerView::~SpicerView()
{
    // The surface goes with its control, also out of a host window: its code
    // lives in this library, which may be unloaded once no control is left.
    delete m_widget.data();
}

// Makes the surface a child of the host's window. Without a parent it stays where it is. The
// parent is compared first because QWidget::setParent hides the widget, even when the parent is
// the same one, and the host would have to show it again.
QWidget* SpicerView::surfaceWidget(QWidget* parent)
{
    CadViewWidget& w = widget();
    if (parent && w.parentWidget() != parent)
        w.setParent(parent);
    return &w;
}

// Makes the surface on first use, so zooming, converting points or choosing a tool works before a
// host has asked for it. If the surface was deleted with its host window, the next call makes a
// new one.
CadViewWidget& SpicerView::widget()
{
    if (!m_widget) {
        m_widget = new CadViewWidget;
        m_widget->resize(800, 600);
        // Picks up a document bound before the surface existed. One bound later is passed on by
        // BindToDocumentControl, so either order works.
        if (SpicerDocument* d = boundDocument())
            m_widget->setDrawingDocument(&d->document());
        // The this argument as context ends the connection when the control is destroyed, so the
        // lambda cannot run on a dead object.
        connect(m_widget, &CadViewWidget::mouse, this, [this](const QString& name, int button, int shift, int x, int y) {
            com::Args args{Variant(int16_t(button)), Variant(int16_t(shift)), Variant(int32_t(x)), Variant(int32_t(y))};
            // Any name other than MouseDown and MouseUp is fired as MouseMove.
            fireEvent(name == u"MouseDown" ? viewevent::MouseDown : name == u"MouseUp" ? viewevent::MouseUp : viewevent::MouseMove, args);
        });
        connect(m_widget, &CadViewWidget::clicked, this, [this] { fireEvent(viewevent::Click); });
        connect(m_widget, &CadViewWidget::userZoom, this, [this] { fireEvent(viewevent::UserZoom); });
    }
    return *m_widget;
}

SpicerDocument* SpicerView::boundDocument() const { return boundObject<SpicerDocument>(m_document); }

// Binds the view to a document control, or unbinds it when given Nothing. On a wrong argument the
// earlier binding stays, since m_document is assigned only after the check.
void SpicerView::BindToDocumentControl(const Variant& document)
{
    const auto ref = objectOf(document);
    // Two cases fail: a value that is no object, and an object that is not a SpicerDocument. An
    // empty reference passes.
    if (!ref || (*ref && !boundObject<SpicerDocument>(*ref)))
        fail(ResText(120));
    m_document = *ref;
    // The surface holds a plain pointer to the DrawingDocument, so it must be told of the change,
    // or it would go on using the old one. The reference is stored first because boundDocument()
    // reads it.
    if (m_widget)
        m_widget->setDrawingDocument(m_document ? &boundDocument()->document() : nullptr);
}

// Gives 0 when no document is bound, where SpicerDocument::pageID would fail instead.
int32_t SpicerView::ActivePageID()
{
    SpicerDocument* d = boundDocument();
    return d ? d->document().pageId() : 0;
}

int16_t SpicerView::ZoomLevel(int16_t) { return int16_t(widget().zoomLevel()); }

void SpicerView::setZoomLevel(int16_t, int16_t level)
{
    // Levels 1 to 3 are accepted; 0 or 4 fails before the surface is touched. The index argument
    // is not read.
    if (level < 1 || level > 3)
        fail(ResText(113).arg(level));
    widget().zoom(level);
}

// Either call converts the whole point and returns one coordinate of it, so a caller passes the
// same x and y to both to get a position. The unit argument is not read; the result is in the
// surface's page units.
double SpicerView::ConvertMousePointX(double x, double y, int16_t) { return widget().toPageUnits(QPointF(x, y)).x(); }

double SpicerView::ConvertMousePointY(double x, double y, int16_t) { return widget().toPageUnits(QPointF(x, y)).y(); }

// Prints the page to an installed printer or into a PDF file. False means that the user cancelled
// one of the two prompts; errors go through fail().
bool SpicerView::PrintDialog()
{
    SpicerDocument* d = boundDocument();
    if (!d || !d->document().isOpen())
        fail(ResText(101));
    platform::Prompter& prompter = m_prompter;
    const auto printer = prompter.choosePrinter(QPrinterInfo::defaultPrinterName());
    if (!printer)
        return false;
    QString error;
    const QPrinterInfo info = QPrinterInfo::printerInfo(*printer);
    // The lookup by name gives a null info when no installed printer has that name. That is how
    // the PDF entry of the chooser is told from a real printer.
    if (!info.isNull()) {
        QPrinter device(info, QPrinter::HighResolution);
        if (!CadViewWidget::printPage(d->document(), device, false, &error))
            fail(error);
        return true;
    }
    // Not an installed printer: the PDF-file entry.
    const QString path = prompter.saveFile(QStringLiteral("PDF"), QString(), QStringLiteral("PDF (*.pdf)"), QStringLiteral("drawing.pdf"));
    if (path.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If printing
    // fails before that, a file already at the path is left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(ResText(115).arg(path, file.errorString()));
    {
        // The writer has a block of its own so that it is finished with the file before commit()
        // runs.
        QPdfWriter pdf(&file);
        // Resolution and page size have to be set before painting starts. At 300 dots per inch the
        // 210 mm width of A4 comes to about 2480 dots.
        pdf.setResolution(300);
        pdf.setTitle(QFileInfo(d->document().drawing()->sourcePath).fileName());
        pdf.setCreator(QStringLiteral("ZARP"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        if (!CadViewWidget::printPage(d->document(), pdf, false, &error))
            fail(error);
    }
    // This also catches write errors from the printing above, such as a full disk: commit() then
    // refuses and keeps the old file.
    if (!file.commit())
        fail(ResText(115).arg(path, file.errorString()));
    return true;
}

// --- markup ------------------------------------------------------------------------------

const com::ClassInfo& SpicerMarkup::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        auto L = [](const char* n) { return byVal(n, VarType::Long); };
        auto D = [](const char* n) { return byVal(n, VarType::Double); };
        auto I = [](const char* n) { return byVal(n, VarType::Integer); };
        auto any = [](const char* n) { return optional(byVal(n, VarType::Variant)); };
        return com::MemberTable::fromRows({
            rows.method<&SpicerMarkup::BindToViewControl>("BindToViewControl", 1, byVal("view")),
            rows.property<&SpicerMarkup::ActiveLayer, &SpicerMarkup::setActiveLayer>("ActiveLayer", 2),
            rows.property<&SpicerMarkup::ActiveTool, &SpicerMarkup::setActiveTool>("ActiveTool", 3),
            rows.method(
                "PlacePolygon", 4, VarType::Boolean,
                [](SpicerMarkup& self, CallArgs& a) {
                    // Arguments are read by position, so a parameter added to or taken from the
                    // list below shifts these numbers: a[7] is lineWidth, a[9] lineColour, a[13]
                    // fillStyle. Kind, group, corners, widthUnit, arrow, visible and selectable
                    // are accepted but not read, and the width counts as millimetres.
                    return self.placePolygon(a[0].toLong(), a[2].toLong(), QPointF(a[4].toDouble(), a[5].toDouble()),
                                             a.isMissing(7) ? 0.1 : a[7].toDouble(), a.isMissing(9) ? 0 : a[9].toLong(),
                                             a.isMissing(10) ? 0 : a[10].toLong(), a.isMissing(11) ? 1 : a[11].toInteger(),
                                             a.isMissing(13) ? markupstyle::FillHollow : a[13].toInteger());
                },
                L("layer"), L("kind"), L("id"), L("group"), D("x"), D("y"), any("corners"), any("lineWidth"), any("widthUnit"),
                any("lineColour"), any("fillColour"), any("lineStyle"), any("arrow"), any("fillStyle"), any("visible"), any("selectable")),
            rows.method<&SpicerMarkup::AddPoint>("AddPoint", 5, byVal("x"), byVal("y")),
            rows.method(
                "PlaceCircle", 6, VarType::Boolean,
                [](SpicerMarkup& self, CallArgs& a) {
                    // The radius is the horizontal distance from the centre to edgeX, on either
                    // side: cx 5 and edgeX 3 give 2. This list has no arrow parameter, so
                    // fillStyle is a[12] here and not a[13] as for the polygon.
                    return self.placeCircle(a[0].toLong(), a[2].toLong(), QPointF(a[4].toDouble(), a[5].toDouble()),
                                            std::abs(a[4].toDouble() - a[6].toDouble()), a.isMissing(7) ? 0.1 : a[7].toDouble(),
                                            a.isMissing(9) ? 0 : a[9].toLong(), a.isMissing(10) ? 0 : a[10].toLong(),
                                            a.isMissing(11) ? 1 : a[11].toInteger(),
                                            a.isMissing(12) ? markupstyle::FillHollow : a[12].toInteger());
                },
                L("layer"), L("kind"), L("id"), L("group"), D("cx"), D("cy"), D("edgeX"), any("lineWidth"), any("widthUnit"),
                any("lineColour"), any("fillColour"), any("lineStyle"), any("fillStyle")),
            rows.method(
                "PlaceText", 7, VarType::Boolean,
                [](SpicerMarkup& self, CallArgs& a) {
                    // The height is a[11] and the angle a[13]; heightUnit between them is not
                    // read, and the height counts as millimetres. Without a height argument the
                    // text is 3.5 mm high.
                    return self.placeText(a[0].toLong(), a[2].toLong(), QPointF(a[4].toDouble(), a[5].toDouble()), a[6].toString(),
                                          a.isMissing(7) ? 0 : a[7].toLong(), a.isMissing(8) ? 1 : a[8].toInteger(),
                                          a.isMissing(9) ? QStringLiteral("Arial") : a[9].toString(), a.isMissing(10) ? 0 : a[10].toDouble(),
                                          a.isMissing(11) ? 3.5 : a[11].toDouble(), a.isMissing(13) ? 0 : a[13].toDouble());
                },
                L("layer"), L("kind"), L("id"), L("group"), D("x"), D("y"), byVal("text", VarType::String), any("colour"), any("lineStyle"),
                any("font"), any("width"), any("height"), any("heightUnit"), any("angle"), any("align"), any("a"), any("fit"), any("b")),
            rows.method(
                "SelectAllObjectsOnLayer", 8, VarType::Empty, [](SpicerMarkup& self, CallArgs&) { self.SelectAllObjectsOnLayer(); },
                any("a"), any("b")),
            rows.method(
                "DeleteSelectedObjects", 9, VarType::Empty, [](SpicerMarkup& self, CallArgs&) { self.DeleteSelectedObjects(); }, any("a")),
            rows.method<&SpicerMarkup::SelectVectorObject>("SelectVectorObject", 10, byVal("layer"), byVal("object"), byVal("select")),
            rows.method<&SpicerMarkup::ListVectorObjects>("ListVectorObjects", 11, byVal("layer"), byVal("kind"), byRef("count")),
            rows.property<&SpicerMarkup::FillColor, &SpicerMarkup::setFillColor>("FillColor", 12, I("kind"), I("mode"), L("layer"), L("object"), L("value")),
            rows.property<&SpicerMarkup::LineColor, &SpicerMarkup::setLineColor>("LineColor", 13, I("kind"), I("mode"), L("layer"), L("object"), L("value")),
            rows.property<&SpicerMarkup::LineStyle, &SpicerMarkup::setLineStyle>("LineStyle", 14, I("kind"), I("mode"), L("layer"), L("object"), I("value")),
            rows.property<&SpicerMarkup::FillStyle, &SpicerMarkup::setFillStyle>("FillStyle", 15, I("kind"), I("mode"), L("layer"), L("object"), I("value")),
            rows.property<&SpicerMarkup::ObjectText, &SpicerMarkup::setObjectText>("ObjectText", 16, I("kind"), I("mode"), L("layer"), L("object"),
                                                                                   byVal("value", VarType::String)),
        });
    }();
    static const com::ClassInfo info{QStringLiteral("MarkCtrl"),
                                     progid::Markup,
                                     QStringLiteral("SPICERMARKUP.MarkCtrl"),
                                     QStringLiteral("Drawing markup"),
                                     ids::CLSID_Markup,
                                     ids::IID_Markup,
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<SpicerMarkup>()); }};
    return info;
}

SpicerMarkup::SpicerMarkup() : ComObject(&viewerModule()) {}

void SpicerMarkup::BindToViewControl(const Variant& view)
{
    const auto ref = objectOf(view);
    if (!ref || (*ref && !boundObject<SpicerView>(*ref)))
        fail(ResText(121));
    m_view = *ref;
    // The open polygon is remembered by layer and object id, which mean something else in the new
    // view's document. AddPoint must not go on with them.
    m_polygonOpen = false;
}

// Follows the chain from markup to view to document anew on each call, so a new binding or a
// closed file takes effect at once. A break anywhere in the chain gives the same failure, and
// callers can use the result without a check.
DrawingDocument& SpicerMarkup::document()
{
    SpicerView* v = boundObject<SpicerView>(m_view);
    SpicerDocument* d = v ? v->boundDocument() : nullptr;
    if (!d || !d->document().isOpen())
        fail(ResText(117));
    return d->document();
}

// Finds a layer of the current document or fails, so an id whose layer has been deleted is noticed
// at its next use.
MarkupLayer& SpicerMarkup::layerOf(int32_t id)
{
    MarkupLayer* l = document().layer(id);
    if (!l)
        fail(ResText(104).arg(id));
    return *l;
}

// Finds an object by layer and id. An unknown layer and an unknown object fail with different
// messages. The reference leads into the layer's own data, so use it at once and do not keep it
// across an append or a removal.
MarkupObject& SpicerMarkup::object(int32_t layer, int32_t id)
{
    MarkupObject* o = layerOf(layer).find(id);
    if (!o)
        fail(ResText(105).arg(id).arg(layer));
    return *o;
}

void SpicerMarkup::setActiveLayer(int32_t id)
{
    // Called only for its check: an unknown id fails here and the active layer stays as it was,
    // instead of the error turning up later when objects are selected.
    layerOf(id);
    m_activeLayer = id;
}

// Reading without a bound view gives tool::None, whereas setting a tool without one fails.
int32_t SpicerMarkup::ActiveTool()
{
    SpicerView* v = boundObject<SpicerView>(m_view);
    return v ? v->widget().tool() : tool::None;
}

void SpicerMarkup::setActiveTool(int32_t t)
{
    SpicerView* v = boundObject<SpicerView>(m_view);
    if (!v)
        fail(ResText(118));
    // Other values are refused before they reach the surface.
    if (t != tool::None && t != tool::Move && t != tool::Rotate)
        fail(ResText(114).arg(t));
    v->widget().setTool(t);
}

// Puts a finished object on a layer. Ids are unique within a layer as far as this path goes: an
// object with the same id is overwritten in its place in the list, including its points and
// selection, and a new id goes to the end.
void SpicerMarkup::place(int32_t layer, MarkupObject o)
{
    MarkupLayer& l = layerOf(layer);
    if (MarkupObject* old = l.find(o.id))
        *old = std::move(o);
    else
        l.append(std::move(o));
    document().notifyChanged();
}

// Starts a polygon with its first corner only; AddPoint adds the others. Placing at (1,1) and then
// adding (3,1) and (3,2) gives a polygon of three points.
bool SpicerMarkup::placePolygon(int32_t layer, int32_t id, QPointF first, double lineWidthMm, int32_t lineColour, int32_t fillColour,
                                int16_t lineStyle, int16_t fillStyle)
{
    MarkupObject o;
    o.kind = MarkupObject::Kind::Polygon;
    o.id = id;
    o.points << first;
    o.lineWidthMm = lineWidthMm;
    o.lineColour = lineColour;
    o.fillColour = fillColour;
    o.lineStyle = lineStyle;
    o.fillStyle = fillStyle;
    place(layer, std::move(o));
    // Set only after place() has succeeded. If the layer is unknown, a polygon opened earlier is
    // still the one that AddPoint extends.
    m_polygonLayer = layer;
    m_polygonId = id;
    m_polygonOpen = true;
    return true;
}

// Adds a corner to the polygon placed last. It stays open for any number of points until a circle
// or text is placed, selected objects are deleted or the view is bound anew.
void SpicerMarkup::AddPoint(double x, double y)
{
    if (!m_polygonOpen)
        fail(ResText(119));
    // Looked up by id each time and not kept as a pointer, since the layer's list may have changed
    // since the last point.
    object(m_polygonLayer, m_polygonId).points << QPointF(x, y);
    document().notifyChanged();
}

bool SpicerMarkup::placeCircle(int32_t layer, int32_t id, QPointF centre, double radius, double lineWidthMm, int32_t lineColour,
                               int32_t fillColour, int16_t lineStyle, int16_t fillStyle)
{
    MarkupObject o;
    o.kind = MarkupObject::Kind::Circle;
    o.id = id;
    o.centre = centre;
    o.radius = radius;
    o.lineWidthMm = lineWidthMm;
    o.lineColour = lineColour;
    o.fillColour = fillColour;
    o.lineStyle = lineStyle;
    o.fillStyle = fillStyle;
    // Cleared before place(), so the open polygon is closed even when the circle's layer turns out
    // to be unknown.
    m_polygonOpen = false;
    place(layer, std::move(o));
    return true;
}

// The position is kept in the centre field, which circles use for their middle. Line width and
// fill are left at the defaults of MarkupObject.
bool SpicerMarkup::placeText(int32_t layer, int32_t id, QPointF at, const QString& text, int32_t colour, int16_t lineStyle,
                             const QString& font, double width, double heightMm, double angle)
{
    MarkupObject o;
    o.kind = MarkupObject::Kind::Text;
    o.id = id;
    o.centre = at;
    // Longer text is cut to its first 10000 characters without an error.
    o.text = text.left(10000);
    o.lineColour = colour;
    o.lineStyle = lineStyle;
    o.font = font;
    o.textWidth = width;
    // A height of zero or below is replaced as well, so passing 0 gives 3.5 mm just as leaving the
    // argument out does.
    o.textHeightMm = heightMm > 0 ? heightMm : 3.5;
    o.angle = angle;
    m_polygonOpen = false;
    place(layer, std::move(o));
    return true;
}

// Works on the layer set through ActiveLayer, not on an argument. Objects on other layers keep
// their selection.
void SpicerMarkup::SelectAllObjectsOnLayer()
{
    for (MarkupObject& o : layerOf(m_activeLayer).editObjects())
        o.selected = true;
    document().notifyChanged();
}

// Removes the selected objects of the active layer only; with none selected the list stays as it
// is.
void SpicerMarkup::DeleteSelectedObjects()
{
    MarkupLayer& l = layerOf(m_activeLayer);
    l.editObjects().removeIf([](const MarkupObject& o) { return o.selected; });
    // The open polygon may be among the deleted objects. It is closed in any case, even if it was
    // not selected or lies on another layer.
    m_polygonOpen = false;
    document().notifyChanged();
}

// Changes the flag of this one object. The rest of the selection stays, so several calls build up
// a selection that DeleteSelectedObjects then removes.
void SpicerMarkup::SelectVectorObject(int32_t layer, int32_t objectId, bool select)
{
    object(layer, objectId).selected = select;
    document().notifyChanged();
}

// Returns the ids of all objects on the layer, whatever kind is asked for, and sets count. Three
// objects give an array with bounds 0 to 2 and a count of 3.
Variant SpicerMarkup::ListVectorObjects(int32_t layer, int32_t, Variant& count)
{
    const MarkupLayer& l = layerOf(layer);
    const QList<MarkupObject>& objects = l.objects();
    // The count is an Integer of 16 bits and stops at 32767. With 40000 objects the array still
    // holds all the ids, so its bounds are the exact measure.
    count = Variant(int16_t(std::min<qsizetype>(objects.size(), INT16_MAX)));
    // An empty layer gives an Empty value and a count of 0, not an array, so callers should look
    // at count before indexing.
    if (objects.isEmpty())
        return Variant();
    vb::VariantArray ids(0, int(objects.size()) - 1);
    for (qsizetype i = 0; i < objects.size(); ++i)
        ids[int(i)] = Variant(objects[i].id);
    return Variant(std::move(ids));
}

// The colour, style and text members find their object by layer and id alone; the two leading
// arguments, kind and mode, are not read.
int32_t SpicerMarkup::FillColor(int16_t, int16_t, int32_t layer, int32_t id) { return object(layer, id).fillColour; }
QString SpicerMarkup::ObjectText(int16_t, int16_t, int32_t layer, int32_t id)
{
    const MarkupObject& o = object(layer, id);
    // A polygon or circle has no text to give, so it is reported with the same message as a
    // missing object.
    if (o.kind != MarkupObject::Kind::Text)
        fail(ResText(105).arg(id).arg(layer));
    return o.text;
}
void SpicerMarkup::setObjectText(int16_t, int16_t, int32_t layer, int32_t id, const QString& value)
{
    if (!document().setObjectText(layer, id, value))
        fail(ResText(105).arg(id).arg(layer));
}
int32_t SpicerMarkup::LineColor(int16_t, int16_t, int32_t layer, int32_t id) { return object(layer, id).lineColour; }
int16_t SpicerMarkup::LineStyle(int16_t, int16_t, int32_t layer, int32_t id) { return object(layer, id).lineStyle; }
int16_t SpicerMarkup::FillStyle(int16_t, int16_t, int32_t layer, int32_t id) { return object(layer, id).fillStyle; }

// This and the next three setters work alike: the lookup fails before anything is written, and
// notifyChanged() follows the write so that the document learns of a change made directly in its
// object.
void SpicerMarkup::setFillColor(int16_t, int16_t, int32_t layer, int32_t id, int32_t value)
{
    object(layer, id).fillColour = value;
    document().notifyChanged();
}
void SpicerMarkup::setLineColor(int16_t, int16_t, int32_t layer, int32_t id, int32_t value)
{
    object(layer, id).lineColour = value;
    document().notifyChanged();
}
void SpicerMarkup::setLineStyle(int16_t, int16_t, int32_t layer, int32_t id, int16_t value)
{
    object(layer, id).lineStyle = value;
    document().notifyChanged();
}
void SpicerMarkup::setFillStyle(int16_t, int16_t, int32_t layer, int32_t id, int16_t value)
{
    object(layer, id).fillStyle = value;
    document().notifyChanged();
}

// --- edit --------------------------------------------------------------------------------

const com::ClassInfo& SpicerEdit::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        auto any = [](const char* n) { return optional(byVal(n, VarType::Variant)); };
        // Both members end in rasterize(). Rasterize uses a fixed 200 dpi; RasterizeBatch takes
        // its xdpi argument, a[2], for both directions and falls back to 200 when it is missing.
        // The remaining arguments are accepted but not read.
        return com::MemberTable::fromRows({
            rows.method<&SpicerEdit::BindToDocumentControl>("BindToDocumentControl", 1, byVal("document")),
            rows.method(
                "Rasterize", 2, VarType::Boolean, [](SpicerEdit& self, CallArgs& a) { return self.rasterize(a[0].toLong(), 200); },
                byVal("page", VarType::Long), any("type"), any("a"), any("b"), any("c"), any("d"), any("e")),
            rows.method(
                "RasterizeBatch", 3, VarType::Boolean,
                [](SpicerEdit& self, CallArgs& a) { return self.rasterize(a[0].toLong(), a.isMissing(2) ? 200 : a[2].toLong()); },
                byVal("page", VarType::Long), any("batch"), any("xdpi"), any("ydpi"), any("c"), any("d"), any("e")),
        });
    }();
    static const com::ClassInfo info{QStringLiteral("SpicerEditCtrl"),
                                     progid::Edit,
                                     QStringLiteral("SPICEREDIT.SpicerEditCtrl"),
                                     QStringLiteral("Drawing rasterizing"),
                                     ids::CLSID_Edit,
                                     ids::IID_Edit,
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<SpicerEdit>()); }};
    return info;
}

SpicerEdit::SpicerEdit() : ComObject(&viewerModule()) {}

// Follows the same rules as the view's binding, with Nothing to unbind, but there is no surface
// here to keep informed.
void SpicerEdit::BindToDocumentControl(const Variant& document)
{
    const auto ref = objectOf(document);
    if (!ref || (*ref && !boundObject<SpicerDocument>(*ref)))
        fail(ResText(120));
    m_document = *ref;
}

// Renders the open page, markup control not needed, and hands the image to the document to keep.
// The checks run before the rendering, so a refused call leaves the document unchanged.
bool SpicerEdit::rasterize(int32_t page, int dpi)
{
    SpicerDocument* d = boundObject<SpicerDocument>(m_document);
    if (!d || !d->document().isOpen())
        fail(ResText(122));
    if (page != DrawingDocument::kPageId)
        fail(ResText(102).arg(page));
    // Both limits are allowed values. The pixel count grows with the square of the resolution: 400
    // dpi needs four times the pixels of 200.
    if (dpi < 10 || dpi > 2400)
        fail(ResText(123).arg(dpi));
    QString error;
    QImage img = d->document().render(dpi, &error);
    // A null image is the sign of failure; the reason is in error.
    if (img.isNull())
        fail(error);
    // The resolution goes along with the image, since the pixels alone do not tell the page's real
    // size.
    d->document().keepRaster(std::move(img), dpi);
    return true;
}

// --- configuration ---------------------------------------------------------------------

const com::ClassInfo& SpicerConfiguration::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        return com::MemberTable::fromRows(
            {
                rows.method<&SpicerConfiguration::GetVersionInfo>("GetVersionInfo", configid::VersionInfo, byRef("list")),
                rows.method<&SpicerConfiguration::SetRasterConfiguration>("SetRasterConfiguration", configid::RasterConfigFile, byVal("path")),
                rows.property<&SpicerConfiguration::Setting, &SpicerConfiguration::setSetting>("Setting", configid::Setting, byVal("index"),
                                                                                               byVal("value")),
            },
            {com::EventInfo{QStringLiteral("ConfigurationEvent"), configid::ConfigurationEvent, {{QStringLiteral("value"), VarType::Long}}, nullptr}});
    }();
    static const com::ClassInfo info{QStringLiteral("SpicerConfiguration"),
                                     progid::Configuration,
                                     QStringLiteral("SPICERCONFIGURATION.SpicerConfiguration"),
                                     QStringLiteral("Drawing viewer configuration"),
                                     ids::CLSID_Configuration,
                                     ids::IID_Configuration,
                                     ids::DIID_ConfigurationEvents,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<SpicerConfiguration>()); }};
    return info;
}

SpicerConfiguration::SpicerConfiguration() : ComObject(&viewerModule()) {}

// Fills the caller's variable with two texts, the product name and the version. The argument is
// both read and replaced.
void SpicerConfiguration::GetVersionInfo(Variant& list)
{
    vb::VariantArray out(0, 1);
    // A one-dimensional array from the caller is filled in place of a new one: with bounds 0 to 4,
    // elements 2 to 4 keep their values. Anything else is replaced by a new array with bounds 0 to
    // 1.
    if (list.isArray() && list.array().dimensions() == 1)
        out = list.array();
    // Makes room for the second text: an array with bounds 0 to 0 is extended to 0 to 1.
    if (out.ubound() < 1)
        out.redimPreserve(1);
    out[out.lbound()] = Variant(QStringLiteral("ZARP drawing viewer"));
    out[out.lbound() + 1] = Variant(versionText());
    list = Variant(std::move(out));
}

// An index that was not set reads as 0, so callers cannot tell it from one set to 0. Using find()
// keeps the read from adding an entry.
int32_t SpicerConfiguration::Setting(int32_t index) const
{
    const auto it = m_settings.find(index);
    return it == m_settings.end() ? 0 : it->second;
}

// Adds the entry or overwrites the earlier value; any index is accepted.
void SpicerConfiguration::setSetting(int32_t index, int32_t value) { m_settings[index] = value; }

}  // namespace zarp::cad
