/*
 * Checks how several kinds of tray host are reported as one, using two fakes and a log of the
 * signals sent. Hosts builds the combination and keeps pointers to the fakes, so that a test
 * changes one kind and then looks at the combined state and at the order in the log.
 */
#include "platform/AnyTrayHostPresence.h"

#include "platform/fake/FakeTrayHostPresence.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// An XEmbed tray, known at once, and a StatusNotifierItem host, known once
// the bus answers, as the program has them.
struct Hosts {
    Hosts()
    {
        auto xembed = std::make_unique<FakeTrayHostPresence>();
        auto statusNotifier = std::make_unique<FakeTrayHostPresence>(false, false);
        // The plain pointers are taken before the fakes are moved into the vector, which leaves
        // the local owners empty. The locals hide the members of the same name, hence this->.
        this->xembed = xembed.get();
        this->statusNotifier = statusNotifier.get();
        std::vector<std::unique_ptr<TrayHostPresence>> kinds;
        kinds.push_back(std::move(xembed));
        kinds.push_back(std::move(statusNotifier));
        any = std::make_unique<AnyTrayHostPresence>(std::move(kinds));
        // The handlers write to this object's log through this, so a Hosts must stay where it was
        // built.
        QObject::connect(any.get(), &TrayHostPresence::appeared, [this] { told << u"appeared"_s; });
        QObject::connect(any.get(), &TrayHostPresence::settled, [this] { told << u"settled"_s; });
    }

    // Owned by any; both pointers are valid only as long as it lives.
    FakeTrayHostPresence *xembed;
    FakeTrayHostPresence *statusNotifier;
    std::unique_ptr<AnyTrayHostPresence> any;
    QStringList told;
};

TEST(AnyTrayHostPresenceTest, SettlesWithTheLastKindAfterTellingOfItsHost)
{
    for (const bool hostOnTheBus : {false, true}) {
        SCOPED_TRACE(hostOnTheBus);
        Hosts hosts;
        EXPECT_FALSE(hosts.any->isSettled());
        EXPECT_FALSE(hosts.any->isPresent());

        // One kind is settled from the start, so this answer completes the whole. With a host,
        // "appeared" must come before "settled", so that a listener to the latter finds the
        // presence already told.
        hosts.statusNotifier->settle(hostOnTheBus);
        EXPECT_TRUE(hosts.any->isSettled());
        EXPECT_EQ(hosts.any->isPresent(), hostOnTheBus);
        const QStringList told = hostOnTheBus ? QStringList{u"appeared"_s, u"settled"_s} : QStringList{u"settled"_s};
        EXPECT_EQ(hosts.told, told);
    }
}

TEST(AnyTrayHostPresenceTest, TellsOfAHostOnlyWhenNoneOfAnyKindWasThere)
{
    Hosts hosts;
    hosts.statusNotifier->settle(false);
    // Drops the "settled" from the setup, so that the log holds only what follows.
    hosts.told.clear();

    hosts.xembed->setPresent(true);
    EXPECT_TRUE(hosts.any->isPresent());
    hosts.statusNotifier->setPresent(true);
    EXPECT_EQ(hosts.told, QStringList{u"appeared"_s}) << "a second kind of host is no news";

    // Both go, silently; a host that comes next is news again.
    hosts.xembed->setPresent(false);
    hosts.statusNotifier->setPresent(false);
    EXPECT_FALSE(hosts.any->isPresent());
    hosts.xembed->setPresent(true);
    EXPECT_EQ(hosts.told, (QStringList{u"appeared"_s, u"appeared"_s}));
}

} // namespace
