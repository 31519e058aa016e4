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

/// Text numbers of the mask library's string table used by the control.
namespace texts {
constexpr int32_t DefineViewer = 1029, At = 1030;
constexpr int32_t Cancel = 1055, Documents = 1056, DeleteAction = 1057, Apply = 1058, NewAction = 1059, Refresh = 1060, Save = 1061;
constexpr int32_t Events = 1062, History = 1065, Characteristics = 1066;
constexpr int32_t WholeOrder = 1153, Characteristic = 1154, Operation = 1155;
constexpr int32_t AskDelete = 1161, CommentsTitle = 1162, AskSave = 1163, AskCancel = 1164, Mandatory = 1167;
constexpr int32_t Details = 1230, SerialNo = 1231, PartName = 1258;
constexpr int32_t TipNew = 1259, TipDelete = 1260, TipBack = 1261, TipForward = 1262, TipApply = 1265;
constexpr int32_t TitleEvents = 1270, TitleInspections = 1271, WrongUse = 1276;
/// The header of series-tree area k (1 to 6) is text AreaHeaderBase + k.
constexpr int32_t AreaHeaderBase = 1269;
// Texts of this control's own, from 1880.
constexpr int32_t TopAreaNotDeletable = 1880;
constexpr int32_t RecordListLabel = 1881;
constexpr int32_t TaskViewTitle = 1882;
/// The node where a budget of the series tree stops a branch.
constexpr int32_t LinksNotShown = 1883;
// The task editor's lists and the task view's labels.
constexpr int32_t FirstCycleKind = 1950;   ///< five cycle kinds, one per cycle frame
constexpr int32_t FirstFormat = 1955;      ///< four report formats
constexpr int32_t FirstWeekday = 1959;     ///< seven weekdays, Monday first
constexpr int32_t FirstMonth = 1183;       ///< twelve months, January first
constexpr int32_t TaskTreeLabel = 1966, TaskDetailLabel = 1967;
/// Board defects that name no component of the board ("%1": their names).
constexpr int32_t CadNotTaken = 1980;
}  // namespace texts

}  // namespace zarp::mask::defects
