#pragma once

namespace zarp::mask {

/// Runs one step of a routine whose steps each ignore their own failure
/// (start-up, shutdown and most handlers of the mask control).
template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

}  // namespace zarp::mask
