#pragma once

namespace zarp::foundation::MSubclass {

/// The first value when it is greater than the second, else the second
/// (so a tie gives the second).
template <class T>
const T& MaxVariant(const T& a, const T& b)
{
    return b < a ? a : b;
}

/// The first value when it is less than the second, else the second.
template <class T>
const T& MinVariant(const T& a, const T& b)
{
    return a < b ? a : b;
}

}  // namespace zarp::foundation::MSubclass
