// Code-page files (".cpg"): any bytes become a code page; every character it
// answers for must map back to itself, as the PDF writer reads the same file.
#include "fuzz/FuzzEnv.h"

#include "platform/pdf/CEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    zarp::pdf::CEncoding table;
    table.InitFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (int c = 1; c <= 255; ++c) {
        const uint16_t u = table.unicodeOf(uint8_t(c));
        if (u == 0)
            continue;
        const int16_t b = table.CodeChar(u);
        if (b <= 0 || b > 255 || table.unicodeOf(uint8_t(b)) != u)
            zarp::fuzz::fail("a character does not map back", QString::number(u));
        if (b > c)
            zarp::fuzz::fail("not the lowest byte for a character", QString::number(u));
    }
    if (table.CodeChar(0) != 0)
        zarp::fuzz::fail("character 0 has a byte");
    for (int c = 1; c < table.identityLimit(); ++c)
        if (table.unicodeOf(uint8_t(c)) != c)
            zarp::fuzz::fail("identity limit too high");
    return 0;
}
