#pragma once

#include "reportlib/model/clsStichprobeWert.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::model {

/// The measured values of one nest (cavity), regrouped by the IQS import.
class clsNest {
public:
    /// Appends a value.
    void setIstWert(const QString& value);
    /// Value nr (0-based); the empty text at nr = CountIstWert(); other nr
    /// outside throw vb::VbError 9.
    QString getIstWert(int16_t nr) const;
    int16_t CountIstWert() const { return static_cast<int16_t>(m_values.size()); }
    /// All values, each followed by one blank.
    QString getNestWerte() const;

private:
    std::vector<clsStichprobeWert> m_values;
};

}  // namespace zarp::model
