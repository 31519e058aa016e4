/*
 * Checks the MD5 class against fixed digests and against Qt's own MD5. The same bytes go in as a
 * string, as a file written by the test, and piece by piece, and all three routes must give the
 * same uppercase hex text. The piecewise route needs its calls in order: MD5Init, then MD5Update
 * for each piece, then MD5Final before GetValues is read. Later tests pin the starting state, the
 * text conversion, the error numbers, the rotation and the longest input accepted.
 */
#include "FoundationTestEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/MD5.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <functional>

using namespace zarp::foundation;
using zarp::vb::VbError;

namespace {

using Md5 = testenv::FoundationTest;

// Uppercase, because the comparison with the class's hex text is case-sensitive.
QString reference(const QByteArray& data) { return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper()); }

// The sizes in pieces must not add up to more than the data. What they leave over goes in as a
// last update, even if it is empty: 200 bytes with {10, 54} become updates of 10, 54 and 136.
QString streamed(const QByteArray& data, const QList<int>& pieces)
{
    MD5 md5;
    md5.MD5Init();
    int pos = 0;
    for (int n : pieces) {
        md5.MD5Update(n, data.mid(pos, n));
        pos += n;
    }
    md5.MD5Update(int32_t(data.size() - pos), data.mid(pos));
    md5.MD5Final();
    return md5.GetValues();
}

}  // namespace

TEST_F(Md5, MatchesRfc1321Suite)
{
    struct Case {
        const char* message;
        const char* digest;
    };
    // The 62-character message fills one 64-byte block so far that the padding byte and 8 length
    // bytes (71 in all) spill into a second; the 80-character one spans two blocks by itself.
    const Case suite[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    const QString file = path(QStringLiteral("m.txt"));
    for (const Case& c : suite) {
        SCOPED_TRACE(c.message);
        const QByteArray bytes(c.message);
        writeBytes(file, bytes);
        EXPECT_EQ(MD5().DigestStrToHexStr(QString::fromLatin1(bytes)), QLatin1String(c.digest));
        EXPECT_EQ(MD5().DigestFileToHexStr(file), QLatin1String(c.digest));
        EXPECT_EQ(streamed(bytes, {}), QLatin1String(c.digest));
    }
}

TEST_F(Md5, AgreesWithQtForEveryLengthUpTo200AndAMebibyte)
{
    auto* random = QRandomGenerator::global();
    const QString file = path(QStringLiteral("r.bin"));
    for (int length = 0; length <= 200; ++length) {
        SCOPED_TRACE(length);
        QByteArray data(length, Qt::Uninitialized);
        for (char& b : data)
            b = char(random->bounded(256));
        const QString expected = reference(data);
        writeBytes(file, data);
        EXPECT_EQ(MD5().DigestFileToHexStr(file), expected);
        // Any split into pieces gives the same digest.
        const int a = length ? int(random->bounded(length + 1)) : 0;
        // bounded() excludes its limit, so the + 1 lets b take all that a left and keeps the limit
        // above zero. With length 10 and a = 7, b is 0 to 3.
        const int b = int(random->bounded(length - a + 1));
        EXPECT_EQ(streamed(data, {a, b}), expected);
    }
    QByteArray big(1 << 20, Qt::Uninitialized);
    // fillRange counts 32-bit words, hence the size divided by 4.
    random->fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    writeBytes(file, big);
    EXPECT_EQ(MD5().DigestFileToHexStr(file), reference(big));
    // 10 + 54 completes a block exactly; 36 then leaves one partly filled when the long piece
    // arrives.
    EXPECT_EQ(streamed(big, {10, 54, 36, 100000}), reference(big));
}

TEST_F(Md5, ExposesItsStateWords)
{
    MD5 md5;
    EXPECT_EQ(md5.GetValues(), QStringLiteral("00000000000000000000000000000000"));
    md5.MD5Init();
    // Each word is written low byte first, so 0x67452301 reads 01234567.
    EXPECT_EQ(md5.GetValues(), QStringLiteral("0123456789ABCDEFFEDCBA9876543210"));
    EXPECT_EQ(md5.RegisterA(), QStringLiteral("1732584193"));
    // The registers read as signed decimals: 0xEFCDAB89 is 4023233417, less 2^32 gives -271733879.
    EXPECT_EQ(md5.RegisterB(), QStringLiteral("-271733879"));
    EXPECT_EQ(md5.RegisterC(), QStringLiteral("-1732584194"));
    EXPECT_EQ(md5.RegisterD(), QStringLiteral("271733878"));
}

TEST_F(Md5, TextsAreHashedAsOneAnsiBytePerCharacter)
{
    // Windows-1252: "Maß €" is 4D 61 DF 20 80.
    EXPECT_EQ(MD5().DigestStrToHexStr(QStringLiteral("Maß €")), reference(QByteArray("Ma\xDF \x80")));
    // A character without a code counts as "?", also each half of a pair.
    EXPECT_EQ(MD5().DigestStrToHexStr(QStringLiteral("a\u4E2D")), reference("a?"));
    EXPECT_EQ(MD5().DigestStrToHexStr(QString::fromUtf8("\xF0\x9F\x98\x80")), reference("??"));
    // A double-byte code page cannot give one byte per character.
    zarp::platform::TextFile::setAnsiCodePage(QStringLiteral("Shift_JIS"));
    try {
        MD5().DigestStrToHexStr(QStringLiteral("a\u4E2D"));
        ADD_FAILURE() << "no overflow";
    } catch (const VbError& e) {
        // Error 6 is Overflow: the two characters would take three bytes.
        EXPECT_EQ(e.number(), 6);
    }
}

TEST_F(Md5, FailuresGoToTheCaller)
{
    try {
        MD5().DigestFileToHexStr(path(QStringLiteral("missing.bfr")));
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    MD5 md5;
    md5.MD5Init();
    try {
        md5.MD5Update(5, QByteArray("abcd"));
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // Five bytes are announced but four given, which ends in error 9, Subscript out of range.
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(Md5, RotatesLeftModulo32)
{
    struct Case {
        int32_t value, bits, result, bitsAfter;
    };
    const Case cases[] = {
        {1, 1, 2, 1},
        {int32_t(0x80000001), 1, 3, 1},
        {1, 33, 2, 1},
        {0x1234, 32, 0x1234, 0},
        {0x1234, 0, 0x1234, 0},
        {0x1234, -1, 0x1234, -1},
        {int32_t(0x12345678), 8, 0x34567812, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Copies, since the call writes to both arguments: value receives the result, and bits its
        // remainder modulo 32 (33 becomes 1), while -1 stays and rotates nothing.
        int32_t value = c.value, bits = c.bits;
        EXPECT_EQ(MD5::LongLeftRotate(value, bits), c.result);
        EXPECT_EQ(value, c.result);
        EXPECT_EQ(bits, c.bitsAfter);
    }
}

TEST_F(Md5, InputsOf256MiBOrMoreAreRefusedWithAnOverflow)
{
    const auto overflows = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const VbError& e) {
            return e.number() == 6;
        }
        return false;
    };
    // The longest input still gives its digest; one byte more is refused.
    const QByteArray mebibyte(1 << 20, 'z');
    MD5 md5;
    md5.MD5Init();
    QCryptographicHash qt(QCryptographicHash::Md5);
    for (int i = 0; i < 256; ++i) {
        // 255 full pieces and one short by a byte make 268435455 bytes, or 2147483640 bits, just
        // under 2^31.
        const QByteArrayView piece = i < 255 ? QByteArrayView(mebibyte) : QByteArrayView(mebibyte).chopped(1);
        md5.MD5Update(int32_t(piece.size()), piece);
        qt.addData(piece);
    }
    // Finishing a copy leaves md5 open for the extra byte, which is refused only in MD5Final.
    MD5 longest = md5;
    longest.MD5Final();
    EXPECT_EQ(longest.GetValues(), QString::fromLatin1(qt.result().toHex().toUpper()));
    md5.MD5Update(1, "z");
    EXPECT_TRUE(overflows([&] { md5.MD5Final(); }));

    // A file of that length is refused as well.
    const QString file = path(QStringLiteral("big.bin"));
    {
        // The inner block closes the file before it is hashed.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(MD5::kMaxBytes) + 1));
    }
    EXPECT_TRUE(overflows([&] { MD5().DigestFileToHexStr(file); }));
}
