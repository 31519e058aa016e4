/*
 * Drives a document, a view and a markup control, called by member name, to show, print and mark
 * drawings. open() creates the three, loads the file, then binds the view to the document and the
 * markup to the view; if any step fails, close() releases what exists. The three members are
 * therefore set together or null together once open() or close() has returned. printFile() does
 * not touch this state and works on a temporary document and view of its own.
 */
#include "reportlib/control/DrawingAttachmentViewer.h"

#include "common/modTextFile.h"
#include "platform/cad/ui/CadViewIds.h"
#include "platform/com/ClassFactory.h"

namespace zarp::control {

using com::MemberKind;
using vb::Variant;

namespace {

// Object extents of kind 5: the drawing's own extents in drawing units.
constexpr int32_t kExtentKind = 5;
// Markup properties address an object by kind 0 and mode 128.
constexpr int16_t kObjectKind = 0;
constexpr int16_t kObjectMode = 128;
constexpr int32_t kRed = 255;
// The visible page area is given in 1/100000 of the page; the first zoom
// shows 40 % of it around the point, the second 10 %.
constexpr double kPageUnits = 100000;
constexpr double kWideHalf = 20000;
constexpr double kCloseHalf = 5000;

Variant objectArg(const std::shared_ptr<com::ComObject>& o) { return Variant(Variant::ObjectRef(o)); }
// An object argument that refers to nothing; passed to BindToDocumentControl it leaves the view
// without a document.
Variant nothing() { return Variant(Variant::ObjectRef()); }

// Loads the file while the view is bound to no document, closing whatever the document held
// before. The view is still unbound on return, so the caller has to bind it to the document
// afterwards.
void openIn(com::ComObject& doc, com::ComObject& view, const QString& path)
{
    view.invoke(u"BindToDocumentControl", MemberKind::Method, {nothing()});
    doc.invoke(u"CloseDocument", MemberKind::Method, {Variant(false)});
    doc.invoke(u"OpenFile", MemberKind::Method, {Variant(common::modTextFile::nativePath(path))});
}

}  // namespace

bool DrawingAttachmentViewer::showsKind(const QString& path)
{
    // Exactly four characters are compared, dot included: "Part.DXF" matches, while "part.iges"
    // yields "iges" and does not.
    const QString e = path.right(4).toLower();
    return e == u".dxf" || e == u".igs" || e == u".smf";
}

void DrawingAttachmentViewer::open(const QString& path, bool inverted)
{
    // A second open() starts from the empty state, so controls of an earlier drawing are not mixed
    // with the new ones.
    close();
    try {
        auto& factory = com::ClassFactory::instance();
        m_doc = factory.create(cad::progid::Document);
        m_view = factory.create(cad::progid::View);
        m_markup = factory.create(cad::progid::Markup);
        openIn(*m_doc, *m_view, path);
        m_view->invoke(u"BindToDocumentControl", MemberKind::Method, {objectArg(m_doc)});
        // The markup finds the document's layers through the view.
        m_markup->invoke(u"BindToViewControl", MemberKind::Method, {objectArg(m_view)});
        m_view->invoke(u"Invert", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(int16_t(inverted ? 1 : 0))});
        // Set last, so file() names a drawing only after every step above has succeeded.
        m_file = path;
    } catch (...) {
        // close() copes with a partly built set, since it tests the document before calling it and
        // resetting a null pointer does nothing. The original error then goes on to the caller.
        close();
        throw;
    }
}

void DrawingAttachmentViewer::close()
{
    if (m_doc) {
        try {
            m_doc->invoke(u"CloseDocument", MemberKind::Method, {Variant(false)});
        } catch (...) {
            // Closing goes on: the controls are released below.
        }
    }
    // Released in the reverse order of the bindings: the markup refers to the view, and the view
    // to the document.
    m_markup.reset();
    m_view.reset();
    m_doc.reset();
    m_file.clear();
}

QWidget* DrawingAttachmentViewer::viewWidget(QWidget* parent) const { return m_view ? m_view->surfaceWidget(parent) : nullptr; }

bool DrawingAttachmentViewer::printShown() const
{
    if (!m_view)
        return false;
    try {
        return m_view->invoke(u"PrintDialog", MemberKind::Method).toBool();
    } catch (...) {
        return false;
    }
}

bool DrawingAttachmentViewer::printFile(const QString& path)
{
    std::shared_ptr<com::ComObject> doc, view;
    bool printed = false;
    // Every step goes on after a failure of the one before.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    step([&] { doc = com::ClassFactory::instance().create(cad::progid::Document); });
    step([&] { view = com::ClassFactory::instance().create(cad::progid::View); });
    // Both controls are needed; if either could not be created, nothing is opened and the result
    // stays false.
    if (doc && view) {
        step([&] { view->invoke(u"BindToDocumentControl", MemberKind::Method, {nothing()}); });
        step([&] { doc->invoke(u"CloseDocument", MemberKind::Method, {Variant(false)}); });
        step([&] { doc->invoke(u"OpenFile", MemberKind::Method, {Variant(common::modTextFile::nativePath(path))}); });
        step([&] { view->invoke(u"BindToDocumentControl", MemberKind::Method, {objectArg(doc)}); });
        // Only an answer from the print dialog can turn the result true; an exception here leaves
        // it false.
        step([&] { printed = view->invoke(u"PrintDialog", MemberKind::Method).toBool(); });
    }
    view.reset();
    doc.reset();
    return printed;
}

void DrawingAttachmentViewer::highlightAndZoom(double x, double y, int32_t id, int32_t previous)
{
    // Testing the view is enough to dereference all three pointers below, because open() leaves no
    // partial set behind.
    if (!isOpen())
        throw com::ComError(com::hr::E_FAIL, QStringLiteral("No drawing is shown."), QString(), QUuid());
    com::ComObject& doc = *m_doc;
    com::ComObject& view = *m_view;
    com::ComObject& markup = *m_markup;
    const Variant page = doc.invoke(u"pageID", MemberKind::PropertyGet, {Variant(int32_t(1))});
    auto extent = [&](QStringView name) { return doc.invoke(name, MemberKind::PropertyGet, {page, Variant(kExtentKind)}).toDouble(); };
    const double x1 = extent(u"ObjectExtentX1");
    const double y1 = extent(u"ObjectExtentY1");
    const double x2 = extent(u"ObjectExtentX2");
    const double y2 = extent(u"ObjectExtentY2");
    const double width = x2 - x1;
    const double height = y2 - y1;

    const Variant active = view.invoke(u"ActivePageID", MemberKind::PropertyGet);
    auto layer = [&](int32_t n) { return doc.invoke(u"layerID", MemberKind::PropertyGet, {active, Variant(n)}); };
    const Variant marking = layer(2);
    markup.invoke(u"ActiveLayer", MemberKind::PropertyLet, {marking});
    com::Args list{marking, Variant(int32_t(0)), Variant(int16_t(0))};
    markup.invoke(u"ListVectorObjects", MemberKind::Method, list);
    // Each call gives the object's address first (kind, mode, marking layer, object number) and
    // the new value last.
    auto set = [&](QStringView property, int32_t object, const Variant& value) {
        markup.invoke(property, MemberKind::PropertyLet, {Variant(kObjectKind), Variant(kObjectMode), marking, Variant(object), value});
    };
    set(u"LineStyle", id, Variant(int16_t(1)));
    set(u"FillColor", id, Variant(kRed));
    // A negative previous means no balloon was highlighted before. The test against id keeps a
    // balloon chosen twice in a row from losing the red fill it has just received: previous 3 and
    // id 7 resets 3, but 7 and 7 resets nothing.
    if (previous != id && previous >= 0) {
        set(u"FillColor", previous, Variant(int32_t(0)));
        set(u"LineColor", previous, Variant(kRed));
    }
    // Layer 1 becomes the active one after the colours are set, so the marking layer does not stay
    // active.
    markup.invoke(u"ActiveLayer", MemberKind::PropertyLet, {layer(1)});

    // The point measured from the extents' upper left corner, the way the
    // visible area counts (X from the left, Y from the top): a drawing whose
    // extents do not start at the origin is centred on the point too.
    const double cx = (x - x1) * kPageUnits / width;
    // Drawing Y grows upwards and the visible area counts downwards, hence y2 - y. With y1 = 0, y2
    // = 200 and y = 50, cy is 150 * 100000 / 200 = 75000.
    const double cy = (y2 - y) * kPageUnits / height;
    // Both passes set all four edges and refresh, the wide one first. For cx = 25000 the X edges
    // are 5000 and 45000, then 20000 and 30000.
    for (const double half : {kWideHalf, kCloseHalf}) {
        view.invoke(u"VisiblePageAreaX1", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(cx - half)});
        view.invoke(u"VisiblePageAreaY1", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(cy - half)});
        view.invoke(u"VisiblePageAreaX2", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(cx + half)});
        view.invoke(u"VisiblePageAreaY2", MemberKind::PropertyLet, {Variant(int16_t(0)), Variant(cy + half)});
        view.invoke(u"Refresh", MemberKind::Method);
    }
}

}  // namespace zarp::control
