#pragma once

#include <QString>

namespace zarp::cad {

/// What the drawing window reads from the report control that opened it:
/// the values the control keeps once for the whole library. The window
/// keeps no copy; it asks each time it needs one.
class CadWindowHost {
public:
    virtual ~CadWindowHost() = default;
    /// The folder for stamped drawings (the user's "CADStempelPath"); empty
    /// means the drawing's own folder.
    virtual QString stampFolder() const { return {}; }
    /// Show the drawing inverted.
    virtual bool viewInverse() const { return false; }
    /// The window unloads: a view-only window of the control is no longer open.
    virtual void viewerClosed() {}
};

}  // namespace zarp::cad
