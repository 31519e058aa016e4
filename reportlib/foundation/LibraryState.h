#pragma once

namespace zarp::foundation {

/// The one accessor to the library-wide state of the report library: each
/// concern keeps its variables in a bag of its own (LibraryPaths,
/// HostModes, PageSwitches, ...), declared in its own small header, so that
/// a new flag recompiles only the files that read that bag. The model's
/// ReportSession and ReportModelState, the measured values' ValuesState and
/// the control's ControlState are bags too; their named accessors
/// (session(), controlSession(), modelState(), valuesState(),
/// controlState()) reach the same storage. A bag starts empty, false or 0 when
/// the library loads, is shared by all the library's controls on the one
/// user-interface thread and is never saved; a host flag, once set, stays
/// set. Each shared library that links the foundation has its own bags.
///
/// A bag's header declares `template <> Bag& lib<Bag>();`, its source file
/// defines it with ZARP_LIBRARY_BAG(Bag) (LibraryBag.h).
template <class Bag>
Bag& lib();

/// Back to the state of a freshly loaded library (tests): every bag, the
/// shared settings (commonState()) and language 0 included.
void resetLibraryState();

}  // namespace zarp::foundation
