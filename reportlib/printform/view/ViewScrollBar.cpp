/*
 * Each setter stores its value and signals it; range changes also pass the position through
 * setValue, which pulls it into the new limits.
 */
#include "reportlib/printform/view/ViewScrollBar.h"

#include <algorithm>

namespace zarp::printform {

void ViewScrollBar::setMinimum(int v)
{
    m_min = v;
    emit changed();
    setValue(m_value);
}

void ViewScrollBar::setMaximum(int v)
{
    m_max = v;
    emit changed();
    setValue(m_value);
}

void ViewScrollBar::setValue(int v)
{
    // std::clamp needs ordered limits, and the minimum may exceed the maximum between two setter
    // calls.
    const int low = std::min(m_min, m_max);
    const int high = std::max(m_min, m_max);
    v = std::clamp(v, low, high);
    // An unchanged position stays silent.
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged(v);
}

void ViewScrollBar::setSingleStep(int v)
{
    m_small = v;
    emit changed();
}

void ViewScrollBar::setPageStep(int v)
{
    m_large = v;
    emit changed();
}

void ViewScrollBar::setVisible(bool v)
{
    m_visible = v;
    emit changed();
}

}  // namespace zarp::printform
