#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>

namespace zarp::mask {

/// The mask control's in-process entry for many grid rows at once: a
/// report's lines reach the grid in one call instead of one late-bound
/// AddScroll each. Reached with qobject_cast on the control; hosts keep
/// AddScroll by name.
class IScrollRows {
public:
    virtual ~IScrollRows() = default;
    /// AddScroll of each line of rows in their order into grid nIndex, the
    /// grid left as those calls leave it.
    virtual void AddScrollRows(int16_t nIndex, const QStringList& rows) = 0;
};

}  // namespace zarp::mask

Q_DECLARE_INTERFACE(zarp::mask::IScrollRows, "zarp.mask.IScrollRows/1")
