/*
 * Gives the type library, classes, interfaces and event sets their GUIDs, and the events their
 * numbers. A class info carries the class and interface ids, a connection point is looked up by
 * the id of an event interface, and a listener then compares the number of the event that arrives.
 */
#pragma once

#include "platform/com/MemberTable.h"

#include <QUuid>

namespace zarp::statsample {

/// The fixed identities of the sample library: type library, classes,
/// interfaces and event interfaces. They never change between builds.
namespace ids {
// QUuid::fromString gives a null id for malformed text instead of reporting an error, so a typing
// slip shows up at run time, not when compiling. Being inline, each id is one object shared by the
// files that include the header.
inline const QUuid LIBID_HXSTATSAMPLELib = QUuid::fromString(u"{FA5D2385-B2C4-4957-B395-516A7A5AE57C}");

inline const QUuid CLSID_OrderedSample = QUuid::fromString(u"{F35E6E16-9409-4298-833B-F106E546F62B}");
inline const QUuid CLSID_Classification = QUuid::fromString(u"{83BF0815-60CE-4415-91F5-5BBC5B9DE7E8}");
inline const QUuid CLSID_ClassedSample = QUuid::fromString(u"{9397DCD3-EDD1-4709-A555-843FF7AFEB6C}");
inline const QUuid CLSID_Boundaries = QUuid::fromString(u"{F486245A-CBA7-428C-ACA9-3E3ED5D9775A}");
inline const QUuid CLSID_OrderedSampleSink = QUuid::fromString(u"{2AD88180-4087-490E-B686-38C8D2B1BAE5}");
inline const QUuid CLSID_ClassificationSink = QUuid::fromString(u"{60757689-91C6-4FC7-BCC7-6A06E4BEE953}");
inline const QUuid CLSID_BoundariesSink = QUuid::fromString(u"{75C145A7-5CD5-483C-8439-F02A1756173D}");

inline const QUuid IID_IOrderedSample = QUuid::fromString(u"{80A613E0-B538-4818-AD34-9343562C849B}");
inline const QUuid IID_IClassification = QUuid::fromString(u"{2DD623F6-2A3A-44CC-A4FA-EC5D3EF4F20B}");
inline const QUuid IID_IClassedSample = QUuid::fromString(u"{B780E2B1-B7AF-4C08-90E8-B23B0DB28B85}");
inline const QUuid IID_IBoundaries = QUuid::fromString(u"{A94BBD6E-A8AB-44F0-8808-64274258492F}");
inline const QUuid IID_IOrderedSampleSink = QUuid::fromString(u"{6379E3E8-F785-459F-B520-7E1299DBFCFC}");
inline const QUuid IID_IClassificationSink = QUuid::fromString(u"{F488ACA8-12A7-490D-9162-1BC3F401F74B}");
inline const QUuid IID_IBoundariesSink = QUuid::fromString(u"{8CB4B985-701D-451B-96B6-BAE3937F6D24}");

// Attaching and detaching a listener must use the same one of these ids, or the unadvise looks at
// another connection point.
inline const QUuid DIID_IOrderedSampleEvents = QUuid::fromString(u"{DC9570B0-6EFC-456D-B245-1ABE91393BF1}");
inline const QUuid DIID_IClassificationEvents = QUuid::fromString(u"{86A9A377-F91B-4F69-8047-6025E96ADE33}");
inline const QUuid DIID_IClassedSampleEvents = QUuid::fromString(u"{86F5579F-7B08-445C-B0E0-ED58A3E3D735}");
inline const QUuid DIID_IBoundariesEvents = QUuid::fromString(u"{E72F623B-0C44-4FBE-97B9-62CE214420EB}");
}  // namespace ids

/// Dispatch ids of the events.
namespace events {
// Numbers need to differ only within one event interface, so four events can share 1.
constexpr com::DispId OrderedSampleChanged = 1;
constexpr com::DispId BoundariesChanged = 1;
constexpr com::DispId ClassificationChanged = 1;
constexpr com::DispId ClassedSampleChanged = 1;
// Raised by the same object as ClassedSampleChanged, hence a number of its own.
constexpr com::DispId InvalidClassification = 2;
}  // namespace events

}  // namespace zarp::statsample
