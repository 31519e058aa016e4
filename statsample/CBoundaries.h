/*
 * Keeps class boundaries and their flags in two parallel lists, which clients read and change
 * through Value, letValue and Count.
 */
#pragma once

#include "platform/com/ComObject.h"
#include "statsample/IBoundaries.h"

#include <vector>

namespace zarp::statsample {

/// Boundaries: strictly ascending class boundaries with their flags.
class CBoundaries : public com::ComObject, public IBoundaries {
    Q_OBJECT
    Q_INTERFACES(zarp::statsample::IBoundaries)
public:
    CBoundaries();

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    vb::Variant Value(const vb::Variant& index = vb::Variant::missing()) const override;
    void letValue(const vb::Variant& index, const vb::Variant& value) override;
    int32_t Count() const override { return int32_t(m_values.size()); }

signals:
    void BoundariesChanged();

private:
    void replaceAll(const vb::Variant& value);

    // Has no duplicates. Entry i belongs to m_flags[i], so both lists must change length together.
    std::vector<double> m_values;
    std::vector<int32_t> m_flags;  // 0 or 1
};

}  // namespace zarp::statsample
