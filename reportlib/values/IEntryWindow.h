#pragma once

#include <functional>
#include <memory>

namespace zarp::values {

class ZarpWerteModel;

/// The measured-value entry window as the report control holds it while it
/// is open, without its widgets. The widget library installs the maker when
/// it loads (frmZarpWerte::install); the control makes the window over the
/// model before it sets the inputs, so that the grid editor they build has
/// its place in it.
class IEntryWindow {
public:
    virtual ~IEntryWindow() = default;
    /// Shows the window modally; returns when it was hidden.
    virtual void showModal() = 0;

    using Maker = std::function<std::unique_ptr<IEntryWindow>(ZarpWerteModel&)>;
    static void install(Maker maker);
    /// A window over the model; null while no widget library installed a
    /// maker (the control then leaves the cell as it was).
    static std::unique_ptr<IEntryWindow> make(ZarpWerteModel& model);
};

}  // namespace zarp::values
