/*
 * Drives a mask from C++ through its dispatch interface, and lists the events an embedding control
 * declares. The EmbeddedMask methods wrap their arguments in Variants and pass them with an id
 * from menue to invokeById on m_mask. The member kind has to suit the member: call sends methods,
 * let sends properties with a single value, and property reads and the indexed GridLock build
 * their argument lists themselves. embeddingControlEvents stands apart from this and only returns
 * a table.
 */
#include "maskctl/mask/EmbeddedMask.h"

#include "maskctl/mask/MenueIds.h"

namespace zarp::mask {

using com::MemberKind;
using vb::Variant;

namespace {

// Parameters are appended in the order given, with the same two flags for each, so a row needs
// only names and types. Without a list the event has no parameters.
com::EventInfo eventRow(const char* name, com::DispId id, std::initializer_list<std::pair<const char*, vb::VarType>> params = {})
{
    com::EventInfo e{QString::fromLatin1(name), id, {}, nullptr};
    for (const auto& [n, t] : params)
        e.params.push_back({QString::fromLatin1(n), t, false, true});
    return e;
}

}  // namespace

// The table is built anew for each caller, who owns the copy. Names, ids and parameter order
// together form what a handler is matched against, so change them only along with the code that
// raises the event. The last two rows take their ids from hostevents, the others from events.
std::vector<com::EventInfo> embeddingControlEvents()
{
    constexpr vb::VarType S = vb::VarType::String, I = vb::VarType::Integer;
    return {
        eventRow("SendData", events::SendData, {{"sStr", S}}),
        eventRow("SendMerk", events::SendMerk, {{"sStr", S}}),
        eventRow("SendMess", events::SendMess, {{"sStr", S}}),
        eventRow("ende", events::ende),
        eventRow("KataAufruf", events::KataAufruf, {{"sKat", S}, {"sSym", S}, {"sStr", S}}),
        eventRow("KataDB", events::KataDB, {{"sKat", S}, {"sSym", S}, {"sStr", S}}),
        eventRow("PrintData", events::PrintData),
        eventRow("SetRud", events::SetRud),
        eventRow("SetQde", events::SetQde),
        eventRow("GetMerkMal", events::GetMerkMal, {{"sStr", S}}),
        eventRow("TabClick", events::TabClick, {{"nIndex", I}}),
        eventRow("SendScrollData", events::SendScrollData, {{"nBereich", I}, {"sStr", S}}),
        eventRow("KataFest", events::KataFest, {{"sKat", S}, {"sSym", S}, {"sStr", S}}),
        eventRow("ButClick", events::ButClick, {{"nnr", I}, {"nRow", I}, {"nCol", I}, {"sText", S}, {"sHxTyp", S}, {"sKatName", S}}),
        eventRow("CellClick", events::CellClick, {{"nPage", I}, {"nGrid", I}, {"nRow", I}, {"nCol", I}}),
        eventRow("VarCommand", events::VarCommand, {{"nnr", I}}),
        eventRow("ChangeFeld", events::ChangeFeld, {{"sStr", S}, {"sSym", S}}),
        eventRow("SendScrollStr", events::SendScrollStr, {{"nBereich", I}, {"nRow", I}, {"sStr", S}}),
        eventRow("ReBind", events::ReBind, {{"nBereich", I}}),
        eventRow("EnterRow", events::EnterRow, {{"nRow", I}}),
        eventRow("GetHelp", events::GetHelp, {{"sSym", S}, {"nGrid", I}}),
        eventRow("CommClick", events::CommClick, {{"sName", S}, {"sArg", S}, {"nGrid", I}, {"sArg2", S}}),
        eventRow("SharedGrid", events::SharedGrid, {{"sName", S}}),
        eventRow("CheckFeld", events::CheckFeld, {{"sInhalt", S}, {"sSym", S}, {"nTyp", I}}),
        eventRow("CheckScrollFeld", events::CheckScrollFeld, {{"nTab", I}, {"nRow", I}, {"nCol", I}, {"sInhalt", S}, {"sSym", S}, {"sTyp", S}}),
        eventRow("SaveMerk", events::SaveMerk, {{"sKopf", S}, {"sMerk", S}}),
        eventRow("SendChangeMask", hostevents::SendChangeMask, {{"nBereich", I}, {"sStr", S}, {"sSym", S}}),
        eventRow("SendKalData", hostevents::SendKalData, {{"sStr", S}}),
    };
}

// The argument list is usually a temporary made at the call site; it lives until invokeById has
// returned. An omitted list must be allowed for by the declaration, as ClearMask and Work pass
// none.
Variant EmbeddedMask::call(com::DispId id, com::Args&& args) { return m_mask->invokeById(id, MemberKind::Method, args); }

// The new value is the only argument, so a property that also takes an index cannot be set through
// here; see setGridLock.
void EmbeddedMask::let(com::DispId id, Variant value)
{
    com::Args args{std::move(value)};
    m_mask->invokeById(id, MemberKind::PropertyLet, args);
}

bool EmbeddedMask::ClearMask() { return call(menue::ClearMask).toBool(); }
void EmbeddedMask::setSetPages(const QString& pages) { let(menue::SetPages, Variant(pages)); }
void EmbeddedMask::AddMaskPos(const QString& line) { call(menue::AddMaskPos, {Variant(line)}); }
void EmbeddedMask::CreateFields() { call(menue::CreateFields); }
void EmbeddedMask::ArrangeFields() { call(menue::ArrangeFields); }
void EmbeddedMask::setFontName(const QString& name) { let(menue::FontName, Variant(name)); }
void EmbeddedMask::setMaskenName(const QString& name) { let(menue::MaskenName, Variant(name)); }
void EmbeddedMask::setFeldTabStop(int16_t raster) { let(menue::FeldTabStop, Variant(raster)); }

void EmbeddedMask::AddScrollData(int16_t index, const QString& line, bool last)
{
    call(menue::AddScrollData, {Variant(index), Variant(line), Variant(last)});
}

void EmbeddedMask::AddScroll(int16_t index, const QString& rows, const QString& sym) { call(menue::AddScroll, {Variant(index), Variant(rows), Variant(sym)}); }
// Sends two arguments instead of an empty third, so the mask can tell a symbol left out from an
// empty one.
void EmbeddedMask::AddScroll(int16_t index, const QString& rows) { call(menue::AddScroll, {Variant(index), Variant(rows)}); }
void EmbeddedMask::AddNorm(const QString& mapping) { call(menue::AddNorm, {Variant(mapping)}); }

// Grid, row and column go out as given, with no shift and no range test; what they count from is
// up to the mask. GetScrollCell does the same, so one set of numbers addresses the same cell in
// both.
void EmbeddedMask::SetScrollCell(int16_t grid, int16_t row, int16_t col, const QString& text)
{
    call(menue::SetScrollCell, {Variant(grid), Variant(row), Variant(col), Variant(text)});
}

void EmbeddedMask::SetScrollCellFocus(int16_t grid, int16_t row, int16_t col) { call(menue::SetScrollCellFocus, {Variant(grid), Variant(row), Variant(col)}); }

QString EmbeddedMask::GetScrollCell(int16_t grid, int16_t row, int16_t col)
{
    return call(menue::GetScrollCell, {Variant(grid), Variant(row), Variant(col)}).toString();
}

void EmbeddedMask::ClearGrid(int16_t index) { call(menue::ClearGrid, {Variant(index)}); }

void EmbeddedMask::setGridLock(int16_t grid, bool enabled)
{
    // In an indexed property write the index comes first and the new value last, as in
    // GridLock(grid) = enabled. The flag is passed on as it is, not inverted to suit the word
    // Lock.
    com::Args args{Variant(grid), Variant(enabled)};
    m_mask->invokeById(menue::GridLock, MemberKind::PropertyLet, args);
}

// The colour stays 32 bits wide, unlike the grid and row numbers: white is 16777215, far beyond
// the 32767 an Integer holds.
void EmbeddedMask::MarkLine(int16_t grid, int16_t row, int32_t colour) { call(menue::MarkLine, {Variant(grid), Variant(row), Variant(colour)}); }

int16_t EmbeddedMask::AnzRows(int16_t grid)
{
    com::Args args{Variant(grid)};
    // The row count is a property read with the grid as its index, so it cannot go through call,
    // which asks for a method.
    return m_mask->invokeById(menue::AnzRows, MemberKind::PropertyGet, args).toInteger();
}

// Fetched as a method although it only returns text, unlike GetFeld and DataString, which are
// property reads.
QString EmbeddedMask::GetGridData(int16_t grid, int16_t row) { return call(menue::GetGridData, {Variant(grid), Variant(row)}).toString(); }
// The property itself is called setnav; the prefix is not one added by this class.
void EmbeddedMask::setnav(int16_t type) { let(menue::setnav, Variant(type)); }
void EmbeddedMask::SetFeld(const QString& sym, const QString& value) { call(menue::SetFeld, {Variant(sym), Variant(value)}); }
// Takes the same arguments as SetFeld in the same order, symbol before value. Only the id differs,
// so the choice about the focus is made in the mask.
void EmbeddedMask::SetFeldNoFocus(const QString& sym, const QString& value) { call(menue::SetFeldNoFocus, {Variant(sym), Variant(value)}); }
void EmbeddedMask::SetFeldFocus(const QString& sym) { call(menue::SetFeldFocus, {Variant(sym)}); }

QString EmbeddedMask::GetFeld(const QString& sym)
{
    // The symbol is the index of a property read. Writing goes through the method SetFeld, so the
    // two are separate members and not the two halves of one property.
    com::Args args{Variant(sym)};
    return m_mask->invokeById(menue::GetFeld, MemberKind::PropertyGet, args).toString();
}

void EmbeddedMask::AddData(const QString& data) { call(menue::AddData, {Variant(data)}); }

QString EmbeddedMask::DataString()
{
    // A read without an index still hands over an argument list, an empty one.
    com::Args none;
    return m_mask->invokeById(menue::DataString, MemberKind::PropertyGet, none).toString();
}

QString EmbeddedMask::SymString()
{
    com::Args none;
    return m_mask->invokeById(menue::SymString, MemberKind::PropertyGet, none).toString();
}

bool EmbeddedMask::CheckPflicht() { return call(menue::CheckPflicht).toBool(); }
// The flag is only handed on. Nothing in this method ends the hold, so a caller that sends true
// must send false when it wants the focus moved again.
void EmbeddedMask::setDoNotFeldFocus(bool hold) { let(menue::DoNotFeldFocus, Variant(hold)); }
void EmbeddedMask::Clear_ev(bool processEvents) { call(menue::Clear_ev, {Variant(processEvents)}); }
void EmbeddedMask::Clear_new() { call(menue::Clear_new); }
void EmbeddedMask::Work() { call(menue::Work); }
void EmbeddedMask::setToolbar(bool shown) { let(menue::Toolbar, Variant(shown)); }
void EmbeddedMask::setToolmode(int16_t mode) { let(menue::Toolmode, Variant(mode)); }
void EmbeddedMask::setSaveGridNr(int16_t grid) { let(menue::SaveGridNr, Variant(grid)); }
void EmbeddedMask::setZugriffMode(int16_t mode) { let(menue::ZugriffMode, Variant(mode)); }
// A method with a yes-no argument, not a second way to set Toolmode, which is a property holding a
// number.
void EmbeddedMask::DoToolNormal(bool mode) { call(menue::DoToolNormal, {Variant(mode)}); }
// Sends false as well as true, so a caller can also take back a change mark.
void EmbeddedMask::setChangeMode(bool changed) { let(menue::ChangeMode, Variant(changed)); }

}  // namespace zarp::mask
