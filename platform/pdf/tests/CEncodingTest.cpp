#include "platform/pdf/CEncoding.h"
#include "platform/pdf/CodePages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iconv.h>

using zarp::pdf::CEncoding;

namespace {

CEncoding table(const char* text)
{
    CEncoding e;
    e.InitFromBytes(QByteArray(text));
    return e;
}

}  // namespace

TEST(CEncodingTest, IdentityLimitAndSearch)
{
    QByteArray all;
    for (int c = 1; c <= 255; ++c)
        all += QStringLiteral("0x%1 0x%2\n").arg(c, 4, 16, QChar(u'0')).arg(c, 2, 16, QChar(u'0')).toLatin1();
    CEncoding identity;
    identity.InitFromBytes(all);
    EXPECT_EQ(identity.identityLimit(), 0);
    EXPECT_EQ(identity.CodeChar(0x41), 0x41);
    EXPECT_EQ(identity.CodeChar(0xFF), 0xFF);
    EXPECT_EQ(identity.CodeChar(0x100), 0);
    EXPECT_EQ(identity.CodeChar(0), 0);

    // 1 to 127 themselves, 128 the euro sign; CR, LF and CR LF mixed.
    QByteArray euro;
    for (int c = 1; c <= 127; ++c)
        euro += QStringLiteral("0x%1\t0x%2%3").arg(c, 4, 16, QChar(u'0')).arg(c, 2, 16, QChar(u'0')).arg(c % 3 == 0 ? "\r" : c % 3 == 1 ? "\n" : "\r\n").toLatin1();
    euro += "0x20AC 0x80\n";
    CEncoding e;
    e.InitFromBytes(euro);
    EXPECT_EQ(e.identityLimit(), 128);
    EXPECT_EQ(e.CodeChar(0x41), 0x41);
    EXPECT_EQ(e.CodeChar(0x20AC), 0x80);
}

TEST(CEncodingTest, LinesAreReadAsDescribed)
{
    struct Case {
        const char* text;
        uint16_t unicode;
        int16_t expected;
    } cases[] = {
        {"0x0041 0x05\n", 0x41, 5},                           // code 1 undefined: search
        {"0x00E9 0x30\n0x00E9 0x20\n", 0xE9, 0x20},            // lower byte code wins
        {"0x00E9 0x20\n0x00FC 0x20\n", 0xE9, 0x20},            // first line for a byte wins
        {"0x00E9 0x20\n0x00FC 0x20\n", 0xFC, 0},
        {"% 0x00E9 0x20\n", 0xE9, 0},                          // comment
        {"0x00E9\n", 0xE9, 0},                                 // one field only
        {"0X00E9 0X20\n", 0xE9, 0},                            // upper-case X is no field
        {"0x0000 0x20\n0x00E9 0x00\n", 0xE9, 0},               // zero values change nothing
        {"0x9A5B 0xA1 % CJK\n", 0x9A5B, 0xA1},                 // from U+8000 up
        {"0x 0 4 1 0x22\n", 0x04, 0x22},                       // four characters, blanks skipped
        {"0x00e9 0x2g\n", 0xE9, 2},                            // reading stops at a non-digit
        {"0x120x41\n", 0x120, 0},                              // the byte field starts five characters on
        {"0x120x41\n", 0x12, 0},
        {"0x0120x41\n", 0x120, 0x41},                          // ... as here
    };
    for (const Case& c : cases)
        EXPECT_EQ(table(c.text).CodeChar(c.unicode), c.expected) << c.text;
    CEncoding missing;
    missing.Init(QStringLiteral("/nonexistent/none.cpg"));
    EXPECT_EQ(missing.CodeChar(u'A'), 0);
    EXPECT_EQ(missing.identityLimit(), 1);

    // A file of any size is read: here 16 MB, its mapping first and the
    // rest one long line of zero bytes (sparse, costs no disk).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile big(dir.filePath(QStringLiteral("big.cpg")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("0x20AC 0x80\n");
    ASSERT_TRUE(big.resize(qint64(1) << 24));
    big.close();
    CEncoding e;
    e.Init(big.fileName());
    EXPECT_EQ(e.CodeChar(0x20AC), 0x80);
}

TEST(CEncodingTest, GeneratedTablesAgreeWithIconvForEveryByte)
{
    const QDir folder(QStringLiteral(ZARP_CODEPAGE_DIR));
    for (const auto& page : zarp::pdf::kCodePageFiles) {
        CEncoding e;
        e.Init(folder.filePath(QString::fromLatin1(page.file)));
        iconv_t cd = iconv_open("UTF-16LE", page.iconvName);
        ASSERT_NE(cd, iconv_t(-1)) << page.iconvName;
        for (int b = 1; b <= 255; ++b) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char in[1] = {char(b)};
            char16_t out[4] = {};
            char* pin = in;
            char* pout = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            const bool ok = iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1);
            iconv(cd, nullptr, nullptr, &pout, &outLeft);
            const size_t units = (sizeof out - outLeft) / 2;
            const uint16_t expected = ok && units == 1 ? uint16_t(out[0]) : 0;
            EXPECT_EQ(e.unicodeOf(uint8_t(b)), expected) << page.file << " byte " << b;
        }
        iconv_close(cd);
    }
}
