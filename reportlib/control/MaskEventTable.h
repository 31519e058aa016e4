#pragma once

#include "platform/com/MemberTable.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::control {

/// One row of a table of mask events: the name of an event the mask control
/// raises and the handler that answers it on the object that owns the row
/// (the report control or one of its parts). The arguments come by
/// reference: the mask reads back what a handler writes. Each concern keeps
/// its rows beside its code; the control joins them into one table.
template <class Owner>
struct MaskEventRow {
    const char* name;
    void (*handler)(Owner& owner, com::Args& args);
};
template <class Owner>
using MaskEventRows = std::vector<MaskEventRow<Owner>>;

/// The arguments of a mask event; a missing one reads as empty, 0 or false.
inline QString maskArgString(const com::Args& a, size_t i) { return i < a.size() ? a[i].toString() : QString(); }
inline int16_t maskArgInt(const com::Args& a, size_t i) { return i < a.size() ? int16_t(a[i].toInteger()) : int16_t(0); }
inline bool maskArgBool(const com::Args& a, size_t i) { return i < a.size() && a[i].toBool(); }

}  // namespace zarp::control
