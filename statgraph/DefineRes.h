#pragma once

#include <QString>

#include <cstdint>

namespace zarp::statgraph {

/// The short label of a tolerance limit in the user's language: index 0
/// the lower, 1 the upper limit; any other index the empty text.
QString DefineRes(int32_t index);

/// The language of the chart library's texts for the user: the one of its
/// table's languages (1029, 1031, 1033, 1036, 1040, 3082) that matches the
/// user's locale, else English (1033).
int32_t chartLanguage();

}  // namespace zarp::statgraph
