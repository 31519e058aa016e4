#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

namespace zarp::mask::transfer {

/// The fixed identities of the transfer-file control; they never change between builds.
namespace rivoids {
inline const QUuid CLSID_Rivo = QUuid::fromString(u"{E92647FE-F087-4E37-86E3-0D13171B0449}");
inline const QUuid IID_Rivo = QUuid::fromString(u"{7D8CDF87-C118-42FC-9889-58C30699C9C7}");
inline const QUuid DIID_RivoEvents = QUuid::fromString(u"{4DB89723-EA72-465F-99F9-9FEAB809807D}");
}  // namespace rivoids

/// The events of the transfer-file control, by dispatch identifier.
namespace rivoevents {
constexpr com::DispId SendData = 1, ende = 2, VarKommand = 3, SendFileName = 4, SendLineal = 5;
}  // namespace rivoevents

}  // namespace zarp::mask::transfer
