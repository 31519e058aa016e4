/*
 * Shows a drawing in a viewer control and stamps its characteristics as balloons, with a tree kept
 * in step. Work creates the controls, LoadFile binds them and adds layers, and ZeigeCADMarken
 * marks the reader's records on layer 3 and stores the page extents that ZeichneStempel needs for
 * the balloons on layer 2. A stamped line goes to the reader object clsCAD first, then becomes a
 * tree node, then a balloon; the node's tag ties reader index and markup object number together.
 * OK renumbers and redraws the live balloons, and Save writes the drawing through a temporary
 * folder.
 */
#include "reportlib/formats/cad/window/frmCAD.h"

#include "reportlib/formats/cad/window/WindowConstants.h"
#include "reportlib/formats/cad/window/frmCADSkalierung.h"

#include "common/MessModuleValues.h"
#include "platform/cad/ui/CadViewIds.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/MemberRows.h"
#include "platform/registry/Installation.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace zarp::cadimport {

using com::Args;
using com::MemberKind;
using foundation::ImageRef;
using foundation::TreeNode;
using foundation::TreeRelationship;
using platform::ResourceModule::ResText;
using vb::Variant;
using namespace window;

namespace {


Variant I(int v) { return Variant(int16_t(v)); }
Variant L(int32_t v) { return Variant(v); }
Variant D(double v) { return Variant(v); }

// The lowest byte is red: kBlue, 16711680 or 0xFF0000, gives red 0, green 0 and blue 255.
QColor vbColour(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// The two error types with a description of their own are tried first; what() is the last resort,
// and its bytes are read in the local encoding.
QString description(const std::exception& e)
{
    if (auto* c = dynamic_cast<const com::ComError*>(&e))
        return c->description();
    if (auto* v = dynamic_cast<const vb::VbError*>(&e))
        return v->description();
    return QString::fromLocal8Bit(e.what());
}

// The last folder separator of a path in either form.
int lastPathSeparator(const QString& path) { return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')); }

QString native(const QString& path) { return platform::PathHelper::toSlashes(path); }

}  // namespace

// Describes the form to callers that reach it by name or number. info keeps a pointer to table, so
// both must be static. clsCAD is written out by hand, as its get and set share number 10 and turn
// an object into a Variant and back. Save takes its path and count by reference, so that the
// caller sees what it changed.
const com::ClassInfo& frmCAD::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows(com::byVal("value"));
        using com::byRef;
        using com::byVal;
        return com::MemberTable::fromRows({
            rows.method<&frmCAD::AddStempelExtern>("AddStempelExtern", 1, byVal("strMerkmal"), byVal("nMode")),
            rows.method<&frmCAD::EndWork>("EndWork", 2),
            rows.method<&frmCAD::LoadFile>("LoadFile", 3, byVal("strFilename")),
            rows.method<&frmCAD::Work>("Work", 4),
            rows.method<&frmCAD::Save>("Save", 5, byRef("m_sFileName"), byRef("m_iCount"), byVal("m_sFileType")),
            rows.method<&frmCAD::SetStartTreeNode>("SetStartTreeNode", 6),
            rows.field<&frmCAD::m_sFilePath>("m_sFilePath", 7),
            rows.field<&frmCAD::m_iResult>("m_iResult", 8),
            rows.field<&frmCAD::bCADVollBild>("bCADVollBild", 9),
            {{com::Member{QStringLiteral("clsCAD"), MemberKind::PropertyGet, 10, 0, {}, vb::VarType::Object,
                          [](com::ComObject& o, com::CallArgs&) { return Variant(static_cast<frmCAD&>(o).clsCAD); }, nullptr},
              com::Member{QStringLiteral("clsCAD"), MemberKind::PropertySet, 10, 0, {{QStringLiteral("value"), vb::VarType::Object}}, vb::VarType::Empty,
                          [](com::ComObject& o, com::CallArgs& a) {
                              static_cast<frmCAD&>(o).clsCAD = a[0].toObject();
                              return Variant();
                          },
                          nullptr}}},
            rows.field<&frmCAD::m_dBotLeftXKoordinate>("m_dBotLeftXKoordinate", 11),
            rows.field<&frmCAD::m_dBotLeftYKoordinate>("m_dBotLeftYKoordinate", 12),
            rows.field<&frmCAD::m_bStempelExtra>("m_bStempelExtra", 13),
            rows.field<&frmCAD::m_strCADDatei>("m_strCADDatei", 14),
            rows.field<&frmCAD::m_bTIF_JPG>("m_bTIF_JPG", 15),
        });
    }();
    static const com::ClassInfo info{QStringLiteral("frmCAD"),
                                     QStringLiteral("HxZarp.frmCAD.1"),
                                     QStringLiteral("HxZarp.frmCAD"),
                                     QStringLiteral("frmCAD Class"),
                                     QUuid::fromString(u"{6B1F0C52-8C0E-4C54-9E8E-2D3A51A7B0C1}"),
                                     QUuid::fromString(u"{0E7B3D9A-5C61-4F0B-8A4E-7C2D19E4F3A2}"),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<frmCAD>(platform::Prompter::installed())); }};
    return info;
}

frmCAD::frmCAD(platform::Prompter& prompter) : m_prompter(prompter) {}

frmCAD::~frmCAD() = default;

// --- viewer calls ----------------------------------------------------------------------------

Variant frmCAD::call(const std::shared_ptr<com::ComObject>& o, const char16_t* name, MemberKind kind, Args args)
{
    // A missing control ends in error 91, as a call on Nothing does in VB, rather than in a null
    // access.
    if (!o)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return o->invoke(QStringView(name), kind, args);
}

// Reads one value of one reader record. The combined kind lets the reader offer the value as a
// method or as a property.
Variant frmCAD::reader(const char16_t* name, int16_t index)
{
    auto* r = com::comObject(Variant(clsCAD));
    if (!r)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return r->invoke(QStringView(name), MemberKind::Method | MemberKind::PropertyGet, {I(index)});
}

// Swallows whatever derives from std::exception so that the next step still runs. It suits
// drawing, printing and unloading, where one failed viewer call should not cancel the rest;
// results set inside keep their earlier value on failure.
void frmCAD::tolerant(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

Variant frmCAD::pageOne() { return call(SpicerDoc, u"pageID", MemberKind::PropertyGet, {L(1)}); }

// The rectangle is filled with drawing coordinates, whose y grows upwards: top() is the lower edge
// (ObjectExtentY1) and bottom() the upper one (ObjectExtentY2). Callers must read it that way
// round.
QRectF frmCAD::pageExtents()
{
    const Variant page = pageOne();
    auto extent = [&](const char16_t* name) { return call(SpicerDoc, name, MemberKind::PropertyGet, {page, L(5)}).toDouble(); };
    const double x1 = extent(u"ObjectExtentX1"), y1 = extent(u"ObjectExtentY1");
    const double x2 = extent(u"ObjectExtentX2"), y2 = extent(u"ObjectExtentY2");
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// Looks the layer up on the view's active page at each call, whereas pageOne is fixed to page 1.
// Balloons go to layer 2 and reader markers to layer 3; layer 1 is made active again after most
// drawing work.
Variant frmCAD::layer(int n)
{
    const Variant page = call(SpicerView, u"ActivePageID", MemberKind::PropertyGet);
    return call(SpicerDoc, u"layerID", MemberKind::PropertyGet, {page, L(n)});
}

void frmCAD::activate(int n) { let(SpicerMarkup, u"ActiveLayer", {layer(n)}); }

// Changes one attribute of one object on layer 2. Members whose name ends in "Style" get a 16-bit
// value, the colours a 32-bit one, because a colour such as kBlue does not fit into 16 bits.
void frmCAD::setStyle(const char16_t* member, int32_t object, int32_t value)
{
    const bool style = QStringView(member).endsWith(u"Style");
    let(SpicerMarkup, member, {I(0), I(128), layer(2), L(object), style ? I(value) : L(value)});
}

void frmCAD::hide()
{
    m_visible = false;
    emit hideRequested();
}

void frmCAD::message(const QString& text, int icon)
{
    m_prompter.message(text, QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon(icon));
}

void frmCAD::reportFailure(const std::exception& e) { message(description(e), int(platform::Prompter::Icon::Critical)); }

// --- lifecycle -------------------------------------------------------------------------------

void frmCAD::ensureLoaded()
{
    // The first public method that needs the form loads it, so callers need no separate load call.
    // bCADVollBild has to be set before that, because Form_Load reads it to decide whether there
    // is a tree to fill.
    if (!m_loaded)
        Form_Load();
}

void frmCAD::Form_Load()
{
    // Set before the work starts, so that ensureLoaded cannot start a second load during this one.
    m_loaded = true;
    m_dSpicerVersion = 0;
    QString version;
    try {
        // Event connection and creation go together: a configuration object that already exists is
        // not connected again, which would deliver each event twice.
        if (!SpicerConfiguration1) {
            SpicerConfiguration1 = com::ClassFactory::instance().create(cad::progid::Configuration);
            connect(SpicerConfiguration1.get(), &com::ComObject::eventRaised, this, &frmCAD::SpicerConfiguration1_Event);
        }
        // Two empty strings go in, the call fills the array in place, and the second element is
        // read back as the version.
        Args args{Variant(vb::VariantArray(0, 1))};
        args[0].array()[0] = Variant(QString());
        args[0].array()[1] = Variant(QString());
        SpicerConfiguration1->invokeById(cad::configid::VersionInfo, MemberKind::Method, args);
        version = args[0].array()[1].toString();
        // The version's first three characters as the user writes a number.
        QString head = version.left(3);
        head.replace(u'.', common::MessModule::LocaleInfo(14));
        if (const auto v = vb::parseLocaleNumber(head))
            m_dSpicerVersion = *v;
    } catch (const std::exception&) {
    }
    // Moving, rotating and editing need a version above 7.3, or 7.3 itself with "my" as fifth and
    // sixth character, as in "7.3.my". The margin of 1e-9 absorbs rounding of the parsed number.
    // If the version could not be read it stays 0, and these commands are disabled.
    m_bSpicer73 = m_dSpicerVersion > 7.3 + 1e-9
                  || (std::fabs(m_dSpicerVersion - 7.3) < 1e-9 && version.mid(4, 2).toLower() == u"my");
    for (const char* key : {"mnu_drehen_mittext", "mnu_drehen_ohnetext", "mnu_verschieben", "mnu_edit", "move", "rotate_mit", "rotate_ohne"})
        command(QString::fromLatin1(key)).enabled = m_bSpicer73;
    // The view-only form ends here: it hides the tree and its buttons and adds no root node, and
    // Work later draws no markers for it.
    if (bCADVollBild) {
        m_caption = ResText(2239);
        for (const char* key : {"Toolbar1", "treeMerkmale", "imgSplitter", "cmdZurueck", "btnOK", "btnCancel"})
            command(QString::fromLatin1(key)).visible = false;
        emit stateChanged();
        return;
    }
    m_bNodeZoom = true;
    m_caption = ResText(2141);
    // The root has to be the first node. Index 1 is how SetStartTreeNode and
    // treeMerkmale_NodeClick know it, and the walks over characteristics start at 2 for the same
    // reason.
    m_nodeWurzel = m_tree->Add(nullptr, TreeRelationship::Last, QString(), QStringLiteral("Merkmale"), ImageRef::byIndex(kImageRoot));
    m_nodeWurzel->setExpanded(true);
    command(QStringLiteral("mdelete")).visible = false;
    command(QStringLiteral("mrestore")).visible = false;
    command(QStringLiteral("newnum")).enabled = false;
    emit stateChanged();
}

// m_sFilePath must be set beforehand, and clsCAD too if markers are wanted, since ZeigeCADMarken
// draws none without a reader. The controls are created before LoadFile, which binds them to each
// other.
void frmCAD::Work()
{
    ensureLoaded();
    auto& factory = com::ClassFactory::instance();
    SpicerDoc = factory.create(cad::progid::Document);
    SpicerView = factory.create(cad::progid::View);
    SpicerMarkup = factory.create(cad::progid::Markup);
    SpicerEdit = factory.create(cad::progid::Edit);
    LoadFile(m_sFilePath);
    const bool inverse = m_host && m_host->viewInverse() && SpicerView;
    let(SpicerView, u"Invert", {I(0), I(inverse ? 1 : 0)});
    if (!bCADVollBild) {
        ZeigeCADMarken(0);
        let(SpicerView, u"ZoomLevel", {I(0), I(3)});
    }
    m_visible = true;
}

void frmCAD::LoadFile(const QString& strFilename)
{
    ensureLoaded();
    // View and edit control let go of the old document before it is closed and are bound again
    // once the new one is open. The markup control comes last, because it is bound to the view and
    // not to the document.
    const Variant nothing{Variant::ObjectRef()};
    method(SpicerView, u"BindToDocumentControl", {nothing});
    method(SpicerEdit, u"BindToDocumentControl", {nothing});
    method(SpicerDoc, u"CloseDocument", {Variant(false)});
    method(SpicerDoc, u"OpenFile", {Variant(strFilename)});
    method(SpicerView, u"BindToDocumentControl", {Variant(Variant::ObjectRef(SpicerDoc))});
    method(SpicerEdit, u"BindToDocumentControl", {Variant(Variant::ObjectRef(SpicerDoc))});
    // Adds the two layers on page one that the rest of the form addresses as 2 for balloons and 3
    // for markers.
    for (int i = 0; i < 2; ++i)
        method(SpicerDoc, u"NewLayer", {pageOne(), L(1)});
    method(SpicerMarkup, u"BindToViewControl", {Variant(Variant::ObjectRef(SpicerView))});
}

void frmCAD::EndWork() { hide(); }

void frmCAD::btnCancel_Click()
{
    // The caller reads the outcome from m_iResult: -1 for cancel, 0 for back and 1 for OK. EndWork
    // hides the form without touching it.
    m_iResult = -1;
    hide();
}

void frmCAD::cmdZurueck_Click()
{
    m_iResult = 0;
    hide();
}

void frmCAD::Form_Unload()
{
    // Each step is guarded by itself, so a failing host or viewer cannot keep the controls below
    // from being released. The view is unbound before its document closes.
    if (m_host)
        tolerant([&] { m_host->viewerClosed(); });
    tolerant([&] { method(SpicerView, u"BindToDocumentControl", {Variant(Variant::ObjectRef())}); });
    tolerant([&] { method(SpicerDoc, u"CloseDocument", {Variant(false)}); });
    SpicerEdit.reset();
    SpicerMarkup.reset();
    // With m_bSpicer73 set, the form goes on holding the view here; otherwise the view is released
    // before the document.
    if (!m_bSpicer73)
        SpicerView.reset();
    SpicerDoc.reset();
    // These pointers do not own their nodes. They are cleared so that no later click or print
    // reaches a node through them.
    m_nodeAktiv = m_nodeVorher = m_nodeWurzel = nullptr;
    // An extra stamping reports cancel when its window unloads, whatever result stood there
    // before.
    if (m_bStempelExtra) {
        m_iResult = -1;
        hide();
    }
}

void frmCAD::SetStartTreeNode()
{
    ensureLoaded();
    // The tree can be empty, as the view-only form adds no root.
    if (m_tree->Count() == 0)
        return;
    TreeNode* root = m_tree->Item(1);
    root->setSelected(true);
    treeMerkmale_NodeClick(root);
}

// --- balloons and markers --------------------------------------------------------------------

bool frmCAD::isCharacteristicNode(const TreeNode* node)
{
    // Index 1 is the root, and the value nodes below a characteristic carry no tag, so a tag from
    // index 2 on marks a characteristic.
    return node && node->Index() >= 2 && !node->Tag().isEmpty();
}

int frmCAD::characteristicCount() const
{
    syncNodeIndex();
    return m_characteristicNodes;
}

// Cuts a tag into field 0 the data line, 1 the number at stamping, 2 the reader index and 3 the
// first markup object. "7^Bore^10^0.1^-0.1^mm^^^^#1#0#1" gives reader index 0 and object 1. The
// added "#" yields an empty last field, so a full tag has five; printWithBalloons and setTagObject
// count on that.
QStringList frmCAD::tagFields(const TreeNode* node) const { return (node->Tag() + u'#').split(u'#'); }

void frmCAD::AddStempelExtern(const QString& strMerkmal, int16_t nMode)
{
    ensureLoaded();
    const int before = characteristicCount();
    MerkmalStempeln(strMerkmal, int16_t(1 + before));
    // Mode 1 shows the new balloon as deleted at once. The count has to have grown: a line that is
    // too short or a reader index already in the tree adds nothing, and the selected node would
    // then be a different characteristic.
    if (nMode == 1 && characteristicCount() > before) {
        TreeNode* node = m_tree->SelectedItem();
        if (!node)
            return;
        MarkiereStempelGeloescht(int32_t(vb::Val(tagFields(node).value(3))));
        node->setForeColor(vbColour(kRed));
        node->setImage(ImageRef::byIndex(kImageDeleted));
        command(QStringLiteral("newnum")).enabled = true;
        emit stateChanged();
    }
}

void frmCAD::MerkmalStempeln(const QString& line, int16_t number)
{
    const QStringList f = line.split(u'^');
    // f[7] and f[8] hold the position, so a line with fewer than ten parts is dropped without a
    // message.
    if (f.size() < 10)
        return;
    auto* r = com::comObject(Variant(clsCAD));
    if (!r)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    r->invoke(u"AddCADMerkmal", MemberKind::Method, {Variant(line)});
    // Keeps the first six fields and leaves the others empty. Five joining "^" and four more still
    // make ten fields, and setTagObject relies on finding the "#" part in the tenth.
    const QString start = f.mid(0, 6).join(u'^') + QStringLiteral("^^^^#") + QString::number(number);
    // The record just added is taken to be the reader's last one, so its index is the count less
    // one.
    const int16_t index = int16_t(readerValue(u"Count").toLong() - 1);
    // The node comes before the balloon, because creating it takes the object number that its tag
    // and the balloon must share. When the index is already known, no second balloon is drawn.
    if (!MerkmalKnotenAnlegen(start, index, f[0]))
        return;
    // The balloon stands 5 to the left of the characteristic and 10 above it: position 12.5, 40
    // with no offset gives 7.5, 50.
    ZeichneStempel(vb::Val(f[7]) - 5 + m_dBotLeftXKoordinate, vb::Val(f[8]) + 10 + m_dBotLeftYKoordinate, f[0]);
    ++lblAnzahl;
    // Highlights the new node with zooming off, so that stamping does not move the view away from
    // where the user is. The flag goes back on for ordinary clicks.
    if (!m_bAlleLesen) {
        m_bNodeZoom = false;
        treeMerkmale_NodeClick(m_tree->SelectedItem());
        m_bNodeZoom = true;
    }
    method(SpicerView, u"Refresh");
    emit stateChanged();
}

void frmCAD::ZeichneStempel(double x, double y, QString text)
{
    // A stamped line without a number gets the count of characteristics. Its node is already in
    // the tree by then, so with four nodes before it both node and balloon show 5.
    if (text.isEmpty())
        text = QString::number(characteristicCount());
    Variant L2;
    tolerant([&] {
        L2 = layer(2);
        let(SpicerMarkup, u"ActiveLayer", {L2});
    });
    // Turns millimetres into inches and lets y run down from the upper edge. With a left edge of 0
    // and an upper edge of 297, the point 25.4, 271.6 becomes 1, 1.
    const double X = (x - m_dExtentX1) / kMmPerInch;
    const double Y = (m_dExtentY2 - y) / kMmPerInch;
    // A balloon is three objects in a fixed order: the pointer takes m_lObjektNr, the circle the
    // next number and the text the one after. Selecting, moving and recolouring rely on these
    // offsets. The number moves on even when a placement fails, so the next balloon still starts
    // three further.
    tolerant([&] {
        method(SpicerMarkup, u"PlacePolygon",
               {L2, L(20), L(m_lObjektNr), L(0), D(X + 0.15), D(Y), I(2), D(0.1), I(5), L(kRed), L(0), I(1), I(1), I(4), I(1), I(1)});
    });
    // AddPoint names no object and extends the polygon just placed, so no other placement may come
    // between. With the starting point this makes a triangle.
    tolerant([&] { method(SpicerMarkup, u"AddPoint", {D(X - 0.1), D(Y + 0.11)}); });
    tolerant([&] { method(SpicerMarkup, u"AddPoint", {D(X + 0.2), D(Y + 0.3)}); });
    ++m_lObjektNr;
    tolerant([&] {
        method(SpicerMarkup, u"PlaceCircle", {L2, L(20), L(m_lObjektNr), L(0), D(X), D(Y), D(X - 0.15), D(0.1), I(5), L(kRed), L(0), I(1), I(2)});
    });
    ++m_lObjektNr;
    const double width = text.size() <= 2 ? 0.2 : text.size() == 3 ? 0.3 : 0.4;
    tolerant([&] {
        method(SpicerMarkup, u"PlaceText",
               {L2, L(20), L(m_lObjektNr), L(0), D(X), D(Y - 0.05), Variant(text), L(kRed), L(1), Variant(QStringLiteral("Arial")), D(width),
                D(3.5), I(5), I(0), I(5), I(1), Variant(true), I(0)});
    });
}

void frmCAD::ZeigeCADMarken(int16_t mode)
{
    // SelectAllObjectsOnLayer takes no layer and works on the active one, so layer 3 must be
    // active first or the deletion below would hit other objects.
    activate(3);
    if (mode == 1) {
        method(SpicerMarkup, u"SelectAllObjectsOnLayer");
        method(SpicerMarkup, u"DeleteSelectedObjects");
    } else {
        // A first drawing starts the marker numbers at 10000; mode 1 deletes the old markers and
        // goes on counting from the last number.
        m_iMarkerNr = 10000;
    }
    const QRectF e = pageExtents();
    // ZeichneStempel converts with these stored extents, so this method has to run before a
    // balloon is drawn.
    m_dExtentX1 = e.left();
    m_dExtentY1 = e.top();
    m_dExtentX2 = e.right();
    m_dExtentY2 = e.bottom();
    auto* r = com::comObject(Variant(clsCAD));
    // Without a reader the count is 0 and the page is just shown without markers.
    const int count = r ? int(r->invoke(u"Count", MemberKind::Method | MemberKind::PropertyGet).toLong()) : 0;
    const Variant L3 = layer(3);
    for (int i = 0; i < count; ++i) {
        const double x = vb::Val(reader(u"XKoordinate", int16_t(i)).toString()) + m_dBotLeftXKoordinate;
        const double y = vb::Val(reader(u"YKoordinate", int16_t(i)).toString()) + m_dBotLeftYKoordinate;
        const double X = (x - m_dExtentX1) / kMmPerInch, Y = (m_dExtentY2 - y) / kMmPerInch;
        method(SpicerMarkup, u"PlaceCircle", {L3, L(20), L(m_iMarkerNr), L(0), D(X), D(Y), D(X - 0.05), D(0.1), I(5), L(kNavy), L(0), I(3), I(1)});
        ++m_iMarkerNr;
    }
    activate(1);
    method(SpicerView, u"Refresh");
}

// --- tree ------------------------------------------------------------------------------------

void frmCAD::syncNodeIndex() const
{
    // The lookup counts as current while the tree and its node count are the same. Nodes should
    // therefore be added and removed through MerkmalKnotenAnlegen and removeCharacteristicNode, as
    // one removal and one insertion elsewhere would leave the count equal and go unnoticed.
    if (m_indexedTree == m_tree && m_indexedCount == m_tree->Count())
        return;
    // The first characteristic node with a reader index is the one a walk
    // from the top finds.
    m_nodeByReaderIndex.clear();
    m_characteristicNodes = 0;
    for (int i = 2; i <= m_tree->Count(); ++i) {
        TreeNode* node = m_tree->Item(i);
        if (node->Tag().isEmpty())
            continue;
        ++m_characteristicNodes;
        const QString index = tagFields(node).value(2);
        if (!m_nodeByReaderIndex.contains(index))
            m_nodeByReaderIndex.insert(index, node);
    }
    m_indexedTree = m_tree;
    m_indexedCount = m_tree->Count();
}

void frmCAD::removeCharacteristicNode(TreeNode* node)
{
    // The lookup is brought up to date before it is changed. The tag is read and both node
    // pointers are cleared ahead of Remove, since the node must not be used afterwards.
    syncNodeIndex();
    const QString index = tagFields(node).value(2);
    if (m_nodeByReaderIndex.value(index) == node)
        m_nodeByReaderIndex.remove(index);
    --m_characteristicNodes;
    if (m_nodeAktiv == node)
        m_nodeAktiv = nullptr;
    if (m_nodeVorher == node)
        m_nodeVorher = nullptr;
    m_tree->Remove(node);
    // The value nodes below go as well, so the count is read again instead of lowered by one. The
    // -1 set below matches no real count and forces a new walk at the next use.
    m_indexedCount = m_tree->Count();
    // Another node may carry the same reader index.
    if (!m_nodeByReaderIndex.contains(index))
        m_indexedCount = -1;
}

bool frmCAD::MerkmalKnotenAnlegen(const QString& sDaten, int16_t nCADIndex, const QString& sKnotenText)
{
    // Looked up, not walked: reading all characteristics of a large drawing
    // asks once per record.
    syncNodeIndex();
    const QString wanted = QString::number(nCADIndex);
    // One reader index has at most one balloon from here. A known index only selects its node, and
    // false tells the caller to draw nothing.
    if (TreeNode* node = m_nodeByReaderIndex.value(wanted)) {
        if (!m_bAlleLesen) {
            node->setSelected(true);
            treeMerkmale_NodeClick(node);
            emit treeFocusRequested();
        }
        return false;
    }
    const int running = m_characteristicNodes + 1;
    // Takes the first of the balloon's three object numbers; ZeichneStempel starts from it and
    // takes the other two.
    ++m_lObjektNr;
    const QString text = sKnotenText.isEmpty() ? QString::number(running) : sKnotenText;
    TreeNode* node = m_tree->Add(m_nodeWurzel, TreeRelationship::Child, QString(), text, ImageRef::byIndex(kImageLive));
    // The data comes with "#" and the number at its end, so two more fields complete the tag:
    // reader index 0 and object 1 turn "7^Bore^10^0.1^-0.1^mm^^^^#1" into the same text with
    // "#0#1" behind it.
    node->setTag(sDaten + u'#' + wanted + u'#' + QString::number(m_lObjektNr));
    const QStringList f = sDaten.split(u'#').value(0).split(u'^');
    auto value = [&](const QString& label) { m_tree->Add(node, TreeRelationship::Child, QString(), label, ImageRef::byIndex(kImageValue)); };
    if (!f.value(1).isEmpty())
        value(ResText(1032) + u' ' + f.value(1));
    if (!f.value(2).isEmpty())
        value(ResText(1033) + u' ' + f.value(2));
    if (!f.value(3).isEmpty())
        value(ResText(1034) + u' ' + f.value(3));
    if (!f.value(4).isEmpty())
        value(ResText(1035) + u' ' + f.value(4));
    // A numeric nominal value without a unit is shown with mm. That is a label only; the unit
    // field in the tag stays empty.
    if (!f.value(5).isEmpty())
        value(ResText(1616) + QStringLiteral(": ") + f.value(5));
    else if (vb::IsNumeric(f.value(2)))
        value(ResText(1616) + QStringLiteral(": mm"));
    m_nodeByReaderIndex.insert(wanted, node);
    ++m_characteristicNodes;
    // Read after the value nodes are in, because they count too; an earlier count would make
    // syncNodeIndex walk the tree again for the next record.
    m_indexedCount = m_tree->Count();
    // Reading all does not select its nodes one by one, as a tree view lays
    // all its rows out anew for each selection after an insert: the run
    // selects once, at its end.
    if (m_bAlleLesen)
        m_newestReadNode = node;
    else
        selectNewNode(node);
    return true;
}

void frmCAD::selectNewNode(TreeNode* node)
{
    node->setSelected(true);
    // An extra stamping leaves the focus where the import put it.
    if (!m_bStempelExtra)
        emit treeFocusRequested();
}

void frmCAD::treeMerkmale_NodeClick(TreeNode* node)
{
    if (!node)
        return;
    if (!node->Tag().isEmpty()) {
        // On the first click the previous node is the clicked one itself, so no other balloon
        // loses a highlight.
        if (!m_nodeVorher)
            m_nodeVorher = node;
        if (node->Text() != m_nodeVorher->Text())
            m_nodeVorher->setBold(false);
        m_nodeAktiv = node;
        node->setBold(true);
        const QStringList f = tagFields(node);
        const int32_t object = int32_t(vb::Val(f.value(3)));
        const int image = node->Image().index;
        command(QStringLiteral("mdelete")).visible = image == kImageLive;
        command(QStringLiteral("mrestore")).visible = image == kImageDeleted;
        if (image == kImageLive)
            MarkiereStempelAuswahl(object, 1);
        else if (image == kImageDeleted)
            MarkiereStempelAuswahl(object, 2);
        // The position comes from the reader record, not from the tag, whose position fields are
        // empty.
        if (m_bNodeZoom) {
            const int16_t i = int16_t(vb::Val(f.value(2)));
            ZoomAufPunkt(vb::Val(reader(u"XKoordinate", i).toString()) + m_dBotLeftXKoordinate,
                         vb::Val(reader(u"YKoordinate", i).toString()) + m_dBotLeftYKoordinate);
        }
        // Moves on only here: MarkiereStempelAuswahl above still needs the old value to take the
        // highlight from the balloon left behind.
        m_nodeVorher = m_nodeAktiv;
    } else if (node->Index() == 1 && m_nodeVorher) {
        command(QStringLiteral("mdelete")).visible = false;
        command(QStringLiteral("mrestore")).visible = false;
        activate(2);
        setStyle(u"FillColor", int32_t(vb::Val(tagFields(m_nodeVorher).value(3))), 0);
        m_nodeVorher->setBold(false);
    }
    // No refresh while a move or rotation is on. Going to another balloon has already ended both
    // in MarkiereStempelAuswahl, so the view is refreshed in that case.
    if (!m_bVerschieben && !m_bDrehen)
        method(SpicerView, u"Refresh");
    emit stateChanged();
}

void frmCAD::MarkiereStempelAuswahl(int32_t lObjekt, int16_t nArt)
{
    activate(2);
    // 1 marks a live balloon in red, 2 a deleted one in blue with another line style; only the
    // pointer, the first of the three objects, is touched.
    if (nArt == 1) {
        setStyle(u"LineStyle", lObjekt, 1);
        setStyle(u"FillColor", lObjekt, kRed);
    } else if (nArt == 2) {
        setStyle(u"LineStyle", lObjekt, 3);
        setStyle(u"FillColor", lObjekt, kBlue);
    }
    const int32_t previous = m_nodeVorher ? int32_t(vb::Val(tagFields(m_nodeVorher).value(3))) : 0;
    // Choosing the same balloon again must stop here, or its pointer would be turned black at once
    // and a running move or rotation would end.
    if (previous == lObjekt)
        return;
    setStyle(u"FillColor", previous, 0);
    if (m_bVerschieben || m_bDrehen) {
        for (const char* key : {"mnu_verschieben", "mnu_drehen_mittext", "mnu_drehen_ohnetext", "move", "rotate_mit", "rotate_ohne"})
            command(QString::fromLatin1(key)).value = 0;
        // Pointer, circle and text of the old balloon are all released, as a rotation without text
        // and one with it can both end here. The tool is switched off after that.
        for (int k = 0; k < 3; ++k)
            method(SpicerMarkup, u"SelectVectorObject", {layer(2), L(previous + k), Variant(false)});
        let(SpicerMarkup, u"ActiveTool", {I(0)});
        m_bVerschieben = m_bDrehen = false;
    }
}

// --- printing --------------------------------------------------------------------------------

void frmCAD::printWithBalloons()
{
    tolerant([&] { activate(2); });
    // The highlighted balloon prints with a black pointer, then turns red again.
    const QStringList parts = m_nodeVorher ? tagFields(m_nodeVorher) : QStringList();
    // Five fields mean a full tag with an object number; with a shorter one, or no previous node,
    // printing leaves the colours alone.
    const bool highlighted = parts.size() >= 5;
    auto pointer = [&](int32_t colour) {
        if (!highlighted)
            return;
        tolerant([&] { setStyle(u"FillColor", int32_t(vb::Val(parts.value(3))), colour); });
        tolerant([&] { method(SpicerView, u"Refresh"); });
    };
    pointer(0);
    // Guarded separately from the colour changes, so that the pointer turns red again even when
    // printing fails.
    tolerant([&] { method(SpicerView, u"PrintDialog"); });
    pointer(kRed);
}

void frmCAD::mnu_print_Click()
{
    printWithBalloons();
    tolerant([&] { activate(1); });
}

void frmCAD::mnu_nullpunkt_Click()
{
    // The prompt comes before the flag, so the choice of a zero point only begins once the user
    // has closed the message.
    message(ResText(2365), int(platform::Prompter::Icon::Information));
    m_bNullpunktWahl = true;
}

void frmCAD::mnu_scalefaktor_Click()
{
    frmCADSkalierung options(m_prompter, m_host);
    options.showModal();
}

void frmCAD::SpicerConfiguration1_Event(int dispId, const QString&, Args& args)
{
    if (dispId != cad::configid::ConfigurationEvent || args.empty() || !SpicerConfiguration1)
        return;
    // Raised from inside the control: a failure must not travel back into it.
    tolerant([&] {
        SpicerConfiguration1->invokeById(cad::configid::Setting, MemberKind::PropertyLet, {L(3), L(args[0].toLong())});
    });
}

// --- balloon commands ------------------------------------------------------------------------

namespace {
// The node a balloon command works on, or none (root, value node, nothing selected).
TreeNode* commandNode(foundation::TreeNodes& tree)
{
    TreeNode* node = tree.SelectedItem();
    return frmCAD::isCharacteristicNode(node) ? node : nullptr;
}
}  // namespace

void frmCAD::MarkiereStempelGeloescht(int32_t lObjekt)
{
    // lObjekt is the pointer and lObjekt + 2 the text; the circle between them keeps its look.
    // Layer 2 is left active for the caller.
    activate(2);
    setStyle(u"FillStyle", lObjekt, 4);
    setStyle(u"LineStyle", lObjekt, 3);
    setStyle(u"FillColor", lObjekt, kBlue);
    setStyle(u"LineColor", lObjekt + 2, kBlue);
    method(SpicerView, u"Refresh");
}

void frmCAD::MarkiereStempelAktiv(int32_t lObjekt)
{
    activate(2);
    setStyle(u"LineStyle", lObjekt, 1);
    setStyle(u"LineColor", lObjekt + 2, kRed);
    setStyle(u"FillColor", lObjekt, kRed);
    method(SpicerView, u"Refresh");
}

void frmCAD::mnu_delete_Click()
{
    TreeNode* node = commandNode(*m_tree);
    if (!node)
        return;
    // Deleting only marks: the node stays in the tree with the deleted image, so mnu_restore_Click
    // can undo it. btnOK_Click later draws the live nodes only, and that is when the balloon
    // really goes.
    command(QStringLiteral("mdelete")).visible = false;
    command(QStringLiteral("mrestore")).visible = true;
    if (m_nodeAktiv)
        m_nodeAktiv->setForeColor(vbColour(kRed));
    node->setImage(ImageRef::byIndex(kImageDeleted));
    MarkiereStempelGeloescht(int32_t(vb::Val(tagFields(node).value(3))));
    // lblAnzahl counts live balloons: it rises on stamping and restoring and falls here, while the
    // tree keeps its node.
    --lblAnzahl;
    command(QStringLiteral("newnum")).enabled = true;
    emit stateChanged();
}

void frmCAD::mnu_restore_Click()
{
    TreeNode* node = commandNode(*m_tree);
    if (!node)
        return;
    command(QStringLiteral("mdelete")).visible = true;
    command(QStringLiteral("mrestore")).visible = false;
    if (m_nodeAktiv)
        m_nodeAktiv->setForeColor(vbColour(0));
    node->setImage(ImageRef::byIndex(kImageLive));
    MarkiereStempelAktiv(int32_t(vb::Val(tagFields(node).value(3))));
    ++lblAnzahl;
    emit stateChanged();
}

void frmCAD::mnu_edit_Click()
{
    TreeNode* node = commandNode(*m_tree);
    // A characteristic can be renamed whether live or deleted. The form only asks for the edit; it
    // does not change the text here.
    if (node && (node->Image().index == kImageLive || node->Image().index == kImageDeleted))
        emit labelEditRequested();
}

void frmCAD::mnu_verschieben_Click()
{
    if (TreeNode* node = commandNode(*m_tree))
        StempelVerschieben(int32_t(vb::Val(tagFields(node).value(3))));
}

void frmCAD::mnu_drehen_mittext_Click()
{
    if (TreeNode* node = commandNode(*m_tree))
        StempelDrehen(int32_t(vb::Val(tagFields(node).value(3))), 1);
}

void frmCAD::mnu_drehen_ohnetext_Click()
{
    if (TreeNode* node = commandNode(*m_tree))
        StempelDrehen(int32_t(vb::Val(tagFields(node).value(3))), 2);
}

void frmCAD::StempelVerschieben(int32_t lObjekt)
{
    auto select = [&](bool on) {
        for (int k = 0; k < 3; ++k)
            method(SpicerMarkup, u"SelectVectorObject", {layer(2), L(lObjekt + k), Variant(on)});
    };
    // The value of the menu entry is the on/off state, so a second call ends the move. Each menu
    // entry has a toolbar twin that must be set with it, and starting a move switches both
    // rotation entries off.
    if (command(QStringLiteral("mnu_verschieben")).value) {
        command(QStringLiteral("mnu_verschieben")).value = 0;
        command(QStringLiteral("move")).value = 0;
        activate(2);
        select(false);
        let(SpicerMarkup, u"ActiveTool", {I(0)});
        activate(1);
        method(SpicerView, u"Refresh");
        m_bVerschieben = false;
    } else {
        command(QStringLiteral("mnu_verschieben")).value = 1;
        command(QStringLiteral("mnu_drehen_ohnetext")).value = 0;
        command(QStringLiteral("mnu_drehen_mittext")).value = 0;
        command(QStringLiteral("move")).value = 1;
        command(QStringLiteral("rotate_mit")).value = 0;
        command(QStringLiteral("rotate_ohne")).value = 0;
        // Layer 2 is made active and the three objects are selected before the tool is chosen,
        // since the tool call itself names no object.
        activate(2);
        select(true);
        let(SpicerMarkup, u"ActiveTool", {I(22)});
        m_bVerschieben = true;
    }
    emit stateChanged();
}

void frmCAD::StempelDrehen(int32_t lObjekt, int16_t nArt)
{
    activate(2);
    const QString entry = nArt == 1 ? QStringLiteral("mnu_drehen_mittext") : QStringLiteral("mnu_drehen_ohnetext");
    const QString other = nArt == 1 ? QStringLiteral("mnu_drehen_ohnetext") : QStringLiteral("mnu_drehen_mittext");
    const QString button = nArt == 1 ? QStringLiteral("rotate_mit") : QStringLiteral("rotate_ohne");
    auto select = [&](int32_t object, bool on) { method(SpicerMarkup, u"SelectVectorObject", {layer(2), L(object), Variant(on)}); };
    // Works as a switch for each kind: 1 rotates the balloon with its text, 2 without. Asking for
    // the other kind while one is on changes over instead of ending the rotation.
    if (!command(entry).value) {
        command(entry).value = 1;
        command(other).value = 0;
        command(QStringLiteral("mnu_verschieben")).value = 0;
        command(QStringLiteral("move")).value = 0;
        command(QStringLiteral("rotate_mit")).value = nArt == 1 ? 1 : 0;
        command(QStringLiteral("rotate_ohne")).value = nArt == 2 ? 1 : 0;
        select(lObjekt, true);
        select(lObjekt + 1, true);
        // Written in both cases: changing from rotation with text to the one without has to
        // release the text that was selected before.
        select(lObjekt + 2, nArt == 1);
        let(SpicerMarkup, u"ActiveTool", {I(23)});
        m_bDrehen = true;
    } else {
        command(entry).value = 0;
        command(button).value = 0;
        select(lObjekt, false);
        select(lObjekt + 1, false);
        if (nArt == 1)
            select(lObjekt + 2, false);
        let(SpicerMarkup, u"ActiveTool", {I(0)});
        activate(1);
        method(SpicerView, u"Refresh");
        m_bDrehen = false;
    }
    emit stateChanged();
}

// --- zoom ------------------------------------------------------------------------------------

void frmCAD::ZoomAufPunkt(double x, double y)
{
    const QRectF e = pageExtents();
    const double x1 = e.left(), y1 = e.top(), x2 = e.right(), y2 = e.bottom();
    // Positions are measured from the extents' lower left corner; one left
    // of or below it is not on the page.
    const double dx = x - x1, dy = y - y1;
    if (dx < 0 || dy < 0)
        return;
    let(SpicerView, u"ZoomLevel", {I(0), I(3)});
    method(SpicerView, u"Refresh");
    // A page without width or height has no centre to move to: the fit stays.
    if (x2 - x1 <= 0 || y2 - y1 <= 0)
        return;
    // The view measures a page as 100000 in each direction with y running down. On a page 200 wide
    // and 100 high, a point 50 from the left and 25 from the bottom gives cx 25000 and cy 75000.
    const double cx = dx * 100000 / (x2 - x1);
    const double cy = 100000 - dy * 100000 / (y2 - y1);
    // Shows 20000 to each side of the point, which is 40 percent of the page both ways. Near an
    // edge the area reaches past the page: cx 5000 gives -15000 to 25000.
    let(SpicerView, u"VisiblePageAreaX1", {I(0), D(cx - 20000)});
    let(SpicerView, u"VisiblePageAreaY1", {I(0), D(cy - 20000)});
    let(SpicerView, u"VisiblePageAreaX2", {I(0), D(cx + 20000)});
    let(SpicerView, u"VisiblePageAreaY2", {I(0), D(cy + 20000)});
    method(SpicerView, u"Refresh");
}

// --- OK --------------------------------------------------------------------------------------

void frmCAD::setTagObject(TreeNode* node, int32_t object)
{
    // The "#"-fields follow the data line; the line itself keeps its "^"-fields.
    const QString tag = node->Tag();
    // A tag with ten "^"-fields yields eleven here, because of the "^" added. For
    // "7^Bore^10^0.1^-0.1^mm^^^^#1#0#1" the tenth is "#1#0#1"; object 4 makes it "#1#0#4". Reader
    // index and data stay as they are, so the lookup of syncNodeIndex remains valid.
    QStringList carets = (tag + u'^').split(u'^');
    const bool inLastField = carets.size() >= 11;
    QStringList hashes = ((inLastField ? carets[9] : tag) + u'#').split(u'#');
    // Fills a short tag up so that field 3 exists and the last element can be dropped.
    while (hashes.size() < 5)
        hashes.append(QString());
    hashes[3] = QString::number(object);
    hashes.removeLast();  // the empty field after the appended "#"
    const QString joined = hashes.join(u'#');
    if (inLastField) {
        carets.removeLast();
        carets[9] = joined;
        node->setTag(carets.join(u'^'));
    } else {
        node->setTag(joined);
    }
}

void frmCAD::btnOK_Click()
{
    m_iResult = 1;
    try {
        // Takes away the markers of layer 3, which only help in choosing characteristics and
        // should not be in the stamped drawing.
        method(SpicerDoc, u"DeleteObject", {layer(3)});
        int32_t l = 1;
        bool any = false;
        for (int i = 2; i <= m_tree->Count(); ++i) {
            TreeNode* node = m_tree->Item(i);
            if (!isCharacteristicNode(node))
                continue;
            any = true;
            // A deleted characteristic gets no new number and is not drawn again below.
            if (node->Image().index == kImageLive) {
                // Each live balloon takes three numbers, so the first two get 1 and 4. The second
                // loop counts from 0, adds one for each node, and ZeichneStempel adds two more,
                // which leads to the same numbers. Both loops must therefore visit the same nodes
                // in the same order.
                setTagObject(node, l);
                l += 3;
            }
        }
        // Every live balloon is drawn again, so that each tag names its own
        // balloon's objects whatever renumbering happened before.
        if (any) {
            // Selecting and deleting work on the active layer, so layer 2 has to be active here or
            // the drawing itself would be selected.
            activate(2);
            method(SpicerMarkup, u"SelectAllObjectsOnLayer");
            method(SpicerMarkup, u"DeleteSelectedObjects");
            activate(1);
            m_lObjektNr = 0;
            for (int i = 2; i <= m_tree->Count(); ++i) {
                TreeNode* node = m_tree->Item(i);
                if (!isCharacteristicNode(node) || node->Image().index != kImageLive)
                    continue;
                const QString position = node->Tag().split(u'^').value(0);
                ++m_lObjektNr;
                const QPointF at = balloonPoint(int16_t(vb::Val(tagFields(node).value(2))));
                ZeichneStempel(at.x(), at.y(), position);
            }
        }
    } catch (const std::exception& e) {
        hide();
        message(description(e), int(platform::Prompter::Icon::Critical));
        return;
    }
    hide();
}

QPointF frmCAD::balloonPoint(int16_t index)
{
    // A balloon at a text turned upright moves 10 to the left instead of 5: x 12.5 gives 2.5
    // rather than 7.5. The comparison allows for rounding in the reader's angle.
    const bool upright = std::fabs(reader(u"Rotation", index).toDouble() - kUpright) < 1e-9;
    const double x = vb::Val(reader(u"XKoordinate", index).toString()) - (upright ? 10 : 5) + m_dBotLeftXKoordinate;
    const double y = vb::Val(reader(u"YKoordinate", index).toString()) + 10 + m_dBotLeftYKoordinate;
    return {x, y};
}

// --- Save ------------------------------------------------------------------------------------

QString frmCAD::saveThroughViewer(const Variant& type, const QString& target)
{
    // The viewer writes into a private folder; the file then goes into place
    // atomically with the user's umask, as every data file does.
    QTemporaryDir work(platform::Installation::userDir() + QStringLiteral("/stamp-XXXXXX"));
    if (!work.isValid())
        throw vb::VbError(75, QStringLiteral("Path/File access error"));
    // The temporary file keeps the target's name and extension. The folder is deleted with its
    // content when work goes out of scope, so the bytes must be read and written to the target
    // before this method returns.
    const QString temp = work.filePath(QFileInfo(native(target)).fileName());
    method(SpicerDoc, u"Save", {I(0), Variant(false), type, Variant(temp), Variant(QStringLiteral("Gestempelt"))});
    QFile written(temp);
    if (!written.open(QIODevice::ReadOnly))
        throw vb::VbError(75, QStringLiteral("Path/File access error"));
    QString error;
    if (!platform::AtomicFile::write(native(target), written.readAll(), &error, platform::FileAccess::Data))
        throw vb::VbError(75, error);
    // The path goes back as it was given, not in the slash form used for the file calls.
    return target;
}

// m_sFileName comes without extension, and the caller sees changes to it and to m_iCount.
// "C:\d\teil" with stamp folder "D:\out", count 1 and type "dxf" gives "D:\out/teil_1.dxf"; if
// that exists, count 2 is tried. An empty result means that nothing was saved.
QString frmCAD::Save(QString& m_sFileName, int16_t& m_iCount, const QString& m_sFileType)
{
    const QString folder = m_host ? m_host->stampFolder() : QString();
    const int cut = lastPathSeparator(m_sFileName);
    // A bare name without a folder is left alone even when a stamp folder is set.
    if (!folder.isEmpty() && cut >= 0) {
        const bool ends = folder.endsWith(u'\\') || folder.endsWith(u'/');
        m_sFileName = folder + (ends ? QString() : QStringLiteral("/")) + m_sFileName.mid(cut + 1);
    }
    // A trial file of our own, created exclusively, so that no file of the
    // user is opened or removed to find out whether the folder is writable.
    const int at = lastPathSeparator(m_sFileName);
    const QString dir = at >= 0 ? native(m_sFileName.left(at + 1)) : QStringLiteral("./");
    QTemporaryFile probe(dir + QStringLiteral(".zarp-probe-XXXXXX"));
    if (!probe.open()) {
        message(QStringLiteral("Fehler: ") + probe.errorString() + QStringLiteral("\r\nDatei wird im aktuellem Temp Verzeichnis erstellt."),
                int(platform::Prompter::Icon::Information));
        // No separator is put between the two, so LogPfad has to end with one.
        m_sFileName = foundation::lib<foundation::LibraryPaths>().LogPfad + m_sFileName.mid(at + 1);
    } else {
        probe.remove();
    }

    auto pathFor = [&] { return m_sFileName + u'_' + QString::number(m_iCount) + u'.' + m_sFileType; };
    auto freePath = [&] {
        // Counts up until the name is free, so earlier stamped files are not replaced. m_iCount
        // keeps the number found.
        QString path = pathFor();
        while (QFileInfo::exists(native(path))) {
            ++m_iCount;
            path = pathFor();
        }
        return path;
    };
    try {
        if (m_sFileType == u"smf")
            return saveThroughViewer(I(m_dSpicerVersion >= 8.1 - 1e-9 ? 622 : 601), freePath());
        if (m_sFileType == u"tif") {
            const QString data = foundation::lib<foundation::LibraryPaths>().DatenPfad;
            // Without a data path the file beside the program is used. With one, "daten" follows
            // directly, so DatenPfad must end with a separator.
            const QString spm = data.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/data/cad.spm")
                                               : native(data) + QStringLiteral("daten/cad.spm");
            if (!SpicerConfiguration1)
                throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
            SpicerConfiguration1->invokeById(cad::configid::RasterConfigFile, MemberKind::Method, {Variant(spm)});
            method(SpicerEdit, u"RasterizeBatch", {pageOne(), Variant(true), I(200), I(200), Variant(false), Variant(false), I(0)});
            return saveThroughViewer(I(623), freePath());
        }
        if (m_sFileType == u"cal") {
            method(SpicerMarkup, u"SelectAllObjectsOnLayer");
            method(SpicerMarkup, u"DeleteSelectedObjects");
            method(SpicerView, u"Refresh");
            method(SpicerEdit, u"Rasterize", {pageOne(), I(8), I(0), I(0), Variant(false), Variant(false), I(0)});
            // Unlike the other types this one is written to m_sFileName as it stands, without
            // count or extension, and no free name is looked for.
            return saveThroughViewer(I(8), m_sFileName);
        }
        if (m_sFileType == u"dxf") {
            const QString path = freePath();
            method(SpicerDoc, u"ConsolidateLayersDialog", {pageOne()});
            return saveThroughViewer(L(529), path);
        }
        // No failure has happened here, so the message has no text.
        message(QString(), int(platform::Prompter::Icon::None));
        return QString();
    } catch (const std::exception& e) {
        // A failure ends here as a message and an empty path, so the caller has to check the
        // result and gets no exception derived from std::exception from the steps above.
        message(description(e), int(platform::Prompter::Icon::None));
        return QString();
    }
}

}  // namespace zarp::cadimport
