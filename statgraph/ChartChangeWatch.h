#pragma once

#include <QMetaObject>

namespace zarp::com {
class ComObject;
}

namespace zarp::statgraph {

/// Follows the chart a picture painted last: a change of its classed sample
/// or of its scales means the kept bitmap must be drawn again.
class ChartChangeWatch {
public:
    ChartChangeWatch() = default;
    ~ChartChangeWatch();
    ChartChangeWatch(const ChartChangeWatch&) = delete;
    ChartChangeWatch& operator=(const ChartChangeWatch&) = delete;

    /// Starts following `chart` unless it is the one followed already.
    void follow(com::ComObject& chart);

    bool redrawNeeded() const { return m_redraw; }
    void requestRedraw() { m_redraw = true; }
    void redrawn() { m_redraw = false; }

private:
    bool m_redraw = true;
    const com::ComObject* m_chart = nullptr;
    QMetaObject::Connection m_connection;
};

}  // namespace zarp::statgraph
