// DFQ files as the transfer-file control imports them: any bytes give either
// every characteristic line or nothing at all (a file the host is told it
// could not read); the same lines written with LF or CR LF read the same.
#include "fuzz/FuzzEnv.h"

#include "maskctl/transfer/RivoDfq.h"

using zarp::mask::transfer::RivoDfq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto lines = RivoDfq::read(zarp::fuzz::writeInput(QStringLiteral("import.dfq"), data, size));
    if (!lines)
        return 0;
    if (lines->isEmpty())
        zarp::fuzz::fail("a read file gave no line; the host would hear nothing but the end");
    for (const QString& line : *lines)
        if (!line.isEmpty() && !line.endsWith(u'$'))
            zarp::fuzz::fail("a characteristic line does not end with its last item", line);
    QByteArray lf = bytes;
    lf.replace("\r\n", "\n");
    if (RivoDfq::read(zarp::fuzz::writeInput(QStringLiteral("import_lf.dfq"), reinterpret_cast<const uint8_t*>(lf.constData()), size_t(lf.size()))) != lines)
        zarp::fuzz::fail("LF line ends read otherwise than CR LF");
    return 0;
}
