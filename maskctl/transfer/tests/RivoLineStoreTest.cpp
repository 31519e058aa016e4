// The transfer-file control's line store on its own: every line kept in
// order, the store growing by 1000 with always one free slot.
#include "maskctl/transfer/Rivo.h"
#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

namespace rivo_line_store_tests {

class RivoLineStore : public zarp::testing::IsolatedTest {
protected:
    RivoLineStore() : IsolatedTest(true) {}
};

TEST_F(RivoLineStore, GrowsByOneThousandKeepingEveryLine)
{
    zarp::mask::transfer::Rivo rivo;
    EXPECT_EQ(rivo.lineCapacity(), 1000);
    for (int i = 0; i < 999; ++i)
        rivo.AddData(QString::number(i));
    EXPECT_EQ(rivo.lineCapacity(), 1000);
    rivo.AddData(QStringLiteral("999"));
    EXPECT_EQ(rivo.lineCapacity(), 2000);
    EXPECT_EQ(rivo.lineCount(), 1000);
    EXPECT_EQ(int(rivo.lines().size()), 1000);
    EXPECT_EQ(rivo.austausch().lineCount(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(rivo.lines()[size_t(i)], QString::number(i));
    // Byte order mark, then each line in UTF-16 with CR LF.
    EXPECT_EQ(rivo.bytesRequired(), 2 + 10 * 6 + 90 * 8 + 900 * 10);
    EXPECT_EQ(rivo.part(QStringLiteral("txtPlatz")).text, QStringLiteral(" 10"));
}

}  // namespace rivo_line_store_tests
