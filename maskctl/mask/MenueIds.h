/*
 * Holds the numbers and GUIDs by which a host and the control recognise each other.
 * Menue::staticClassInfo takes the class and interface GUIDs from here, and MenueEvents::eventRows
 * pairs each dispatch id with its signal. Hosts may have these values compiled in, so a changed
 * value breaks them even though this library still builds.
 */
#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

namespace zarp::mask {

/// The fixed identities of the mask library; they never change between builds.
namespace ids {
// QUuid::fromString gives a null id for malformed text and reports no error, so a typing slip here
// would show only at run time.
inline const QUuid LIBID_HxMenue = QUuid::fromString(u"{29AFA591-1F05-44FD-9637-F90A21C7580F}");
inline const QUuid CLSID_Menue = QUuid::fromString(u"{AA7B19DF-6E67-4D77-ACD2-3C6B15BB8D85}");
inline const QUuid IID_Menue = QUuid::fromString(u"{FAEEB67B-3174-428B-BDD8-A847C02841E8}");
inline const QUuid DIID_MenueEvents = QUuid::fromString(u"{7FAAF35B-25CA-4758-91A9-9B0949F4AB65}");
}  // namespace ids

/// Dispatch ids of the events of the mask control.
namespace events {
// Ids run without a gap from 1 to 55, in the order in which MenueEvents declares its signals.
constexpr com::DispId SendData = 1;
constexpr com::DispId SendMerk = 2;
constexpr com::DispId SendMess = 3;
constexpr com::DispId ende = 4;
constexpr com::DispId KataAufruf = 5;
constexpr com::DispId KataDB = 6;
constexpr com::DispId PrintData = 7;
constexpr com::DispId SetRud = 8;
constexpr com::DispId SetQde = 9;
constexpr com::DispId GetMerkMal = 10;
constexpr com::DispId TabClick = 11;
constexpr com::DispId SendScrollData = 12;
constexpr com::DispId KataFest = 13;
constexpr com::DispId ButClick = 14;
constexpr com::DispId CellClick = 15;
constexpr com::DispId VarCommand = 16;
constexpr com::DispId ChangeFeld = 17;
constexpr com::DispId SendScrollStr = 18;
constexpr com::DispId ReBind = 19;
constexpr com::DispId EnterRow = 20;
constexpr com::DispId GetHelp = 21;
constexpr com::DispId CommClick = 22;
constexpr com::DispId SharedGrid = 23;
constexpr com::DispId CheckFeld = 24;
constexpr com::DispId CheckScrollFeld = 25;
constexpr com::DispId SaveMerk = 26;
constexpr com::DispId KataAdd = 27;
constexpr com::DispId FocusCell = 28;
constexpr com::DispId KataDBTeileSuch = 29;
constexpr com::DispId AktCol = 30;
constexpr com::DispId zarpwinappquit = 31;
constexpr com::DispId DisplayPropertys = 32;
constexpr com::DispId Sperren = 33;
constexpr com::DispId Assistent = 34;
constexpr com::DispId CheckModeAlleArray = 35;
constexpr com::DispId MerkmalArray = 36;
constexpr com::DispId CheckModeAlle = 37;
constexpr com::DispId rowcolmove = 38;
constexpr com::DispId IqsImportExport = 39;
constexpr com::DispId ReklamationAnlegen = 40;
constexpr com::DispId OLEClear = 41;
constexpr com::DispId Bewertung = 42;
constexpr com::DispId doculinking = 43;
constexpr com::DispId GridSpalteSym = 44;
constexpr com::DispId ChangeLbnr = 45;
constexpr com::DispId ZoomAktRow = 46;
constexpr com::DispId CheckRight = 47;
constexpr com::DispId Block = 48;
constexpr com::DispId GetSperrMode = 49;
constexpr com::DispId SetFeld = 50;
constexpr com::DispId KataAufrufMemo = 51;
constexpr com::DispId SetScrollValue = 52;
constexpr com::DispId DeleteRow = 53;
constexpr com::DispId MandantenUmbuchen = 54;
// Highest id in use: a new event takes 56, and existing ones keep their numbers.
constexpr com::DispId ClearTeilbericht = 55;
}  // namespace events

/// Codes of the numbered command event raised by the mask builder.
namespace varcommand {
// These codes are argument values, not dispatch ids: code 220 travels as the nnr of VarCommand,
// whose id stays 16. Since nnr is a non-const reference, a constant has to be copied into a
// variable before it is passed.
constexpr int16_t NormTolerance = 100;
constexpr int16_t LayoutFileBegins = 220;
constexpr int16_t LayoutFileWritten = 221;
}  // namespace varcommand

}  // namespace zarp::mask
