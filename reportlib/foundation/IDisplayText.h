#pragma once

#include <QString>

#include <cstdint>

namespace zarp::foundation {

/// What the report object needs of a header text block: a list of
/// "label:value" entries that it fills and asks to be drawn. The drawing
/// block (DisplayText, foundation_ui) implements it; the headless model
/// and its tests only see this.
class IDisplayText {
public:
    virtual ~IDisplayText() = default;
    /// Empties the entry list.
    virtual void Clear() = 0;
    /// Appends one entry (a label and a value separated by the first ":")
    /// in a colour number; entries after the 50th are ignored.
    virtual void AddSpec(const QString& sText, int32_t nColour) = 0;
    /// Draws the collected entries.
    virtual void Display() = 0;
    /// While held (a report being read fills the block several times
    /// over), Display only notes that it was asked; the last release draws
    /// once what was asked for. Holds nest.
    virtual void holdDrawing() {}
    virtual void releaseDrawing() {}
};

}  // namespace zarp::foundation
