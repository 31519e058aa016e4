/*
 * Wraps the mask's members in typed methods that pack their arguments into variants and invoke the
 * mask by dispatch identifier. call serves methods and let serves property assignments, while
 * property reads build their own argument list and use PropertyGet. Nothing is cached or caught
 * here, so a result comes fresh from the mask and an exception passes on to the caller.
 */
#include "maskctl/defects/EmbeddedMask.h"

#include "maskctl/defects/FehlhistIds.h"

namespace zarp::mask::defects {

using com::MemberKind;
using vb::Variant;

// Inside the function args is a named object, so invokeById gets an lvalue although callers pass a
// temporary. The list ends with the call: whatever the mask writes into an argument is dropped.
Variant EmbeddedMask::call(com::DispId id, com::Args&& args) { return m_mask->invokeById(id, MemberKind::Method, args); }

// The new value travels as the single argument; the kind PropertyLet tells the mask to assign the
// property and not to read it.
void EmbeddedMask::let(com::DispId id, Variant value)
{
    com::Args args{std::move(value)};
    m_mask->invokeById(id, MemberKind::PropertyLet, args);
}

void EmbeddedMask::ClearMask() { call(menue::ClearMask); }
void EmbeddedMask::setSetPages(const QString& pages) { let(menue::SetPages, Variant(pages)); }
void EmbeddedMask::AddMaskPos(const QString& line) { call(menue::AddMaskPos, {Variant(line)}); }
void EmbeddedMask::CreateFields() { call(menue::CreateFields); }
void EmbeddedMask::ArrangeFields() { call(menue::ArrangeFields); }
void EmbeddedMask::setFontName(const QString& name) { let(menue::FontName, Variant(name)); }
void EmbeddedMask::setMaskenName(const QString& name) { let(menue::MaskenName, Variant(name)); }

void EmbeddedMask::AddScrollData(int16_t index, const QString& line, bool last)
{
    call(menue::AddScrollData, {Variant(index), Variant(line), Variant(last)});
}

void EmbeddedMask::AddScroll(int16_t index, const QString& rows, const QString& sym) { call(menue::AddScroll, {Variant(index), Variant(rows), Variant(sym)}); }

void EmbeddedMask::SetScrollCell(int16_t grid, int16_t row, int16_t col, const QString& text)
{
    call(menue::SetScrollCell, {Variant(grid), Variant(row), Variant(col), Variant(text)});
}

void EmbeddedMask::SetScrollCellFocus(int16_t grid, int16_t row, int16_t col) { call(menue::SetScrollCellFocus, {Variant(grid), Variant(row), Variant(col)}); }
void EmbeddedMask::ClearGrid(int16_t index) { call(menue::ClearGrid, {Variant(index)}); }

int16_t EmbeddedMask::AnzRows(int16_t grid)
{
    // AnzRows is a property with an index, so the grid number goes along as an argument of the
    // read.
    com::Args args{Variant(grid)};
    return m_mask->invokeById(menue::AnzRows, MemberKind::PropertyGet, args).toInteger();
}

QString EmbeddedMask::GetGridData(int16_t grid, int16_t row) { return call(menue::GetGridData, {Variant(grid), Variant(row)}).toString(); }
void EmbeddedMask::setnav(int16_t type) { let(menue::setnav, Variant(type)); }
void EmbeddedMask::SetFeld(const QString& sym, const QString& value) { call(menue::SetFeld, {Variant(sym), Variant(value)}); }
void EmbeddedMask::SetFeldNoFocus(const QString& sym, const QString& value) { call(menue::SetFeldNoFocus, {Variant(sym), Variant(value)}); }
void EmbeddedMask::SetFeldFocus(const QString& sym) { call(menue::SetFeldFocus, {Variant(sym)}); }

QString EmbeddedMask::GetFeld(const QString& sym)
{
    // GetFeld is a property of the mask in spite of its name, unlike GetGridData: going through
    // call would send the wrong kind.
    com::Args args{Variant(sym)};
    return m_mask->invokeById(menue::GetFeld, MemberKind::PropertyGet, args).toString();
}

void EmbeddedMask::AddData(const QString& data) { call(menue::AddData, {Variant(data)}); }

QString EmbeddedMask::DataString()
{
    // The read has no arguments, yet invokeById is handed a list, so an empty one is named here.
    com::Args none;
    return m_mask->invokeById(menue::DataString, MemberKind::PropertyGet, none).toString();
}

QString EmbeddedMask::SymString()
{
    com::Args none;
    return m_mask->invokeById(menue::SymString, MemberKind::PropertyGet, none).toString();
}

bool EmbeddedMask::CheckPflicht() { return call(menue::CheckPflicht).toBool(); }
void EmbeddedMask::setDoNotFeldFocus(bool hold) { let(menue::DoNotFeldFocus, Variant(hold)); }
void EmbeddedMask::Clear_ev(bool processEvents) { call(menue::Clear_ev, {Variant(processEvents)}); }
void EmbeddedMask::Work() { call(menue::Work); }
void EmbeddedMask::setToolbar(bool shown) { let(menue::Toolbar, Variant(shown)); }

}  // namespace zarp::mask::defects
