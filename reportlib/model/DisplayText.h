#pragma once

#include <QString>

#include <cstdint>

namespace zarp::model {

/// The header display above the form view: a short list of "label:value"
/// entries drawn in columns. The defect-history library supplies the drawing
/// one; the report object only collects entries and asks it to draw.
class DisplayText {
public:
    virtual ~DisplayText() = default;
    /// Empties the entry list.
    virtual void Clear() = 0;
    /// Appends one entry (a label and a value separated by the first ":")
    /// in a 32-bit colour; entries after the 50th are ignored.
    virtual void AddSpec(const QString& sText, int32_t nColour) = 0;
    /// Draws the collected entries.
    virtual void Display() = 0;
};

}  // namespace zarp::model
