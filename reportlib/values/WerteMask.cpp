/*
 * Wraps a late-bound mask control in typed methods. Each method packs its arguments into variants
 * and goes through call(), which turns the member name into a dispatch id once and reuses it.
 * Results come back as variants and are converted to the method's return type. Events take the
 * opposite way, from the control's eventRaised signal to the single handler set by onEvents.
 */
#include "reportlib/values/WerteMask.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"

namespace zarp::values {

using com::MemberKind;
using vb::Variant;

namespace {
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kGet = MemberKind::PropertyGet;
constexpr MemberKind kLet = MemberKind::PropertyLet;
Variant s(const QString& v) { return Variant(v); }
Variant i(int16_t v) { return Variant(v); }
Variant b(bool v) { return Variant(v); }
}  // namespace

// The control must not be null, since call() dereferences it unchecked; create() makes sure of
// that before constructing.
WerteMask::WerteMask(std::shared_ptr<com::ComObject> control) : m_control(std::move(control)) {}
WerteMask::~WerteMask()
{
    // The control is shared and may outlive this object. The connection has no receiver whose end
    // would cut it, so without this the handler could still run after its owner is gone.
    QObject::disconnect(m_control.get(), &com::ComObject::eventRaised, nullptr, nullptr);
}

std::unique_ptr<WerteMask> WerteMask::create()
{
    auto control = com::ClassFactory::instance().tryCreate(QStringLiteral("HxMenue.Menue"));
    if (!control)
        return nullptr;
    return std::make_unique<WerteMask>(std::move(control));
}

void WerteMask::onEvents(std::function<void(const QString&, com::Args&)> handler)
{
    // Drops the previous handler, so a second call replaces it instead of having each event
    // handled twice. The null receiver matches every connection to this signal, including those
    // made elsewhere on the same control.
    QObject::disconnect(m_control.get(), &com::ComObject::eventRaised, nullptr, nullptr);
    // The handler must be callable, as an empty one would throw at the first event. Without a
    // context object the call is direct, so what the handler writes into args is there for the
    // raiser when it returns.
    QObject::connect(m_control.get(), &com::ComObject::eventRaised,
                     [h = std::move(handler)](int, const QString& name, com::Args& args) { h(name, args); });
}

// The name must match the control's member, and kind must say whether it is a method, a property
// read or a property write; neither is checked at compile time.
Variant WerteMask::call(const char* name, MemberKind kind, com::Args args)
{
    const QString key = QString::fromLatin1(name);
    auto it = m_ids.find(key);
    // An unknown id is cached too. The first ClearMask looks up its id and stores it, and the
    // second goes straight to the invoke.
    if (it == m_ids.end())
        it = m_ids.insert(key, m_control->dispIdOf(key));
    // A member without an id is still tried by name, which leaves it to the control to accept or
    // refuse it.
    if (*it == com::DispIdUnknown)
        return m_control->invoke(key, kind, args);
    return m_control->invokeById(*it, kind, args);
}

void WerteMask::setToolbar(bool v) { call("Toolbar", kLet, {b(v)}); }
void WerteMask::ClearMask() { call("ClearMask", kMethod); }
void WerteMask::setMaskenName(const QString& v) { call("MaskenName", kLet, {s(v)}); }
void WerteMask::AddMaskPos(const QString& v) { call("AddMaskPos", kMethod, {s(v)}); }
void WerteMask::CreateFields() { call("CreateFields", kMethod); }
void WerteMask::setGrdscrollCol0Width(bool v) { call("grdscroll_col0_width", kLet, {b(v)}); }
void WerteMask::AddScrollData(int16_t n, const QString& v, bool last) { call("AddScrollData", kMethod, {i(n), s(v), b(last)}); }
void WerteMask::ArrangeFields() { call("ArrangeFields", kMethod); }
void WerteMask::setGridModeSeven(bool v) { call("GridModeSeven", kLet, {b(v)}); }
void WerteMask::setGridModeAlle(int16_t n) { call("GridModeAlle", kLet, {i(n)}); }
void WerteMask::vollbild() { call("vollbild", kMethod); }
void WerteMask::Work() { call("Work", kMethod); }
QString WerteMask::GetScrollCell(int16_t g, int16_t r, int16_t c) { return call("GetScrollCell", kMethod, {i(g), i(r), i(c)}).toString(); }
void WerteMask::SetScrollCell(int16_t g, int16_t r, int16_t c, const QString& v) { call("SetScrollCell", kMethod, {i(g), i(r), i(c), s(v)}); }
void WerteMask::FillScrollCell(int16_t g, int16_t r, int16_t c, const QString& v) { call("FillScrollCell", kMethod, {i(g), i(r), i(c), s(v)}); }
void WerteMask::SetCellFocus(int16_t g, int16_t r, int16_t c) { call("SetCellFocus", kMethod, {i(g), i(r), i(c)}); }
QString WerteMask::GetGridData(int16_t g, int16_t r) { return call("GetGridData", kMethod, {i(g), i(r)}).toString(); }
QString WerteMask::GetGridDataMatrix(int16_t g, int16_t r, int16_t c) { return call("GetGridDataMatrix", kMethod, {i(g), i(r), i(c)}).toString(); }
// The row counts are property reads that take an index argument. The long result is narrowed, so
// it is exact only up to 32767.
int16_t WerteMask::AnzRows(int16_t n) { return int16_t(call("AnzRows", kGet, {i(n)}).toLong()); }
int16_t WerteMask::AnzRowsAlle(int16_t n) { return int16_t(call("AnzRowsAlle", kGet, {i(n)}).toLong()); }
void WerteMask::AddScroll(int16_t n, const QString& v) { call("AddScroll", kMethod, {i(n), s(v)}); }
void WerteMask::AddMerkmal(int16_t n, int16_t r, const QString& v) { call("AddMerkmal", kMethod, {i(n), i(r), s(v)}); }
void WerteMask::MakeNummerGrid(bool full, int16_t g) { call("MakeNummerGrid", kMethod, {b(full), i(g)}); }
void WerteMask::MakeNummer(bool full) { call("MakeNummer", kMethod, {b(full)}); }
void WerteMask::Clear() { call("Clear", kMethod); }
// Differs from setNav below only in case: this one writes a number to the member setnav, that one
// a flag to m_bNav.
void WerteMask::setnav(int16_t n) { call("setnav", kLet, {i(n)}); }
void WerteMask::setSetOKNOK(bool v) { call("SetOKNOK", kLet, {b(v)}); }
void WerteMask::setNav(bool v) { call("m_bNav", kLet, {b(v)}); }
void WerteMask::setNavTyp(int16_t n) { call("m_iNavTyp", kLet, {i(n)}); }
void WerteMask::setMessWertErfassung(bool v) { call("m_bMessWertErfassung", kLet, {b(v)}); }
void WerteMask::setBerichtstyp(const QString& v) { call("m_sBerichtstyp", kLet, {s(v)}); }
// Reads the same flag that setGridChange writes; it lives in the control, with no copy kept here.
bool WerteMask::gridChange() { return call("m_bGridChange", kGet).toBool(); }
void WerteMask::setGridChange(bool v) { call("m_bGridChange", kLet, {b(v)}); }
void WerteMask::setMUX(bool v) { call("m_bMUX", kLet, {b(v)}); }

}  // namespace zarp::values
