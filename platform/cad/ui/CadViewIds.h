#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

namespace zarp::cad {

/// The fixed identities of the drawing viewer's component classes.
namespace ids {
inline const QUuid LIBID_CadView = QUuid::fromString(u"{4F5AF7A0-3429-4DB9-943C-DE7210FC01C5}");
inline const QUuid CLSID_Document = QUuid::fromString(u"{C2F0B866-F42E-4F4D-8B98-6B5EC384C091}");
inline const QUuid CLSID_View = QUuid::fromString(u"{5CDB237B-A811-4D93-A8CD-C53E4882782D}");
inline const QUuid CLSID_Markup = QUuid::fromString(u"{FC303EC8-EFD4-423E-86E1-8031ADDE3CD5}");
inline const QUuid CLSID_Edit = QUuid::fromString(u"{4330AA29-04A1-4599-B527-B6E8986EEBC1}");
inline const QUuid CLSID_Configuration = QUuid::fromString(u"{85C43071-A847-42C1-9FD0-81C0B57DD909}");
inline const QUuid IID_Document = QUuid::fromString(u"{E12E7E7A-3A98-4355-8830-D169C6AC57D9}");
inline const QUuid IID_View = QUuid::fromString(u"{775EC7D7-7C3D-4F69-8D3A-326986DCA7BF}");
inline const QUuid IID_Markup = QUuid::fromString(u"{8982B680-A594-448C-A82F-6226891A6369}");
inline const QUuid IID_Edit = QUuid::fromString(u"{6C9A37F5-D0A8-460C-B27E-46918E05B5A8}");
inline const QUuid IID_Configuration = QUuid::fromString(u"{C3AE3783-8409-49D4-A34A-095427237A14}");
inline const QUuid DIID_ViewEvents = QUuid::fromString(u"{DC483C08-6FE4-4508-96FD-47FC72642FF6}");
inline const QUuid DIID_ConfigurationEvents = QUuid::fromString(u"{5F3D508B-C340-4BD3-AF94-5ACFF5B90389}");
}  // namespace ids

/// ProgIDs the drawing window creates the controls by.
namespace progid {
inline const QString Document = QStringLiteral("SPICERDOCUMENT.DocCtrl.1");
inline const QString View = QStringLiteral("SPICERVIEW.SpicerViewCtrl.1");
inline const QString Markup = QStringLiteral("SPICERMARKUP.MarkCtrl.1");
inline const QString Edit = QStringLiteral("SPICEREDIT.SpicerEditCtrl.1");
inline const QString Configuration = QStringLiteral("SPICERCONFIGURATION.SpicerConfiguration.1");
}  // namespace progid

/// Dispatch ids of the view's events and of the configuration members the
/// callers reach by id.
namespace viewevent {
constexpr com::DispId MouseDown = 1;
constexpr com::DispId MouseUp = 2;
constexpr com::DispId MouseMove = 3;
constexpr com::DispId Click = 4;
constexpr com::DispId UserZoom = 5;
}  // namespace viewevent
namespace configid {
constexpr com::DispId VersionInfo = 6;       ///< fills a two-element list; element 1 the version text
constexpr com::DispId RasterConfigFile = 35; ///< takes the rasterizing configuration path
constexpr com::DispId Setting = 19;          ///< indexed setting, written back by the configuration event's handler
constexpr com::DispId ConfigurationEvent = 1;
}  // namespace configid

}  // namespace zarp::cad
