// The registry store's file form: whatever a file holds, the store's view
// of it survives being written and read again.
#include "fuzz/FuzzEnv.h"

#include "platform/registry/RegistryStore.h"

using zarp::platform::RegistryStore;

namespace {

QString describe(const RegistryStore::KeyMap& keys) { return RegistryStore::serialize(keys); }

bool sameKeys(const RegistryStore::KeyMap& a, const RegistryStore::KeyMap& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.name != j->second.name || i->second.values != j->second.values)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > zarp::fuzz::kMaxInput)
        return -1;
    zarp::fuzz::initialise();
    // The store reads its files as UTF-8.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const RegistryStore::KeyMap first = RegistryStore::parse(text);
    const QString written = RegistryStore::serialize(first);
    const RegistryStore::KeyMap second = RegistryStore::parse(written);
    if (!sameKeys(first, second))
        zarp::fuzz::fail("parse, serialize, parse changes the store", describe(first) + QStringLiteral("\n---\n") + describe(second));
    if (RegistryStore::serialize(second) != written)
        zarp::fuzz::fail("serializing again gives another file");
    return 0;
}
