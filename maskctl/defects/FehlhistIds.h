#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

#include <cstdint>

namespace zarp::mask::defects {

/// The fixed identities of the defect history control; they never change between builds.
namespace ids {
inline const QUuid CLSID_Fehlhist = QUuid::fromString(u"{E7F48763-E542-4993-8CCB-5526654D9EF7}");
inline const QUuid IID_Fehlhist = QUuid::fromString(u"{F98582AF-E85A-4CB9-ADB4-059D1F7590FB}");
inline const QUuid DIID_FehlhistEvents = QUuid::fromString(u"{847BD3D8-5E83-4649-BD41-3EE5C08B4F2A}");
}  // namespace ids

/// Dispatch ids of the control's own events beyond the 26 it shares with
/// the mask control (those keep the mask's ids, so a host treats both alike).
namespace events {
constexpr com::DispId SendChangeMask = 27;
constexpr com::DispId SendKalData = 28;
}  // namespace events

/// Dispatch ids of the embedded mask control's members that the defect
/// history calls late-bound.
namespace menue {
constexpr com::DispId ClearMask = 0x60030271;
constexpr com::DispId SetPages = 0x68030217;
constexpr com::DispId AddMaskPos = 0x6003026d;
constexpr com::DispId CreateFields = 0x60030272;
constexpr com::DispId ArrangeFields = 0x60030278;
constexpr com::DispId FontName = 0x6803020a;
constexpr com::DispId MaskenName = 0x6803021b;
constexpr com::DispId AddScrollData = 0x60030303;
constexpr com::DispId AddScroll = 0x600302f3;
constexpr com::DispId SetScrollCell = 0x60030276;
constexpr com::DispId SetScrollCellFocus = 0x60030275;
constexpr com::DispId ClearGrid = 0x600302bc;
constexpr com::DispId AnzRows = 0x68030208;
constexpr com::DispId GetGridData = 0x60030310;
constexpr com::DispId setnav = 0x68030227;
constexpr com::DispId SetFeld = 0x60030286;
constexpr com::DispId SetFeldNoFocus = 0x60030287;
constexpr com::DispId SetFeldFocus = 0x60030288;
constexpr com::DispId GetFeld = 0x68030210;
constexpr com::DispId AddData = 0x600302ee;
constexpr com::DispId DataString = 0x68030216;
constexpr com::DispId SymString = 0x68030215;
constexpr com::DispId CheckPflicht = 0x6003027e;
constexpr com::DispId DoNotFeldFocus = 0x68030206;
constexpr com::DispId Clear_ev = 0x600302be;
constexpr com::DispId Work = 0x600302f5;
constexpr com::DispId Toolbar = 0x68030218;
}  // namespace menue

/// Text numbers of the mask library's string table used by the control.
namespace texts {
constexpr int32_t At = 1030;
constexpr int32_t Cancel = 1055, Documents = 1056, DeleteAction = 1057, Apply = 1058, NewAction = 1059, Refresh = 1060, Save = 1061;
constexpr int32_t Events = 1062, History = 1065, Characteristics = 1066;
constexpr int32_t WholeOrder = 1153, Characteristic = 1154, Operation = 1155;
constexpr int32_t AskDelete = 1161, CommentsTitle = 1162, AskSave = 1163, AskCancel = 1164, Mandatory = 1167;
constexpr int32_t Details = 1230, SerialNo = 1231, PartName = 1258;
constexpr int32_t TipNew = 1259, TipDelete = 1260, TipBack = 1261, TipForward = 1262, TipApply = 1265;
constexpr int32_t TitleEvents = 1270, TitleInspections = 1271, WrongUse = 1276;
// Texts of this control's own, from 1880.
constexpr int32_t TopAreaNotDeletable = 1880;
constexpr int32_t RecordListLabel = 1881;
constexpr int32_t TaskViewTitle = 1882;
}  // namespace texts

}  // namespace zarp::mask::defects
