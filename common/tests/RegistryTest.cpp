/*
 * Writes a text, an empty text, a number and a binary value to the machine store and reads them
 * back through Registry. Each case goes through RegWertLesen, which returns a status and fills a
 * holder, and then through RegLesen, which returns only a Variant. The writes come first and must
 * succeed, because the cases depend on what they left under the one shared key.
 */
#include "CommonTestEnv.h"

#include "platform/registry/RegistryStore.h"
#include "common/Registry.h"

using namespace zarp::common;
using zarp::platform::RegistryStore;
using zarp::platform::RegType;
using zarp::platform::RegValue;
using zarp::vb::Variant;
using zarp::vb::VarType;

namespace {

using RegistryTest = testenv::CommonTest;

const QString kKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings");

}  // namespace

TEST_F(RegistryTest, ReadsTextsAndNumbersAndNothingElse)
{
    RegistryStore& m = RegistryStore::machine();
    ASSERT_TRUE(m.setString(kKey, QStringLiteral("zarp_formspath"), QStringLiteral("C:\\Daten\\")));
    ASSERT_TRUE(m.setString(kKey, QStringLiteral("leer"), QString()));
    // The top bit is set, so as a signed 32-bit number this is -2147483648 + 1 = -2147483647.
    ASSERT_TRUE(m.setDword(kKey, QStringLiteral("zahl"), qint32(0x80000001)));
    RegValue raw;
    raw.type = RegType::Binary;
    raw.raw = QByteArray("\x01\x02", 2);
    ASSERT_TRUE(m.setValue(kKey, QStringLiteral("roh"), raw));

    struct Case {
        const char* name;
        QString key;
        QString value;
        int32_t status;
        Variant expected;
    };
    // The first case asks in capitals for a name stored in small letters, so names must match
    // regardless of case. A missing key differs from a missing value: the failed open shows up as
    // an invalid handle.
    const Case cases[] = {
        {"text", kKey, QStringLiteral("ZARP_FORMSPATH"), 0, Variant(QStringLiteral("C:\\Daten\\"))},
        {"empty text", kKey, QStringLiteral("leer"), 0, Variant(QString())},
        {"negative number", kKey, QStringLiteral("zahl"), 0, Variant(int32_t(-2147483647))},
        {"other type", kKey, QStringLiteral("roh"), Registry::TYPE_NOT_HANDLED, Variant(QStringLiteral("untouched"))},
        {"missing value", kKey, QStringLiteral("fehlt"), Registry::ERROR_FILE_NOT_FOUND, Variant(QStringLiteral("untouched"))},
        {"missing key", kKey + QStringLiteral("\\Nix"), QStringLiteral("Path"), Registry::ERROR_INVALID_HANDLE,
         Variant(QStringLiteral("untouched"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset text reveals a read that fails but still writes to the holder.
        Variant holder(QStringLiteral("untouched"));
        EXPECT_EQ(Registry::RegWertLesen(Registry::open(Registry::Root::LocalMachine, c.key), c.value, holder), c.status);
        EXPECT_EQ(holder, c.expected);
        // RegLesen gives the value or nothing.
        const Variant read = Registry::RegLesen(Registry::Root::LocalMachine, c.key, c.value);
        if (c.status == 0)
            EXPECT_EQ(read, c.expected);
        else
            EXPECT_EQ(read.type(), VarType::Empty);
    }
    EXPECT_EQ(Registry::RegLesen(Registry::Root::LocalMachine, kKey, QStringLiteral("zahl")).type(), VarType::Long);
    // The roots are separate stores; nothing converts to the empty text.
    EXPECT_EQ(Registry::RegLesen(Registry::Root::CurrentUser, kKey, QStringLiteral("zarp_formspath")).toString(), QString());
}
