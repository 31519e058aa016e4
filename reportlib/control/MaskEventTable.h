#pragma once

#include "platform/com/ComObject.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::control {

class ZarpMess;

/// One row of the report control's table of mask events: the name of an
/// event the mask control raises and the handler that answers it. The
/// arguments come by reference: the mask reads back what a handler writes.
/// Each concern of the control keeps its rows beside its code.
struct MaskEventRow {
    const char* name;
    void (*handler)(ZarpMess& control, com::Args& args);
};
using MaskEventRows = std::vector<MaskEventRow>;

/// The arguments of a mask event; a missing one reads as empty, 0 or false.
inline QString maskArgString(const com::Args& a, size_t i) { return i < a.size() ? a[i].toString() : QString(); }
inline int16_t maskArgInt(const com::Args& a, size_t i) { return i < a.size() ? int16_t(a[i].toInteger()) : int16_t(0); }
inline bool maskArgBool(const com::Args& a, size_t i) { return i < a.size() && a[i].toBool(); }

}  // namespace zarp::control
