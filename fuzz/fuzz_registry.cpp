// The registry store's file form: whatever a file holds, the store's view
// of it survives being written and read again.
#include "fuzz/FuzzEnv.h"

#include "platform/registry/RegistryStore.h"

using zarp::platform::RegistryStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const RegistryStore::Document first = RegistryStore::parseBytes(bytes);
    const QByteArray written = RegistryStore::serializeBytes(first);
    const RegistryStore::Document second = RegistryStore::parseBytes(written);
    if (!(first == second))
        zarp::fuzz::fail("parse, serialize, parse changes the store",
                         RegistryStore::serialize(first) + QStringLiteral("\n---\n") + RegistryStore::serialize(second));
    if (RegistryStore::serializeBytes(second) != written)
        zarp::fuzz::fail("serializing again gives another file");
    return 0;
}
