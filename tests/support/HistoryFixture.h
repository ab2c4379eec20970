#pragma once

// The history as the program builds it, on a real store in a temporary home
// over fakes of the desktop: copies made by other programs go through the
// capture into History::add.

#include "app/manager/ClipboardManager.h"
#include "core/clipboard/Clipboard.h"
#include "core/history/History.h"
#include "core/notifications/Notifier.h"
#include "core/popup/AppState.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/QtPrinting.h"
#include "support/TemporaryHome.h"
#include "support/TestData.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pastiva::test {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The program's clipboard manager over fakes: copies made by other programs
// go through the capture into History::add.
class HistoryFixture : public testing::Test {
protected:
    HistoryFixture() { m_manager->loadHistory(); }

    Defaults &defaults() { return m_manager->defaults(); }
    History &history() { return m_appState->history(); }

    void copy(const QByteArray &text) { copy({item({{PasteboardType::string(), text}})}); }
    void copy(const QList<PasteboardItem> &items)
    {
        m_pasteboard.simulateCopy(items);
        // Checks at once, so a test need not wait for the change to be noticed.
        m_clipboard->checkForChangesInPasteboard();
    }
    QStringList titles(const Decorators &decorators) const
    {
        QStringList titles;
        for (const auto &decorator : decorators)
            titles << decorator->title();
        return titles;
    }
    QStringList shortcutTexts(const Decorators &decorators) const
    {
        QStringList texts;
        // Index 1 is the second shortcut, so a list that is not empty must hold at least two. A
        // decorator without shortcuts gives "-", which keeps the texts aligned with the
        // decorators.
        for (const auto &decorator : decorators)
            texts << (decorator->shortcuts().isEmpty() ? u"-"_s : decorator->shortcuts()[1].description(m_mapper));
        return texts;
    }
    QString firstTitle() { return history().items().isEmpty() ? QString() : history().items().first()->title(); }
    DecoratorPtr byTitle(const QString &title)
    {
        // Searches all() where firstTitle() reads items(). The first match wins when titles
        // repeat, and null means no match.
        for (const auto &decorator : history().all()) {
            if (decorator->title() == title)
                return decorator;
        }
        return nullptr;
    }
    void pin(const QString &title)
    {
        history().togglePin(byTitle(title));
        // Runs the blocks that fall due within a second of fake time, before the event loop gets
        // its turn.
        m_clock.advance(1s);
        QCoreApplication::processEvents(); // the decorator follows its new pin
    }

    TemporaryHome m_home;
    FakePlatform m_platform;
    FakeScheduler m_clock;
    // Choosing an item only copies it, as where no keystroke can be sent.
    std::unique_ptr<ClipboardManager> m_manager = create(m_platform.services(false), m_clock);
    // The fakes and the manager's parts, by the names the tests use.
    FakePasteboard &m_pasteboard = m_platform.pasteboard;
    FakeKeyCodeMapper &m_mapper = m_platform.keyCodeMapper;
    FakeSoundPlayer &m_sounds = m_platform.sounds;
    FakeNotificationService &m_notifications = m_platform.notifications;
    Storage *m_storage = &m_manager->storage();
    Clipboard *m_clipboard = &m_manager->clipboard();
    AppState *m_appState = &m_manager->appState();
    Notifier &m_notifier = m_manager->notifier();
    PresentationContext &m_presentation = m_manager->presentation();

private:
    static std::unique_ptr<ClipboardManager> create(const PlatformServices &platform, FakeScheduler &clock)
    {
        QString error;
        auto manager = ClipboardManager::create(platform, ClipboardManager::Places::standard(), clock, &error);
        if (!manager) {
            ADD_FAILURE() << error.toStdString();
            std::abort(); // nothing the tests do works without the store
        }
        return manager;
    }
};

} // namespace pastiva::test
