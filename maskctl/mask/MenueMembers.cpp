// The member and event table of the mask control: names, dispatch ids,
// argument order and by-reference flags as hosts call them. Members of
// parts that this build does not contain answer E_NOTIMPL with a message
// naming the member, so that no host mistakes them for a success.
#include "maskctl/mask/Menue.h"

#include "maskctl/mask/MenueIds.h"
#include "platform/com/ComModule.h"

#include <type_traits>

namespace zarp::mask {

using com::CallArgs;
using com::ComObject;
using vb::Variant;
using vb::VarType;

// The cast matters because the literal lies above the range of a signed 32-bit number: 0x80004001
// is 2147500033 when read as unsigned and -2147467263 when read as int32_t. COM tells failure from
// success by the sign, so the negative reading is what makes a caller see an error. The Windows
// headers define a macro of the same name, so if one of them were included above this line, the
// preprocessor would rewrite the declaration and it would no longer compile.
constexpr com::HResult E_NOTIMPL = int32_t(0x80004001u);

// Gives the free functions below a way to the state that Menue keeps in m_st, so that they need
// not touch that member by name themselves. The struct stands in the named namespace on purpose of
// reach: a friend declaration elsewhere can name zarp::mask::MenueAccess, whereas a struct of the
// same name inside the unnamed namespace below would be a different type that no other file could
// refer to. Moving it there would therefore cut any access that is granted by name.
struct MenueAccess {
    // The result is a reference to the live state, so an assignment through it changes the control
    // itself; returning by value would make letState write into a temporary. The cast is made
    // without a runtime check and relies on the same rule as self below.
    static MenueState& st(ComObject& o) { return static_cast<Menue&>(o).m_st; }
};

namespace {

// Handlers in the table receive the base type ComObject, since their signature is not tied to one
// class, and this turns it back into the control. The downcast is unchecked: the object must
// really be a Menue, or the behaviour is undefined. That holds as long as this table is used only
// with objects made by the factory in staticClassInfo, which creates nothing but Menue. The
// lambdas capture nothing, so the object passed in is their only link to an instance.
Menue& self(ComObject& o) { return static_cast<Menue&>(o); }
// Used by the event rows to raise a Qt signal on the object that events() returns. Such a row
// first resizes the arguments to the declared count, then unpacks them into typed locals, emits
// with those locals and finally stores them back. For SendScrollData, a[0] becomes an int16_t and
// a[1] a QString, and both are written back after the emit. The locals must be lvalues that
// outlive the emit, because the write-back picks up what a receiver changed. This works for
// receivers that have finished when emit returns, as with direct connections, but not for queued
// ones.
MenueEvents& sig(ComObject& o) { return static_cast<Menue&>(o).events(); }

// Turns a host value into the C++ type of the field that is about to be assigned, so the field's
// own type decides the conversion and not the VarType written in the table row. The two have to be
// kept in step by hand: if a field changes from int16_t to bool, its rows still announce Integer
// until they are edited too. The last branch takes whatever is neither bool nor int16_t, so a
// field of another numeric type, such as int32_t, needs a branch of its own before it can be used
// here.
template <typename T>
T convert(const Variant& v)
{
    // The choice has to be made with if constexpr, since the condition depends on T and the
    // branches not taken are then dropped before they are compiled. With an ordinary if, the
    // instance for bool would also have to compile the return of toString(), and text does not
    // convert to bool. For T = int16_t the first test fails, the second holds, and only
    // toInteger() is left in the function.
    if constexpr (std::is_same_v<T, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<T, int16_t>)
        return v.toInteger();
    else
        return v.toString();
}

// Serves as the read handler for a public field. The pointer to member is a template argument, not
// a call argument, because the handler signature has no room for it; each field thus gets a
// function of its own whose address goes into its row. The field must belong to the type that
// pub() hands out, which the compiler checks. The argument list is left unnamed because a plain
// field takes no index, so anything a caller passes is ignored.
template <auto Field>
Variant getField(ComObject& o, CallArgs&)
{
    // The operator .* binds more loosely than the call and the dot before it, so pub() runs first
    // and the member pointer is then applied to its result; no extra parentheses are needed. The
    // Variant is built from the value at the moment of the call, and its type follows from the
    // constructor that fits the C++ field, so a new field type needs such a constructor as well as
    // a matching VarType in its row.
    return Variant(self(o).pub().*Field);
}
// Write counterpart of getField. It stores straight into the field and does nothing more: no
// setter runs, no event is raised and no range is tested here. A property whose change must have
// an effect at once therefore needs a row that calls a method, as FontName does with setFontName.
// Some fields can also be reached under a second name: GridModeSeven writes m_bSevenMode,
// GridModeAlle writes m_iCheckMode and ChangeMode writes m_bChange, so changing what one of these
// fields means affects both names.
template <auto Field>
Variant letField(ComObject& o, CallArgs& a)
{
    // The ampersand is essential: with plain auto, f would be a copy, the next line would fill
    // that copy, and the host's assignment would be lost without an error. It also makes the
    // compiler insist that pub() gives access to a lasting object and not to a temporary.
    auto& f = self(o).pub().*Field;
    // Since f is a reference, decltype(f) names a reference type, for example bool&, which is not
    // the same type as bool. Without remove_reference_t both tests in convert would fail and a
    // flag would be sent down the text branch. The new value is taken from the end because in a
    // property assignment it follows any index arguments; with the single argument of these rows,
    // size() is 1 and the index is 0. At least one argument must be present. Conversion comes
    // before assignment, so if it throws, the field keeps its old value.
    f = convert<std::remove_reference_t<decltype(f)>>(a[a.size() - 1]);
    // An empty Variant stands for no result and agrees with the VarType::Empty that the rows using
    // this handler declare. Success is shown by returning normally; a failed conversion leaves by
    // exception and never gets here.
    return Variant();
}
// Read handler for values kept in MenueState instead of the public fields; it is otherwise built
// like getField. The rows for changef7grid, changecell, changecellMEMO and winstart use it.
// GridMinColWidth lives in the same state but has lambdas written out in its rows, because the
// host's name differs from m_nGridMinColWidth only by choice of row, not by any need of the
// template. A search for the uses of a state value should therefore cover both forms.
template <auto Field>
Variant getState(ComObject& o, CallArgs&)
{
    // Goes through MenueAccess where getField uses pub(), because the state is not part of what
    // pub() offers. The value is read afresh on each call, so a host that reads changecell after
    // the control has altered it sees the new number.
    return Variant(MenueAccess::st(o).*Field);
}
// Write handler for the state values. A host can set these from outside at any point between
// calls, so code in the control that relies on changecell or winstart cannot assume that it was
// the last to write them. As nothing is announced when the value changes, whatever depends on it
// has to read it again when needed. A value that must be kept within limits should get a row with
// a method call in place of this template.
template <auto Field>
Variant letState(ComObject& o, CallArgs& a)
{
    // Binds to the member inside m_st itself, through the reference that MenueAccess::st returns;
    // both references in this chain are needed for the write to reach the control.
    auto& f = MenueAccess::st(o).*Field;
    // Takes the last argument and strips the reference from the type, for the same reasons as in
    // letField. As an example, a host that assigns to changecellMEMO passes one argument, a[0],
    // which is converted to the type of that member and only then stored.
    f = convert<std::remove_reference_t<decltype(f)>>(a[a.size() - 1]);
    // The old value is not handed back; a host that wants it has to read the property before
    // assigning.
    return Variant();
}
// Stands in for a member that has no working code behind it. The handler signature does not say
// which member was called, so the id is built into the function as a template argument, and each
// row has to repeat its own: CreateFields has 0x60030272 both in its id column and here. If the
// two drift apart, the call still fails but the message speaks of another member. To bring a
// member to life, replace this handler in its row and leave the name, id, number and parameters as
// they are, since hosts depend on them.
template <com::DispId Id>
Variant notAvailable(ComObject& o, CallArgs&)
{
    // There is no return statement although the function promises a Variant, so this call must
    // never come back. That holds because failNotAvailable ends in a throw on its only path; if it
    // were given a path that returns, control would run off the end of this function, which is
    // undefined behaviour. The arguments are not looked at, so wrong types or a wrong count lead
    // to the same error, and by-reference arguments keep their values.
    self(o).failNotAvailable(Id);
}

// Kind for rows that are called, whether or not they give a result: ClearMask declares Boolean and
// wraps what the control returns, while AddMaskPos declares Empty. AddMaskPos passes a converted
// copy of a[0] and stores nothing back, so the caller's text stays unchanged. Some names occur
// both as a method and as an event. TabClick takes one Integer in either role, but SetFeld takes
// sSym then sInhalt as a method and sStr then sSym as an event, so the argument order cannot be
// carried over from one list to the other.
constexpr com::MemberKind Method = com::MemberKind::Method;
// Kind for reading. A property that can be read and written has two rows, one of this kind and one
// for Let, which share the name, the id and the number after it: both rows of changecell have
// 0x6803021e and 79. The kind is then the only thing that tells them apart in a lookup. A row
// without a partner makes the property read-only, as with GetAktGrid. Index arguments, where there
// are any, come in the order listed, as nBereich does for AnzRows.
constexpr com::MemberKind Get = com::MemberKind::PropertyGet;
// Kind for assignment. The new value is declared as the last parameter, after any index: GridLock
// lists nIndex and then value. In the rows that read a[0] directly, such as MaskenName or
// FontName, there is no index, so the value is also the first argument; adding an index to one of
// them would mean changing the subscript in its lambda. These two have no Get row, so a host can
// set them but not read them back. Setter names put "set" before the host's name, which gives
// setSetPages for SetPages.
constexpr com::MemberKind Let = com::MemberKind::PropertyLet;

}  // namespace

// Ends every call to a member that notAvailable answers for. It looks the id up in the class table
// to find the name, builds the text and throws, and it never returns normally, which notAvailable
// depends on. It is const and changes nothing in the control, so a host that catches the error can
// go on using the object. Calling staticClassInfo from here is in order because handlers run only
// after the table is complete; while the table is being built, only the addresses of the handlers
// are taken.
void Menue::failNotAvailable(com::DispId id) const
{
    // All three kinds are combined because the caller knows the id but not whether it was called,
    // read or assigned. Asking for Method alone would miss a property such as GridLock and lose
    // its name. Where an id has both a Get and a Let row, either one will do, as both carry the
    // same name. The pointer refers to a row of the static table, so it stays valid and must not
    // be deleted.
    const com::Member* m = staticClassInfo().table->find(id, Method | Get | Let);
    // The lookup can come back with null, for instance when the template argument in a row has a
    // typing error, and the message must still be built then. In that case the id is shown in
    // decimal, the default of QString::number: 0x60030272 would appear as 1610809970. To find such
    // a number in the table, it has to be turned back into hexadecimal first. With a hit, the text
    // reads "Menue.CreateFields is not available", followed by the rest of the sentence.
    const QString name = m ? m->name : QString::number(id);
    // The error carries more than the code, so that the host can show which member failed and
    // which class it came from. The source name and the interface id are read from the class info
    // instead of being written out again, so they follow any change made there. The text replaces
    // %1 with the name found above; the marker has to stay in the string, since arg() has nothing
    // to fill in without it and the message would no longer say what was called.
    throw com::ComError(E_NOTIMPL, QStringLiteral("Menue.%1 is not available in this version of the mask control.").arg(name),
                        staticClassInfo().progId, staticClassInfo().iid);
}

// Builds the description of the class on the first call and returns the same object from then on.
// Both parts are function-local statics, which C++ initialises once even if several threads arrive
// together, and which are ready when another static initialiser asks for them early. Their order
// counts: info stores the address of table, so table has to be declared first, and because statics
// are destroyed in reverse order, it also outlives info. Neither should become a plain local
// variable, as callers may keep the reference.
const com::ClassInfo& Menue::staticClassInfo()
{
    // Holds two lists, members first and events second, each row pairing a declaration with its
    // handler. Members are numbered from 7 to 162 after the id, events from 1 to 55. Hosts may
    // have these ids built in, so existing ones must not be changed or reused. The compiler does
    // not compare a row's parameter list with the subscripts in its lambda; check them together.
    // In an event row, the count in resize, the locals, the emit and the write-back must all
    // agree: CellClick declares four parameters, resizes to 4 and uses a[0] to a[3].
    static const com::MemberTable table{
        {
        {QStringLiteral("MaskenName"), Let, 0x6803021b, 7, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).setMaskenName(a[0].toString()); return Variant(); }},
        {QStringLiteral("ClearMask"), Method, 0x60030271, 8, {}, VarType::Boolean, [](ComObject& o, CallArgs&) { return Variant(self(o).ClearMask()); }},
        {QStringLiteral("AddMaskPos"), Method, 0x6003026d, 9, {{QStringLiteral("sStr"), VarType::String, false, true}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).AddMaskPos(a[0].toString()); return Variant(); }},
        {QStringLiteral("CreateFields"), Method, 0x60030272, 10, {}, VarType::Empty, &notAvailable<0x60030272>},
        {QStringLiteral("SetPages"), Let, 0x68030217, 11, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).setSetPages(a[0].toString()); return Variant(); }},
        {QStringLiteral("FeldTabStop"), Let, 0x6803020c, 12, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).setFeldTabStop(a[0].toInteger()); return Variant(); }},
        {QStringLiteral("ArrangeFields"), Method, 0x60030278, 13, {}, VarType::Empty, &notAvailable<0x60030278>},
        {QStringLiteral("PageArrangeFields"), Method, 0x60030279, 14, {{QStringLiteral("nPage"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x60030279>},
        {QStringLiteral("FontName"), Let, 0x6803020a, 15, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).setFontName(a[0].toString()); return Variant(); }},
        {QStringLiteral("SetModernDesign"), Let, 0x68030230, 16, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).setSetModernDesign(a[0].toBool()); return Variant(); }},
        {QStringLiteral("SetLanguage"), Method, 0x60030235, 17, {{QStringLiteral("nLangNr"), VarType::Long}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).SetLanguage(a[0].toLong()); return Variant(); }},
        {QStringLiteral("GridMinColWidth"), Get, 0x6803021c, 18, {}, VarType::Integer, [](ComObject& o, CallArgs&) { return Variant(MenueAccess::st(o).m_nGridMinColWidth); }},
        {QStringLiteral("GridMinColWidth"), Let, 0x6803021c, 18, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, [](ComObject& o, CallArgs& a) { MenueAccess::st(o).m_nGridMinColWidth = a[0].toInteger(); return Variant(); }},
        {QStringLiteral("Control_Enabled"), Let, 0x6803022e, 19, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x6803022e>},
        {QStringLiteral("AddScrollEin"), Method, 0x60030302, 20, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030302>},
        {QStringLiteral("AddScrollData"), Method, 0x60030303, 21, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("bLast"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x60030303>},
        {QStringLiteral("AddNorm"), Method, 0x60030312, 22, {{QStringLiteral("sStr"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030312>},
        {QStringLiteral("RestoreOrgGrid"), Method, 0x60030306, 23, {{QStringLiteral("nIndex"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x60030306>},
        {QStringLiteral("SaveGridSettings"), Method, 0x60030307, 24, {{QStringLiteral("nIndex"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x60030307>},
        {QStringLiteral("GridEnable"), Method, 0x600302ef, 25, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("bVisi"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x600302ef>},
        {QStringLiteral("GridLock"), Let, 0x6803020f, 26, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x6803020f>},
        {QStringLiteral("grdScrollAusblenden"), Let, 0x68030213, 27, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x68030213>},
        {QStringLiteral("grdscroll_col0_width"), Let, 0x68030225, 28, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x68030225>},
        {QStringLiteral("grdscroll_colx_width"), Get, 0x68030224, 29, {}, VarType::Integer, &notAvailable<0x68030224>},
        {QStringLiteral("grdscroll_row0_high"), Get, 0x68030223, 30, {}, VarType::Integer, &notAvailable<0x68030223>},
        {QStringLiteral("grdscroll_columns"), Get, 0x68030222, 31, {}, VarType::Integer, &notAvailable<0x68030222>},
        {QStringLiteral("GetGridScrollName"), Get, 0x6803022f, 32, {{QStringLiteral("nGirdNr"), VarType::Integer, false, true}}, VarType::String, &notAvailable<0x6803022f>},
        {QStringLiteral("GridModeSeven"), Let, 0x6803022c, 33, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).pub().m_bSevenMode = a[0].toBool(); return Variant(); }},
        {QStringLiteral("GridModeAlle"), Let, 0x6803022b, 34, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).pub().m_iCheckMode = a[0].toInteger(); return Variant(); }},
        {QStringLiteral("SetOKNOK"), Let, 0x68030234, 35, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x68030234>},
        {QStringLiteral("SetMerkMode"), Let, 0x68030211, 36, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x68030211>},
        {QStringLiteral("vollbild"), Method, 0x60030318, 37, {}, VarType::Empty, [](ComObject& o, CallArgs&) { self(o).vollbild(); return Variant(); }},
        {QStringLiteral("AddScroll"), Method, 0x600302f3, 38, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, true, true}}, VarType::Empty, &notAvailable<0x600302f3>},
        {QStringLiteral("AddMerkmal"), Method, 0x600302f0, 39, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x600302f0>},
        {QStringLiteral("SetScrollRow"), Method, 0x600302f2, 40, {{QStringLiteral("nIndex"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302f2>},
        {QStringLiteral("RemoveLostScrollRow"), Method, 0x600302f1, 41, {{QStringLiteral("nIndex"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302f1>},
        {QStringLiteral("ClearGrid"), Method, 0x600302bc, 42, {{QStringLiteral("nIndex"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302bc>},
        {QStringLiteral("DeleteGridRow"), Method, 0x60030323, 43, {{QStringLiteral("nGrid"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x60030323>},
        {QStringLiteral("CheckOtherGridAutoValue"), Method, 0x600302f4, 44, {{QStringLiteral("sValue"), VarType::String, false, true}, {QStringLiteral("sSuchSym"), VarType::String, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("naktRow"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302f4>},
        {QStringLiteral("GetScrollCell"), Method, 0x60030273, 45, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, VarType::String, &notAvailable<0x60030273>},
        {QStringLiteral("SetScrollCell"), Method, 0x60030276, 46, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030276>},
        {QStringLiteral("FillScrollCell"), Method, 0x60030277, 47, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030277>},
        {QStringLiteral("SetCellText"), Method, 0x60030268, 48, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}, {QStringLiteral("sText"), VarType::String, false, true}, {QStringLiteral("typ"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x60030268>},
        {QStringLiteral("GetGridDataMatrix"), Method, 0x6003030e, 49, {{QStringLiteral("nGrid"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, VarType::String, &notAvailable<0x6003030e>},
        {QStringLiteral("GetGridData"), Method, 0x60030310, 50, {{QStringLiteral("nGrid"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}}, VarType::String, &notAvailable<0x60030310>},
        {QStringLiteral("ScrollSymString"), Get, 0x68030214, 51, {{QStringLiteral("nnr"), VarType::Integer, false, true}}, VarType::String, &notAvailable<0x68030214>},
        {QStringLiteral("GetColName"), Method, 0x60030269, 52, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, VarType::String, &notAvailable<0x60030269>},
        {QStringLiteral("GetColLenth"), Method, 0x600302cd, 53, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, VarType::Variant, &notAvailable<0x600302cd>},
        {QStringLiteral("AnzRows"), Get, 0x68030208, 54, {{QStringLiteral("nBereich"), VarType::Integer, false, true}}, VarType::Integer, &notAvailable<0x68030208>},
        {QStringLiteral("AnzRowsAlle"), Get, 0x68030209, 55, {{QStringLiteral("nBereich"), VarType::Integer, false, true}}, VarType::Integer, &notAvailable<0x68030209>},
        {QStringLiteral("MakeNummer"), Method, 0x60030329, 56, {{QStringLiteral("bFull"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x60030329>},
        {QStringLiteral("MakeNummerGrid"), Method, 0x6003032b, 57, {{QStringLiteral("bFull"), VarType::Boolean, false, true}, {QStringLiteral("nGrid"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x6003032b>},
        {QStringLiteral("MarkLine"), Method, 0x60030311, 58, {{QStringLiteral("nGrid"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("lngCol"), VarType::Long, false, true}}, VarType::Empty, &notAvailable<0x60030311>},
        {QStringLiteral("RefreshGrid"), Method, 0x60030322, 59, {}, VarType::Empty, &notAvailable<0x60030322>},
        {QStringLiteral("anzahl_merkmal"), Let, 0x68030226, 60, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x68030226>},
        {QStringLiteral("Toleranzen_Sichern"), Method, 0x60030240, 61, {{QStringLiteral("sStr"), VarType::String}}, VarType::Empty, &notAvailable<0x60030240>},
        {QStringLiteral("MessWert_AutoVergleich"), Method, 0x60030267, 62, {{QStringLiteral("strSchwellWert"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030267>},
        {QStringLiteral("btnButt_Click"), Method, 0x6003031b, 63, {}, VarType::Empty, &notAvailable<0x6003031b>},
        {QStringLiteral("SetFeldFocus"), Method, 0x60030288, 64, {{QStringLiteral("sSym"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030288>},
        {QStringLiteral("SetCellFocus"), Method, 0x60030274, 65, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, VarType::Variant, &notAvailable<0x60030274>},
        {QStringLiteral("SetScrollCellFocus"), Method, 0x60030275, 66, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, VarType::Variant, &notAvailable<0x60030275>},
        {QStringLiteral("SetGridRow"), Method, 0x6003026a, 67, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x6003026a>},
        {QStringLiteral("GetAktGrid"), Get, 0x6803022d, 68, {}, VarType::Integer, &notAvailable<0x6803022d>},
        {QStringLiteral("grdscrollsetfocus"), Let, 0x68030228, 69, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x68030228>},
        {QStringLiteral("setnav"), Let, 0x68030227, 70, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x68030227>},
        {QStringLiteral("grdScroll_GotFocus"), Method, 0x6003029a, 71, {{QStringLiteral("Index"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x6003029a>},
        {QStringLiteral("grdScroll_KeyDown"), Method, 0x600302a1, 72, {{QStringLiteral("Index"), VarType::Integer, false, true}, {QStringLiteral("KeyCode"), VarType::Integer, false, true}, {QStringLiteral("Shift"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302a1>},
        {QStringLiteral("txtEingabe_KeyDown"), Method, 0x600302f9, 73, {{QStringLiteral("Index"), VarType::Integer, false, true}, {QStringLiteral("KeyCode"), VarType::Integer, false, true}, {QStringLiteral("Shift"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302f9>},
        {QStringLiteral("txtEingabe_KeyPress"), Method, 0x600302e4, 74, {{QStringLiteral("Index"), VarType::Integer, false, true}, {QStringLiteral("KeyAscii"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302e4>},
        {QStringLiteral("tabStrip_Click"), Method, 0x600302d0, 75, {}, VarType::Empty, &notAvailable<0x600302d0>},
        {QStringLiteral("TabClick"), Method, 0x600302d1, 76, {{QStringLiteral("page"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302d1>},
        {QStringLiteral("DoNotFeldFocus"), Let, 0x68030206, 77, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x68030206>},
        {QStringLiteral("changef7grid"), Get, 0x6803021f, 78, {}, VarType::Boolean, &getState<&MenueState::changef7grid>},
        {QStringLiteral("changef7grid"), Let, 0x6803021f, 78, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letState<&MenueState::changef7grid>},
        {QStringLiteral("changecell"), Get, 0x6803021e, 79, {}, VarType::Integer, &getState<&MenueState::changecell>},
        {QStringLiteral("changecell"), Let, 0x6803021e, 79, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letState<&MenueState::changecell>},
        {QStringLiteral("changecellMEMO"), Get, 0x68030331, 80, {}, VarType::Integer, &getState<&MenueState::changecellMEMO>},
        {QStringLiteral("changecellMEMO"), Let, 0x68030331, 80, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letState<&MenueState::changecellMEMO>},
        {QStringLiteral("AddData"), Method, 0x600302ee, 81, {{QStringLiteral("sStr"), VarType::String}, {QStringLiteral("sSym"), VarType::String, true, true}}, VarType::Empty, &notAvailable<0x600302ee>},
        {QStringLiteral("SetFeld"), Method, 0x60030286, 82, {{QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sInhalt"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030286>},
        {QStringLiteral("SetFeldNoFocus"), Method, 0x60030287, 83, {{QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sInhalt"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030287>},
        {QStringLiteral("GetFeld"), Get, 0x68030210, 84, {{QStringLiteral("sSym"), VarType::String, false, true}}, VarType::String, &notAvailable<0x68030210>},
        {QStringLiteral("MakeDataString"), Method, 0x6003027b, 85, {}, VarType::String, &notAvailable<0x6003027b>},
        {QStringLiteral("DataString"), Get, 0x68030216, 86, {}, VarType::String, &notAvailable<0x68030216>},
        {QStringLiteral("SymString"), Get, 0x68030215, 87, {}, VarType::String, &notAvailable<0x68030215>},
        {QStringLiteral("CheckPflicht"), Method, 0x6003027e, 88, {}, VarType::Boolean, &notAvailable<0x6003027e>},
        {QStringLiteral("SendeAlleDaten"), Method, 0x60030282, 89, {}, VarType::Empty, &notAvailable<0x60030282>},
        {QStringLiteral("ReadDataFromFile"), Method, 0x60030283, 90, {{QStringLiteral("sFile"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030283>},
        {QStringLiteral("SaveDataToFile"), Method, 0x60030284, 91, {{QStringLiteral("sFile"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x60030284>},
        {QStringLiteral("SetF2Feld"), Method, 0x6003030f, 92, {}, VarType::Empty, &notAvailable<0x6003030f>},
        {QStringLiteral("MerkSave"), Method, 0x6003032e, 93, {}, VarType::Empty, &notAvailable<0x6003032e>},
        {QStringLiteral("Work"), Method, 0x600302f5, 94, {}, VarType::Empty, &notAvailable<0x600302f5>},
        {QStringLiteral("ChangeMode"), Let, 0x6803021d, 95, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, [](ComObject& o, CallArgs& a) { self(o).pub().m_bChange = a[0].toBool(); return Variant(); }},
        {QStringLiteral("setReadOnly"), Method, 0x60030334, 96, {{QStringLiteral("strSym"), VarType::String, false, true}, {QStringLiteral("nMode"), VarType::Boolean, false, true}}, VarType::Variant, &notAvailable<0x60030334>},
        {QStringLiteral("Clear"), Method, 0x600302bd, 97, {}, VarType::Empty, &notAvailable<0x600302bd>},
        {QStringLiteral("Clear_ev"), Method, 0x600302be, 98, {{QStringLiteral("bEv"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x600302be>},
        {QStringLiteral("Clear_new"), Method, 0x600302bf, 99, {}, VarType::Empty, &notAvailable<0x600302bf>},
        {QStringLiteral("Clear_noev"), Method, 0x600302c0, 100, {}, VarType::Empty, &notAvailable<0x600302c0>},
        {QStringLiteral("Toolmode"), Let, 0x68030219, 101, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x68030219>},
        {QStringLiteral("Toolbar"), Let, 0x68030218, 102, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x68030218>},
        {QStringLiteral("ToolVisible"), Let, 0x6803020e, 103, {{QStringLiteral("sTool"), VarType::String, false, true}, {QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x6803020e>},
        {QStringLiteral("ToolEnable"), Let, 0x6803020d, 104, {{QStringLiteral("sTool"), VarType::String, false, true}, {QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x6803020d>},
        {QStringLiteral("Kommando"), Method, 0x6003030a, 105, {{QStringLiteral("sKey"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x6003030a>},
        {QStringLiteral("DoToolNormal"), Method, 0x60030308, 106, {{QStringLiteral("bMode"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x60030308>},
        {QStringLiteral("ZugriffMode"), Let, 0x6803020b, 107, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x6803020b>},
        {QStringLiteral("SaveGridNr"), Let, 0x6803021a, 108, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &notAvailable<0x6803021a>},
        {QStringLiteral("winstart"), Get, 0x68030220, 109, {}, VarType::Boolean, &getState<&MenueState::winstart>},
        {QStringLiteral("winstart"), Let, 0x68030220, 109, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letState<&MenueState::winstart>},
        {QStringLiteral("SetID"), Let, 0x68030233, 110, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &notAvailable<0x68030233>},
        {QStringLiteral("SetMandant"), Let, 0x68030232, 111, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &notAvailable<0x68030232>},
        {QStringLiteral("SetMandantNull"), Let, 0x68030231, 112, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &notAvailable<0x68030231>},
        {QStringLiteral("SetStartBatchFile"), Method, 0x60030236, 113, {{QStringLiteral("strFile"), VarType::Variant, false, true}}, VarType::Empty, &notAvailable<0x60030236>},
        {QStringLiteral("CheckFieldRights"), Method, 0x60030238, 114, {}, VarType::Empty, &notAvailable<0x60030238>},
        {QStringLiteral("GetKatFelder"), Method, 0x60030239, 115, {}, VarType::String, &notAvailable<0x60030239>},
        {QStringLiteral("CheckBlockFelder"), Method, 0x6003023a, 116, {{QStringLiteral("sSym"), VarType::String, false, true}}, VarType::Boolean, &notAvailable<0x6003023a>},
        {QStringLiteral("CheckAutoFelder"), Method, 0x6003023b, 117, {{QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("strBereich"), VarType::String, false, true}}, VarType::Boolean, &notAvailable<0x6003023b>},
        {QStringLiteral("SetSperre"), Method, 0x6003023c, 118, {{QStringLiteral("bMode"), VarType::Boolean, false, true}}, VarType::Empty, &notAvailable<0x6003023c>},
        {QStringLiteral("SetSecurityToolBar"), Method, 0x6003023d, 119, {{QStringLiteral("bEnabled"), VarType::Boolean, false, true}, {QStringLiteral("iIndex"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x6003023d>},
        {QStringLiteral("CheckSecurityToolBar"), Method, 0x6003023e, 120, {{QStringLiteral("iIndex"), VarType::Integer, false, true}}, VarType::Boolean, &notAvailable<0x6003023e>},
        {QStringLiteral("AddSecurityToolBar"), Method, 0x6003023f, 121, {{QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("sKey"), VarType::String, false, true}}, VarType::Empty, &notAvailable<0x6003023f>},
        {QStringLiteral("TeilSperrung"), Method, 0x600302d8, 122, {{QStringLiteral("iIndex"), VarType::Integer, false, true}}, VarType::Empty, &notAvailable<0x600302d8>},
        {QStringLiteral("SetToolbarSperr"), Let, 0x6803022a, 123, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x6803022a>},
        {QStringLiteral("Gesperrt"), Let, 0x68030229, 124, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &notAvailable<0x68030229>},
        {QStringLiteral("UserControl_Terminate"), Method, 0x6003032d, 125, {}, VarType::Empty, [](ComObject& o, CallArgs&) { self(o).UserControl_Terminate(); return Variant(); }},
        {QStringLiteral("m_sStecker"), Get, 0x40030207, 126, {}, VarType::String, &getField<&MenuePublicFields::m_sStecker>},
        {QStringLiteral("m_sStecker"), Let, 0x40030207, 126, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &letField<&MenuePublicFields::m_sStecker>},
        {QStringLiteral("m_sKanal"), Get, 0x40030208, 127, {}, VarType::String, &getField<&MenuePublicFields::m_sKanal>},
        {QStringLiteral("m_sKanal"), Let, 0x40030208, 127, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &letField<&MenuePublicFields::m_sKanal>},
        {QStringLiteral("rechtevariable"), Get, 0x40030216, 128, {}, VarType::Boolean, &getField<&MenuePublicFields::rechtevariable>},
        {QStringLiteral("rechtevariable"), Let, 0x40030216, 128, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::rechtevariable>},
        {QStringLiteral("sperrvariable"), Get, 0x40030217, 129, {}, VarType::String, &getField<&MenuePublicFields::sperrvariable>},
        {QStringLiteral("sperrvariable"), Let, 0x40030217, 129, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &letField<&MenuePublicFields::sperrvariable>},
        {QStringLiteral("m_bNav"), Get, 0x40030219, 130, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bNav>},
        {QStringLiteral("m_bNav"), Let, 0x40030219, 130, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bNav>},
        {QStringLiteral("m_iAnzahlMerkmal"), Get, 0x4003021a, 131, {}, VarType::Integer, &getField<&MenuePublicFields::m_iAnzahlMerkmal>},
        {QStringLiteral("m_iAnzahlMerkmal"), Let, 0x4003021a, 131, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letField<&MenuePublicFields::m_iAnzahlMerkmal>},
        {QStringLiteral("m_iNavTyp"), Get, 0x4003021b, 132, {}, VarType::Integer, &getField<&MenuePublicFields::m_iNavTyp>},
        {QStringLiteral("m_iNavTyp"), Let, 0x4003021b, 132, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letField<&MenuePublicFields::m_iNavTyp>},
        {QStringLiteral("m_iCheckMode"), Get, 0x4003021d, 133, {}, VarType::Integer, &getField<&MenuePublicFields::m_iCheckMode>},
        {QStringLiteral("m_iCheckMode"), Let, 0x4003021d, 133, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letField<&MenuePublicFields::m_iCheckMode>},
        {QStringLiteral("m_bSevenMode"), Get, 0x4003021e, 134, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bSevenMode>},
        {QStringLiteral("m_bSevenMode"), Let, 0x4003021e, 134, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bSevenMode>},
        {QStringLiteral("m_bVollBild"), Get, 0x40030220, 135, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bVollBild>},
        {QStringLiteral("m_bVollBild"), Let, 0x40030220, 135, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bVollBild>},
        {QStringLiteral("m_bReadOnly"), Get, 0x40030257, 136, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bReadOnly>},
        {QStringLiteral("m_bReadOnly"), Let, 0x40030257, 136, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bReadOnly>},
        {QStringLiteral("m_bChange"), Get, 0x40030274, 137, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bChange>},
        {QStringLiteral("m_bChange"), Let, 0x40030274, 137, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bChange>},
        {QStringLiteral("m_bGridChange"), Get, 0x40030275, 138, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bGridChange>},
        {QStringLiteral("m_bGridChange"), Let, 0x40030275, 138, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bGridChange>},
        {QStringLiteral("nCol"), Get, 0x40030276, 139, {}, VarType::Integer, &getField<&MenuePublicFields::nCol>},
        {QStringLiteral("nCol"), Let, 0x40030276, 139, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letField<&MenuePublicFields::nCol>},
        {QStringLiteral("m_bIQS"), Get, 0x4003027b, 140, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bIQS>},
        {QStringLiteral("m_bIQS"), Let, 0x4003027b, 140, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bIQS>},
        {QStringLiteral("m_bRUF"), Get, 0x4003027c, 141, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bRUF>},
        {QStringLiteral("m_bRUF"), Let, 0x4003027c, 141, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bRUF>},
        {QStringLiteral("m_bOLE"), Get, 0x4003027d, 142, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bOLE>},
        {QStringLiteral("m_bOLE"), Let, 0x4003027d, 142, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bOLE>},
        {QStringLiteral("m_sBerichtstyp"), Get, 0x4003027f, 143, {}, VarType::String, &getField<&MenuePublicFields::m_sBerichtstyp>},
        {QStringLiteral("m_sBerichtstyp"), Let, 0x4003027f, 143, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &letField<&MenuePublicFields::m_sBerichtstyp>},
        {QStringLiteral("m_sF2pfad"), Get, 0x40030280, 144, {}, VarType::String, &getField<&MenuePublicFields::m_sF2pfad>},
        {QStringLiteral("m_sF2pfad"), Let, 0x40030280, 144, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &letField<&MenuePublicFields::m_sF2pfad>},
        {QStringLiteral("m_bMessWertErfassung"), Get, 0x40030282, 145, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bMessWertErfassung>},
        {QStringLiteral("m_bMessWertErfassung"), Let, 0x40030282, 145, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bMessWertErfassung>},
        {QStringLiteral("m_iGridSpalteNr"), Get, 0x40030285, 146, {}, VarType::Integer, &getField<&MenuePublicFields::m_iGridSpalteNr>},
        {QStringLiteral("m_iGridSpalteNr"), Let, 0x40030285, 146, {{QStringLiteral("value"), VarType::Integer}}, VarType::Empty, &letField<&MenuePublicFields::m_iGridSpalteNr>},
        {QStringLiteral("m_sNormTrans"), Get, 0x40030286, 147, {}, VarType::String, &getField<&MenuePublicFields::m_sNormTrans>},
        {QStringLiteral("m_sNormTrans"), Let, 0x40030286, 147, {{QStringLiteral("value"), VarType::String}}, VarType::Empty, &letField<&MenuePublicFields::m_sNormTrans>},
        {QStringLiteral("m_bNormSpalte"), Get, 0x40030287, 148, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bNormSpalte>},
        {QStringLiteral("m_bNormSpalte"), Let, 0x40030287, 148, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bNormSpalte>},
        {QStringLiteral("m_bBewertungSpalte"), Get, 0x40030289, 149, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bBewertungSpalte>},
        {QStringLiteral("m_bBewertungSpalte"), Let, 0x40030289, 149, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bBewertungSpalte>},
        {QStringLiteral("m_bBerichtOpen"), Get, 0x4003028d, 150, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bBerichtOpen>},
        {QStringLiteral("m_bBerichtOpen"), Let, 0x4003028d, 150, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bBerichtOpen>},
        {QStringLiteral("m_blbnrAendern"), Get, 0x4003028e, 151, {}, VarType::Boolean, &getField<&MenuePublicFields::m_blbnrAendern>},
        {QStringLiteral("m_blbnrAendern"), Let, 0x4003028e, 151, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_blbnrAendern>},
        {QStringLiteral("m_bCADMode"), Get, 0x4003028f, 152, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bCADMode>},
        {QStringLiteral("m_bCADMode"), Let, 0x4003028f, 152, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bCADMode>},
        {QStringLiteral("m_bRUFAnlegen"), Get, 0x40030291, 153, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bRUFAnlegen>},
        {QStringLiteral("m_bRUFAnlegen"), Let, 0x40030291, 153, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bRUFAnlegen>},
        {QStringLiteral("m_bRUFSave"), Get, 0x40030292, 154, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bRUFSave>},
        {QStringLiteral("m_bRUFSave"), Let, 0x40030292, 154, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bRUFSave>},
        {QStringLiteral("m_bMUX"), Get, 0x40030293, 155, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bMUX>},
        {QStringLiteral("m_bMUX"), Let, 0x40030293, 155, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bMUX>},
        {QStringLiteral("m_bSourceUngueltig"), Get, 0x40030296, 156, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bSourceUngueltig>},
        {QStringLiteral("m_bSourceUngueltig"), Let, 0x40030296, 156, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bSourceUngueltig>},
        {QStringLiteral("m_bRightsFlag"), Get, 0x40030299, 157, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bRightsFlag>},
        {QStringLiteral("m_bRightsFlag"), Let, 0x40030299, 157, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bRightsFlag>},
        {QStringLiteral("m_bRightValue"), Get, 0x4003029a, 158, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bRightValue>},
        {QStringLiteral("m_bRightValue"), Let, 0x4003029a, 158, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bRightValue>},
        {QStringLiteral("m_bSaveBar"), Get, 0x4003029e, 159, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bSaveBar>},
        {QStringLiteral("m_bSaveBar"), Let, 0x4003029e, 159, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bSaveBar>},
        {QStringLiteral("m_bBlock"), Get, 0x4003029f, 160, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bBlock>},
        {QStringLiteral("m_bBlock"), Let, 0x4003029f, 160, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bBlock>},
        {QStringLiteral("m_bEditBoxFocus"), Get, 0x400302a3, 161, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bEditBoxFocus>},
        {QStringLiteral("m_bEditBoxFocus"), Let, 0x400302a3, 161, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bEditBoxFocus>},
        {QStringLiteral("m_bGridEditBoxFocus"), Get, 0x400302a4, 162, {}, VarType::Boolean, &getField<&MenuePublicFields::m_bGridEditBoxFocus>},
        {QStringLiteral("m_bGridEditBoxFocus"), Let, 0x400302a4, 162, {{QStringLiteral("value"), VarType::Boolean}}, VarType::Empty, &letField<&MenuePublicFields::m_bGridEditBoxFocus>},        },
        {
        {QStringLiteral("SendData"), 1, {{QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).SendData(p0); a[0] = Variant(p0); }},
        {QStringLiteral("SendMerk"), 2, {{QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).SendMerk(p0); a[0] = Variant(p0); }},
        {QStringLiteral("SendMess"), 3, {{QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).SendMess(p0); a[0] = Variant(p0); }},
        {QStringLiteral("ende"), 4, {}, [](ComObject& o, com::Args&) { emit sig(o).ende(); }},
        {QStringLiteral("KataAufruf"), 5, {{QStringLiteral("sKat"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); QString p0 = a[0].toString(); QString p1 = a[1].toString(); QString p2 = a[2].toString(); emit sig(o).KataAufruf(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("KataDB"), 6, {{QStringLiteral("sKat"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); QString p0 = a[0].toString(); QString p1 = a[1].toString(); QString p2 = a[2].toString(); emit sig(o).KataDB(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("PrintData"), 7, {}, [](ComObject& o, com::Args&) { emit sig(o).PrintData(); }},
        {QStringLiteral("SetRud"), 8, {}, [](ComObject& o, com::Args&) { emit sig(o).SetRud(); }},
        {QStringLiteral("SetQde"), 9, {}, [](ComObject& o, com::Args&) { emit sig(o).SetQde(); }},
        {QStringLiteral("GetMerkMal"), 10, {{QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).GetMerkMal(p0); a[0] = Variant(p0); }},
        {QStringLiteral("TabClick"), 11, {{QStringLiteral("nIndex"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).TabClick(p0); a[0] = Variant(p0); }},
        {QStringLiteral("SendScrollData"), 12, {{QStringLiteral("nBereich"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); int16_t p0 = a[0].toInteger(); QString p1 = a[1].toString(); emit sig(o).SendScrollData(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("KataFest"), 13, {{QStringLiteral("sKat"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); QString p0 = a[0].toString(); QString p1 = a[1].toString(); QString p2 = a[2].toString(); emit sig(o).KataFest(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("ButClick"), 14, {{QStringLiteral("nnr"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}, {QStringLiteral("sText"), VarType::String, false, true}, {QStringLiteral("sBwTyp"), VarType::String, false, true}, {QStringLiteral("sKatName"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(6); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); int16_t p2 = a[2].toInteger(); QString p3 = a[3].toString(); QString p4 = a[4].toString(); QString p5 = a[5].toString(); emit sig(o).ButClick(p0, p1, p2, p3, p4, p5); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); a[4] = Variant(p4); a[5] = Variant(p5); }},
        {QStringLiteral("CellClick"), 15, {{QStringLiteral("nPage"), VarType::Integer, false, true}, {QStringLiteral("nGrid"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(4); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); int16_t p2 = a[2].toInteger(); int16_t p3 = a[3].toInteger(); emit sig(o).CellClick(p0, p1, p2, p3); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); }},
        {QStringLiteral("VarCommand"), 16, {{QStringLiteral("nnr"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).VarCommand(p0); a[0] = Variant(p0); }},
        {QStringLiteral("ChangeFeld"), 17, {{QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); QString p0 = a[0].toString(); QString p1 = a[1].toString(); emit sig(o).ChangeFeld(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("SendScrollStr"), 18, {{QStringLiteral("nBereich"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); QString p2 = a[2].toString(); emit sig(o).SendScrollStr(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("ReBind"), 19, {{QStringLiteral("nBereich"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).ReBind(p0); a[0] = Variant(p0); }},
        {QStringLiteral("EnterRow"), 20, {{QStringLiteral("nRow"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).EnterRow(p0); a[0] = Variant(p0); }},
        {QStringLiteral("GetHelp"), 21, {{QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("nGrid"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); QString p0 = a[0].toString(); int16_t p1 = a[1].toInteger(); emit sig(o).GetHelp(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("CommClick"), 22, {{QStringLiteral("sName"), VarType::String, false, true}, {QStringLiteral("sArg"), VarType::String, false, true}, {QStringLiteral("nGrid"), VarType::Integer, false, true}, {QStringLiteral("sArg2"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(4); QString p0 = a[0].toString(); QString p1 = a[1].toString(); int16_t p2 = a[2].toInteger(); QString p3 = a[3].toString(); emit sig(o).CommClick(p0, p1, p2, p3); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); }},
        {QStringLiteral("SharedGrid"), 23, {{QStringLiteral("sName"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).SharedGrid(p0); a[0] = Variant(p0); }},
        {QStringLiteral("CheckFeld"), 24, {{QStringLiteral("sInhalt"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("nTyp"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); QString p0 = a[0].toString(); QString p1 = a[1].toString(); int16_t p2 = a[2].toInteger(); emit sig(o).CheckFeld(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("CheckScrollFeld"), 25, {{QStringLiteral("nTab"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}, {QStringLiteral("sInhalt"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sTyp"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(6); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); int16_t p2 = a[2].toInteger(); QString p3 = a[3].toString(); QString p4 = a[4].toString(); QString p5 = a[5].toString(); emit sig(o).CheckScrollFeld(p0, p1, p2, p3, p4, p5); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); a[4] = Variant(p4); a[5] = Variant(p5); }},
        {QStringLiteral("SaveMerk"), 26, {{QStringLiteral("sKopf"), VarType::String, false, true}, {QStringLiteral("sMerk"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); QString p0 = a[0].toString(); QString p1 = a[1].toString(); emit sig(o).SaveMerk(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("KataAdd"), 27, {{QStringLiteral("sKat"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("nTyp"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(4); QString p0 = a[0].toString(); QString p1 = a[1].toString(); QString p2 = a[2].toString(); int16_t p3 = a[3].toInteger(); emit sig(o).KataAdd(p0, p1, p2, p3); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); }},
        {QStringLiteral("FocusCell"), 28, {{QStringLiteral("Index"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); int16_t p2 = a[2].toInteger(); emit sig(o).FocusCell(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("KataDBTeileSuch"), 29, {{QStringLiteral("sKat"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); QString p0 = a[0].toString(); QString p1 = a[1].toString(); QString p2 = a[2].toString(); emit sig(o).KataDBTeileSuch(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("AktCol"), 30, {{QStringLiteral("nAktCol"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).AktCol(p0); a[0] = Variant(p0); }},
        {QStringLiteral("zarpwinappquit"), 31, {}, [](ComObject& o, com::Args&) { emit sig(o).zarpwinappquit(); }},
        {QStringLiteral("DisplayPropertys"), 32, {}, [](ComObject& o, com::Args&) { emit sig(o).DisplayPropertys(); }},
        {QStringLiteral("Sperren"), 33, {}, [](ComObject& o, com::Args&) { emit sig(o).Sperren(); }},
        {QStringLiteral("Assistent"), 34, {}, [](ComObject& o, com::Args&) { emit sig(o).Assistent(); }},
        {QStringLiteral("CheckModeAlleArray"), 35, {{QStringLiteral("sText"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).CheckModeAlleArray(p0); a[0] = Variant(p0); }},
        {QStringLiteral("MerkmalArray"), 36, {{QStringLiteral("sText"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).MerkmalArray(p0); a[0] = Variant(p0); }},
        {QStringLiteral("CheckModeAlle"), 37, {{QStringLiteral("Grid"), VarType::Integer, false, true}, {QStringLiteral("row"), VarType::Integer, false, true}, {QStringLiteral("col"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); int16_t p2 = a[2].toInteger(); emit sig(o).CheckModeAlle(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("rowcolmove"), 38, {{QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); emit sig(o).rowcolmove(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("IqsImportExport"), 39, {}, [](ComObject& o, com::Args&) { emit sig(o).IqsImportExport(); }},
        {QStringLiteral("ReklamationAnlegen"), 40, {}, [](ComObject& o, com::Args&) { emit sig(o).ReklamationAnlegen(); }},
        {QStringLiteral("OLEClear"), 41, {}, [](ComObject& o, com::Args&) { emit sig(o).OLEClear(); }},
        {QStringLiteral("Bewertung"), 42, {{QStringLiteral("m_nAktGrid"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); emit sig(o).Bewertung(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("doculinking"), 43, {}, [](ComObject& o, com::Args&) { emit sig(o).doculinking(); }},
        {QStringLiteral("GridSpalteSym"), 44, {{QStringLiteral("col"), VarType::Integer, false, true}, {QStringLiteral("aktgrid"), VarType::Integer, false, true}, {QStringLiteral("sym"), VarType::String, false, true}, {QStringLiteral("Mode"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(4); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); QString p2 = a[2].toString(); int16_t p3 = a[3].toInteger(); emit sig(o).GridSpalteSym(p0, p1, p2, p3); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); }},
        {QStringLiteral("ChangeLbnr"), 45, {{QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); QString p0 = a[0].toString(); emit sig(o).ChangeLbnr(p0); a[0] = Variant(p0); }},
        {QStringLiteral("ZoomAktRow"), 46, {{QStringLiteral("row"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).ZoomAktRow(p0); a[0] = Variant(p0); }},
        {QStringLiteral("CheckRight"), 47, {{QStringLiteral("strField"), VarType::String, false, true}, {QStringLiteral("strRight"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); QString p0 = a[0].toString(); QString p1 = a[1].toString(); emit sig(o).CheckRight(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("Block"), 48, {{QStringLiteral("iIndex"), VarType::Integer, false, true}, {QStringLiteral("iMode"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); emit sig(o).Block(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("GetSperrMode"), 49, {{QStringLiteral("iIndex"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).GetSperrMode(p0); a[0] = Variant(p0); }},
        {QStringLiteral("SetFeld"), 50, {{QStringLiteral("sStr"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(2); QString p0 = a[0].toString(); QString p1 = a[1].toString(); emit sig(o).SetFeld(p0, p1); a[0] = Variant(p0); a[1] = Variant(p1); }},
        {QStringLiteral("KataAufrufMemo"), 51, {{QStringLiteral("sKat"), VarType::String, false, true}, {QStringLiteral("sSym"), VarType::String, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); QString p0 = a[0].toString(); QString p1 = a[1].toString(); QString p2 = a[2].toString(); emit sig(o).KataAufrufMemo(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("SetScrollValue"), 52, {{QStringLiteral("iIndex"), VarType::Integer, false, true}, {QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nCol"), VarType::Integer, false, true}, {QStringLiteral("sStr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(4); int16_t p0 = a[0].toInteger(); int16_t p1 = a[1].toInteger(); int16_t p2 = a[2].toInteger(); QString p3 = a[3].toString(); emit sig(o).SetScrollValue(p0, p1, p2, p3); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); a[3] = Variant(p3); }},
        {QStringLiteral("DeleteRow"), 53, {{QStringLiteral("nRow"), VarType::Integer, false, true}, {QStringLiteral("nMode"), VarType::Boolean, false, true}, {QStringLiteral("strPosNr"), VarType::String, false, true}}, [](ComObject& o, com::Args& a) { a.resize(3); int16_t p0 = a[0].toInteger(); bool p1 = a[1].toBool(); QString p2 = a[2].toString(); emit sig(o).DeleteRow(p0, p1, p2); a[0] = Variant(p0); a[1] = Variant(p1); a[2] = Variant(p2); }},
        {QStringLiteral("MandantenUmbuchen"), 54, {}, [](ComObject& o, com::Args&) { emit sig(o).MandantenUmbuchen(); }},
        {QStringLiteral("ClearTeilbericht"), 55, {{QStringLiteral("nIndex"), VarType::Integer, false, true}}, [](ComObject& o, com::Args& a) { a.resize(1); int16_t p0 = a[0].toInteger(); emit sig(o).ClearTeilbericht(p0); a[0] = Variant(p0); }},        }};
    // The values are matched by position, and neighbours share a type: four texts stand in a row
    // and are followed by three ids for the class, its interface and its events. Swapping two of
    // them would still compile, but hosts would then look for the wrong thing. By COM convention,
    // the name ending in .1 is the versioned one and the next is the version-independent one. The
    // last entry is the factory: each call makes a new Menue with default construction and hands
    // it over as shared_ptr<ComObject>; the explicit conversion fixes the lambda's return type to
    // the base class.
    static const com::ClassInfo info{QStringLiteral("Menue"),
                                     QStringLiteral("HxMenue.Menue.1"),
                                     QStringLiteral("HxMenue.Menue"),
                                     QStringLiteral("Menue Class"),
                                     ids::CLSID_Menue,
                                     ids::IID_Menue,
                                     ids::DIID_MenueEvents,
                                     &table,
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<Menue>()); }};
    // The reference stays good until static objects are destroyed at program end, and its address
    // is the same on each call, so it can be stored or compared. After the first call this costs
    // little more than a check that initialisation is done, which is why failNotAvailable can ask
    // for it several times in a row without keeping a copy.
    return info;
}

}  // namespace zarp::mask
