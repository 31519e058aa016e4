#pragma once

#include "maskctl/mask/MaskSurface.h"
#include "platform/com/MemberTable.h"

#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask {

class FieldInput;
class GridEditor;
class MaskControl;
struct MaskBuilderState;
struct MaskLook;

/// What the grid editor needs of the control it sits in: its sibling parts
/// (field input, the mask builder's data and controls), the prompter and the
/// control's events. The control implements it, so the grid knows nothing
/// of the control above it.
class IGridHost {
public:
    /// The grid editor the host holds (for the member rows, which get the control).
    virtual GridEditor& grid() = 0;
    virtual FieldInput& input() = 0;
    virtual const MaskBuilderState& maskState() const = 0;
    virtual const MaskLook& maskLook() const = 0;
    /// The control loaded for a definition, or null.
    virtual MaskControl* maskControl(MaskArray array, int16_t index) const = 0;
    virtual platform::Prompter& prompter() const = 0;
    virtual void raise(com::DispId id, com::Args& args) = 0;
    virtual void raise(com::DispId id) = 0;

protected:
    ~IGridHost() = default;
};

}  // namespace zarp::mask
