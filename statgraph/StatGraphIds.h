/*
 * Holds the GUIDs and event numbers under which the chart library is known to COM clients. Each
 * class has a class id, an interface id and an event interface id, and CValueChart has further
 * interface ids besides. Clients store these values when they are built or registered, so changing
 * one cuts them off even though this code still compiles.
 */
#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

namespace zarp::statgraph {

/// The fixed identities of the chart library: type library, classes,
/// interfaces and event interfaces. They never change between builds.
namespace ids {
// The text is parsed by QUuid, which returns a null id for malformed input instead of failing, so
// a typing error shows only at run time.
inline const QUuid LIBID_HxStatGraph = QUuid::fromString(u"{6E1B2D4A-3C57-4F0E-9B8A-2D71C5E94A10}");

inline const QUuid CLSID_CStatGraph = QUuid::fromString(u"{0B7C3E55-8A1D-4C62-9F34-71E2D8A6B5C1}");
inline const QUuid IID__CStatGraph = QUuid::fromString(u"{4A2F9C18-6D3B-4E75-8C09-B1F6E3A27D54}");
inline const QUuid DIID___CStatGraph = QUuid::fromString(u"{9D5E1A73-2B4C-4F86-A7D0-3C8B6F1E5A92}");

inline const QUuid CLSID_CHistogram = QUuid::fromString(u"{C3A8E6F1-5D2B-4A97-8E14-6F0B9D2C7A35}");
inline const QUuid IID__CHistogram = QUuid::fromString(u"{E7F1B4C2-9A3D-4B58-9C61-2D8E5A0F3B76}");
inline const QUuid DIID___CHistogram = QUuid::fromString(u"{58B2D9E4-1F6A-4C3B-8D75-A9E0C4F1B263}");

inline const QUuid CLSID_CValueChart = QUuid::fromString(u"{EE8293B1-1649-43BE-B96B-29682944278E}");
inline const QUuid IID__CValueChart = QUuid::fromString(u"{F0A61155-A72E-428A-95B0-EDFE1CDB6092}");
// CValueChart answers to more than one interface id and event interface id; the values all differ
// and must not be merged or swapped.
inline const QUuid IID_CValueChart___v0 = QUuid::fromString(u"{26CD894C-6E39-4AFD-A6CE-578B08BDA53D}");
inline const QUuid IID_CValueChart___v1 = QUuid::fromString(u"{D712BA9D-B48D-4B83-B300-B2B5FC67A776}");
inline const QUuid DIID___CValueChart = QUuid::fromString(u"{B391CE89-3D26-4E88-8865-F0E7A08C5535}");
inline const QUuid DIID___CValueChart___v0 = QUuid::fromString(u"{F0B2A446-CC73-4F13-B66E-F8C363BE0AB3}");
inline const QUuid DIID___CValueChart___v1 = QUuid::fromString(u"{9C7C4674-4E9C-4087-8EB5-B2E6A0829414}");

inline const QUuid CLSID_CProbabilityPlot = QUuid::fromString(u"{7D972A98-C6D8-45C4-83B9-6137EC3E2C75}");
inline const QUuid IID__CProbabilityPlot = QUuid::fromString(u"{766BC0BF-AC77-4CC8-965E-4D45FBA3FF2B}");
inline const QUuid DIID___CProbabilityPlot = QUuid::fromString(u"{F64ABAAD-02F7-487D-8992-06E272FD88B5}");

inline const QUuid CLSID_CStatGraphSync = QUuid::fromString(u"{23D15770-963C-499E-A9D5-9CFEAC7DE8CA}");
inline const QUuid IID__CStatGraphSync = QUuid::fromString(u"{C1E00AF9-BA57-4418-ABB8-97CBEEF9390B}");
inline const QUuid DIID___CStatGraphSync = QUuid::fromString(u"{C11661D9-650B-4895-ABD2-9642CBE49E5A}");
}  // namespace ids

/// Dispatch ids of the chart events (the same for every chart class).
namespace events {
// StatGraphForwarder compares incoming events with these numbers and raises them again unchanged,
// and statGraphEvents registers the same ones, so state and shell must agree on them.
constexpr com::DispId ClassedSampleChanged = 1;
constexpr com::DispId ScalesChanged = 2;
}  // namespace events

}  // namespace zarp::statgraph
