#pragma once

#include <QUuid>

namespace zarp::mask::transfer {

/// The fixed identities of the collective entry control; they never change between builds.
namespace ids {
inline const QUuid CLSID_Sammel = QUuid::fromString(u"{279115F9-A8BD-486D-9279-A0BB83744675}");
inline const QUuid IID_Sammel = QUuid::fromString(u"{C96EBC8A-6667-4528-B049-A54DC5E9EAE8}");
inline const QUuid DIID_SammelEvents = QUuid::fromString(u"{27C9EFCE-190B-4969-9241-40233F644155}");
}  // namespace ids

/// The article conventions of the host's mask.
namespace conventions {
/// The header field that shows the selected article's number.
inline constexpr char16_t kVisiSymbol[] = u"$visi";
/// Grid 1 lists the articles, grid 2 the lines of the selected one.
constexpr int16_t ArticleGrid = 1, LineGrid = 2;
/// The colour value that makes the mask mark the selected article's row.
constexpr int32_t MarkColour = 0xFF0000;
}  // namespace conventions

}  // namespace zarp::mask::transfer
