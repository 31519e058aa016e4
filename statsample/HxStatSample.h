#pragma once

namespace zarp::com {
class ComModule;
}

namespace zarp::statsample {

/// The library's module: its classes, object count and registration.
com::ComModule& module();

}  // namespace zarp::statsample
