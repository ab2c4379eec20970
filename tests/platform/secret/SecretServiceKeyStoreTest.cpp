#include "platform/secret/SecretServiceKeyStore.h"

#include "support/GnomeKeyring.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using State = KeyStore::State;

namespace {

// Every test runs in a process of its own (ctest), so each gets its own
// keyring as the process's session bus.
class SecretServiceKeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keyring.isRunning());
        keyring.useAsSessionBus();
    }

    test::GnomeKeyring keyring;
    SecretServiceKeyStore store;
    const QByteArray key = QByteArray("\x00\x01\xfe\xff 32 bytes of a key, binary..", 32);
};

TEST_F(SecretServiceKeyStoreTest, KeepsAKeyUnderItsIdOnly)
{
    EXPECT_EQ(store.read(u"history-1"_s).state, State::missing);
    QString error;
    ASSERT_TRUE(store.store(u"history-1"_s, key, &error)) << error.toStdString();

    const auto found = store.read(u"history-1"_s);
    EXPECT_EQ(found.state, State::found);
    EXPECT_EQ(found.key, key);
    EXPECT_EQ(store.read(u"history-2"_s).state, State::missing);
    // A second store under the same id replaces the key, not adds one.
    const QByteArray other(32, 'k');
    ASSERT_TRUE(store.store(u"history-1"_s, other, &error)) << error.toStdString();
    EXPECT_EQ(store.read(u"history-1"_s).key, other);
}

TEST_F(SecretServiceKeyStoreTest, ALockedKeyringIsSaidLockedAndTakesNoKey)
{
    QString error;
    ASSERT_TRUE(store.store(u"history-1"_s, key, &error)) << error.toStdString();
    ASSERT_TRUE(keyring.lock());

    // Answered at once, without a prompt nobody could see.
    for (const auto *id : {"history-1", "history-2"}) {
        const auto answer = store.read(QString::fromLatin1(id));
        EXPECT_EQ(answer.state, State::locked) << id;
        EXPECT_TRUE(answer.key.isEmpty()) << id;
    }
    EXPECT_FALSE(store.store(u"history-2"_s, key, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SecretServiceKeyStoreAbsentTest, NoKeyringIsUnavailableWithAReason)
{
    // A session bus without a keyring, which cannot start one.
    test::PrivateBus bus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    SecretServiceKeyStore store;
    const auto answer = store.read(u"history-1"_s);
    EXPECT_EQ(answer.state, State::unavailable);
    EXPECT_FALSE(answer.reason.isEmpty());
    QString error;
    EXPECT_FALSE(store.store(u"history-1"_s, QByteArray(32, 'k'), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
