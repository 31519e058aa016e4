#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

#include <cstdint>

namespace zarp::control {

/// The fixed identities of the report library's classes; they never change
/// between builds.
namespace ids {
inline const QUuid LIBID_HxZarp = QUuid::fromString(u"{C2878A37-FF87-42DF-AD99-01CE8CE86728}");
inline const QUuid CLSID_ZarpMess = QUuid::fromString(u"{7C6465F2-B40C-480B-9960-31A34E8BB169}");
inline const QUuid IID__ZarpMess = QUuid::fromString(u"{F3FCD4AB-552B-453B-B33F-9D14E2103A0B}");
inline const QUuid DIID___ZarpMess = QUuid::fromString(u"{D221BDD7-C888-438B-AB42-41A51EE50BBF}");
}  // namespace ids

/// Dispatch ids of the report control's events.
namespace events {
constexpr com::DispId SendData = 1;
constexpr com::DispId MessQuit = 2;
constexpr com::DispId MessEnd = 3;
constexpr com::DispId MessUnter = 4;
constexpr com::DispId ende = 5;
constexpr com::DispId DisplayMode = 6;
constexpr com::DispId ButClick = 7;
constexpr com::DispId KatAufruf = 8;
constexpr com::DispId VarCommand = 9;
constexpr com::DispId GetMerkmal = 10;
constexpr com::DispId GetHelp = 11;
constexpr com::DispId SendDataToRuf = 12;
constexpr com::DispId NormBerechnung = 13;
constexpr com::DispId zarpwinappquit = 14;
constexpr com::DispId winappquit = 15;
constexpr com::DispId formularsicht = 16;
constexpr com::DispId DMSConnect = 17;
constexpr com::DispId FileUploadConnect = 18;
}  // namespace events

/// How a raising operation waits for its host after a numbered host
/// command (only while the host switched the handshake on).
enum class WaitForm : uint8_t {
    None,         ///< goes on at once
    Full,         ///< synchronous step, edit lock
    FullWithBar,  ///< as Full, with the progress bar moving
    Locked,       ///< edit lock; the synchronous step is the raiser's
    Plain,        ///< synchronous step, no edit lock
    Bare,         ///< only the wait itself
};

/// The wait that follows a host command code (the one with a wait per code;
/// codes whose wait depends on the situation are named by their raiser).
WaitForm waitFormOf(int16_t code);

}  // namespace zarp::control
