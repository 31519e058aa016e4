#pragma once

namespace zarp::vb {

/// Runs one step of a routine whose steps each ignore their own failure
/// (start-up, shutdown and most event handlers of the controls): what the
/// step did before it failed stays, and the routine goes on.
template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

}  // namespace zarp::vb
