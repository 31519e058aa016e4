// The events of the mask control as rows of its table: each raises the
// typed signal of the same name and hands back what its handlers wrote.
#include "maskctl/mask/MenueEvents.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "platform/com/MemberRows.h"

namespace zarp::mask {

namespace {
// Each row of the table reaches its signal through this function: it gets the control as a plain
// ComObject and needs the MenueEvents object inside it. The downcast is not checked at run time,
// so these rows may only serve objects that really are a Menue; Menue::staticClassInfo puts them
// into the table of that class alone. The full definition from Menue.h is needed here, since a
// forward declaration would not let the compiler adjust the pointer from base to derived. The
// reference returned points into the control and lives as long as it does.
MenueEvents& eventsOf(com::ComObject& o) { return static_cast<Menue&>(o).events(); }
}  // namespace

// Menue::staticClassInfo calls this while it builds its static member table, so the rows are made
// on the first request and then kept for the rest of the run. It is static because the table
// describes the class: no control has to exist, and nothing of an instance may be read here. A new
// event needs three matching entries, namely the signal in MenueEvents, its dispatch id in
// MenueIds.h and a row below. With the row left out, the signal still compiles but the table has
// no entry for its id.
std::vector<com::EventInfo> MenueEvents::eventRows()
{
    // The accessor is a template argument, so each row made from this object carries the step from
    // control to MenueEvents with it. The control's own methods use Rows<> without an accessor,
    // because they are members of Menue itself, whereas the signals belong to an object that Menue
    // holds.
    const com::Rows<&eventsOf> rows;
    using com::byRef;
    // A row ties a signal to its published name, its dispatch id and the names of its arguments,
    // listed in the order of the signal's parameters. ButClick, for example, has id 14 and six
    // names, nnr first and sKatName last, like the six parameters of its signal. The compiler
    // can't tell whether name and id belong to the signal: KataAufruf, KataDB and KataFest all
    // take three strings, so swapping their ids 5, 6 and 13 would still compile and send a host
    // the wrong event. Rows stand in ascending id order, 1 to 55, which makes a gap or a duplicate
    // easy to spot.
    return {
        rows.event<&MenueEvents::SendData>("SendData", events::SendData, byRef("sStr")),
        rows.event<&MenueEvents::SendMerk>("SendMerk", events::SendMerk, byRef("sStr")),
        rows.event<&MenueEvents::SendMess>("SendMess", events::SendMess, byRef("sStr")),
        rows.event<&MenueEvents::ende>("ende", events::ende),
        rows.event<&MenueEvents::KataAufruf>("KataAufruf", events::KataAufruf, byRef("sKat"), byRef("sSym"), byRef("sStr")),
        rows.event<&MenueEvents::KataDB>("KataDB", events::KataDB, byRef("sKat"), byRef("sSym"), byRef("sStr")),
        rows.event<&MenueEvents::PrintData>("PrintData", events::PrintData),
        rows.event<&MenueEvents::SetRud>("SetRud", events::SetRud),
        rows.event<&MenueEvents::SetQde>("SetQde", events::SetQde),
        rows.event<&MenueEvents::GetMerkMal>("GetMerkMal", events::GetMerkMal, byRef("sStr")),
        rows.event<&MenueEvents::TabClick>("TabClick", events::TabClick, byRef("nIndex")),
        rows.event<&MenueEvents::SendScrollData>("SendScrollData", events::SendScrollData, byRef("nBereich"), byRef("sStr")),
        rows.event<&MenueEvents::KataFest>("KataFest", events::KataFest, byRef("sKat"), byRef("sSym"), byRef("sStr")),
        rows.event<&MenueEvents::ButClick>("ButClick", events::ButClick, byRef("nnr"), byRef("nRow"), byRef("nCol"), byRef("sText"), byRef("sBwTyp"), byRef("sKatName")),
        rows.event<&MenueEvents::CellClick>("CellClick", events::CellClick, byRef("nPage"), byRef("nGrid"), byRef("nRow"), byRef("nCol")),
        rows.event<&MenueEvents::VarCommand>("VarCommand", events::VarCommand, byRef("nnr")),
        rows.event<&MenueEvents::ChangeFeld>("ChangeFeld", events::ChangeFeld, byRef("sStr"), byRef("sSym")),
        rows.event<&MenueEvents::SendScrollStr>("SendScrollStr", events::SendScrollStr, byRef("nBereich"), byRef("nRow"), byRef("sStr")),
        rows.event<&MenueEvents::ReBind>("ReBind", events::ReBind, byRef("nBereich")),
        rows.event<&MenueEvents::EnterRow>("EnterRow", events::EnterRow, byRef("nRow")),
        rows.event<&MenueEvents::GetHelp>("GetHelp", events::GetHelp, byRef("sSym"), byRef("nGrid")),
        rows.event<&MenueEvents::CommClick>("CommClick", events::CommClick, byRef("sName"), byRef("sArg"), byRef("nGrid"), byRef("sArg2")),
        rows.event<&MenueEvents::SharedGrid>("SharedGrid", events::SharedGrid, byRef("sName")),
        rows.event<&MenueEvents::CheckFeld>("CheckFeld", events::CheckFeld, byRef("sInhalt"), byRef("sSym"), byRef("nTyp")),
        rows.event<&MenueEvents::CheckScrollFeld>("CheckScrollFeld", events::CheckScrollFeld, byRef("nTab"), byRef("nRow"), byRef("nCol"), byRef("sInhalt"), byRef("sSym"), byRef("sTyp")),
        rows.event<&MenueEvents::SaveMerk>("SaveMerk", events::SaveMerk, byRef("sKopf"), byRef("sMerk")),
        rows.event<&MenueEvents::KataAdd>("KataAdd", events::KataAdd, byRef("sKat"), byRef("sSym"), byRef("sStr"), byRef("nTyp")),
        rows.event<&MenueEvents::FocusCell>("FocusCell", events::FocusCell, byRef("Index"), byRef("nRow"), byRef("nCol")),
        rows.event<&MenueEvents::KataDBTeileSuch>("KataDBTeileSuch", events::KataDBTeileSuch, byRef("sKat"), byRef("sSym"), byRef("sStr")),
        rows.event<&MenueEvents::AktCol>("AktCol", events::AktCol, byRef("nAktCol")),
        rows.event<&MenueEvents::zarpwinappquit>("zarpwinappquit", events::zarpwinappquit),
        rows.event<&MenueEvents::DisplayPropertys>("DisplayPropertys", events::DisplayPropertys),
        rows.event<&MenueEvents::Sperren>("Sperren", events::Sperren),
        rows.event<&MenueEvents::Assistent>("Assistent", events::Assistent),
        rows.event<&MenueEvents::CheckModeAlleArray>("CheckModeAlleArray", events::CheckModeAlleArray, byRef("sText")),
        rows.event<&MenueEvents::MerkmalArray>("MerkmalArray", events::MerkmalArray, byRef("sText")),
        rows.event<&MenueEvents::CheckModeAlle>("CheckModeAlle", events::CheckModeAlle, byRef("Grid"), byRef("row"), byRef("col")),
        rows.event<&MenueEvents::rowcolmove>("rowcolmove", events::rowcolmove, byRef("nRow"), byRef("nCol")),
        rows.event<&MenueEvents::IqsImportExport>("IqsImportExport", events::IqsImportExport),
        rows.event<&MenueEvents::ReklamationAnlegen>("ReklamationAnlegen", events::ReklamationAnlegen),
        rows.event<&MenueEvents::OLEClear>("OLEClear", events::OLEClear),
        rows.event<&MenueEvents::Bewertung>("Bewertung", events::Bewertung, byRef("m_nAktGrid"), byRef("nCol")),
        rows.event<&MenueEvents::doculinking>("doculinking", events::doculinking),
        rows.event<&MenueEvents::GridSpalteSym>("GridSpalteSym", events::GridSpalteSym, byRef("col"), byRef("aktgrid"), byRef("sym"), byRef("Mode")),
        rows.event<&MenueEvents::ChangeLbnr>("ChangeLbnr", events::ChangeLbnr, byRef("sStr")),
        rows.event<&MenueEvents::ZoomAktRow>("ZoomAktRow", events::ZoomAktRow, byRef("row")),
        rows.event<&MenueEvents::CheckRight>("CheckRight", events::CheckRight, byRef("strField"), byRef("strRight")),
        rows.event<&MenueEvents::Block>("Block", events::Block, byRef("iIndex"), byRef("iMode")),
        rows.event<&MenueEvents::GetSperrMode>("GetSperrMode", events::GetSperrMode, byRef("iIndex")),
        rows.event<&MenueEvents::SetFeld>("SetFeld", events::SetFeld, byRef("sStr"), byRef("sSym")),
        rows.event<&MenueEvents::KataAufrufMemo>("KataAufrufMemo", events::KataAufrufMemo, byRef("sKat"), byRef("sSym"), byRef("sStr")),
        rows.event<&MenueEvents::SetScrollValue>("SetScrollValue", events::SetScrollValue, byRef("iIndex"), byRef("nRow"), byRef("nCol"), byRef("sStr")),
        rows.event<&MenueEvents::DeleteRow>("DeleteRow", events::DeleteRow, byRef("nRow"), byRef("nMode"), byRef("strPosNr")),
        rows.event<&MenueEvents::MandantenUmbuchen>("MandantenUmbuchen", events::MandantenUmbuchen),
        rows.event<&MenueEvents::ClearTeilbericht>("ClearTeilbericht", events::ClearTeilbericht, byRef("nIndex")),
    };
}

}  // namespace zarp::mask
