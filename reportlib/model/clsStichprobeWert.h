#pragma once

#include <QString>

namespace zarp::model {

/// One sample value of a nest.
struct clsStichprobeWert {
    QString Istwert;
};

}  // namespace zarp::model
