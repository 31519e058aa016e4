#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

namespace zarp::statgraph {

/// The fixed identities of the chart library: type library, classes,
/// interfaces and event interfaces. They never change between builds.
namespace ids {
inline const QUuid LIBID_HxStatGraph = QUuid::fromString(u"{6E1B2D4A-3C57-4F0E-9B8A-2D71C5E94A10}");

inline const QUuid CLSID_CStatGraph = QUuid::fromString(u"{0B7C3E55-8A1D-4C62-9F34-71E2D8A6B5C1}");
inline const QUuid IID__CStatGraph = QUuid::fromString(u"{4A2F9C18-6D3B-4E75-8C09-B1F6E3A27D54}");
inline const QUuid DIID___CStatGraph = QUuid::fromString(u"{9D5E1A73-2B4C-4F86-A7D0-3C8B6F1E5A92}");

inline const QUuid CLSID_CHistogram = QUuid::fromString(u"{C3A8E6F1-5D2B-4A97-8E14-6F0B9D2C7A35}");
inline const QUuid IID__CHistogram = QUuid::fromString(u"{E7F1B4C2-9A3D-4B58-9C61-2D8E5A0F3B76}");
inline const QUuid DIID___CHistogram = QUuid::fromString(u"{58B2D9E4-1F6A-4C3B-8D75-A9E0C4F1B263}");
}  // namespace ids

/// Dispatch ids of the chart events (the same for every chart class).
namespace events {
constexpr com::DispId ClassedSampleChanged = 1;
constexpr com::DispId ScalesChanged = 2;
}  // namespace events

}  // namespace zarp::statgraph
