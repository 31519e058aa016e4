#pragma once

#include "platform/text/CompactText.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace zarp::mask {

/// The mask control's in-process entry for many grid rows at once: a
/// report's lines reach the grid in one call instead of one late-bound
/// AddScroll each. Reached with qobject_cast on the control; hosts keep
/// AddScroll by name.
class IScrollRows {
public:
    virtual ~IScrollRows() = default;
    /// AddScroll of each line of rows in their order into grid nIndex, the
    /// grid left as those calls leave it. The lines come as the report
    /// keeps them: a row shown as its line keeps the report's buffer.
    virtual void AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows) = 0;
};

}  // namespace zarp::mask

Q_DECLARE_INTERFACE(zarp::mask::IScrollRows, "zarp.mask.IScrollRows/1")
