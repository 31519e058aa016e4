#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <functional>

namespace zarp::foundation {

/// Lets resetLibraryState() put a bag back to its loaded state; a bag
/// registers itself when it is first reached (one never reached is still
/// in that state).
void registerLibraryBag(std::function<void()> reset);

/// Storage of one bag; only ZARP_LIBRARY_BAG uses it.
template <class Bag>
class LibraryBagSlot {
public:
    LibraryBagSlot() { registerLibraryBag([this] { m_bag = Bag(); }); }
    Bag& get() { return m_bag; }

private:
    Bag m_bag;
};

}  // namespace zarp::foundation

/// Defines lib<Bag>() in the bag's source file (at global scope, Bag fully
/// qualified).
#define ZARP_LIBRARY_BAG(Bag)                                 \
    template <>                                               \
    Bag& zarp::foundation::lib<Bag>()                         \
    {                                                         \
        static zarp::foundation::LibraryBagSlot<Bag> slot;    \
        return slot.get();                                    \
    }
