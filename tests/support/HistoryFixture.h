#pragma once

// The history as the program wires it, on a real store in a temporary home
// with the fake clipboard: copies made by other programs go through the
// capture into History::add.

#include "core/clipboard/Clipboard.h"
#include "core/history/History.h"
#include "core/notifications/Notifier.h"
#include "core/popup/AppState.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "platform/fake/FakeNotificationService.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "support/FakeScheduler.h"
#include "support/QtPrinting.h"
#include "support/TemporaryHome.h"
#include "support/TestData.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace pastiva::test {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The history as the program wires it: copies made by other programs go
// through the capture into History::add.
class HistoryFixture : public testing::Test {
protected:
    HistoryFixture()
    {
        QString error;
        m_storage = Storage::open(Storage::urlIn(m_home.dataHome()), defaults(), nullptr, &error);
        m_clipboard = std::make_unique<Clipboard>(m_pasteboard, defaults(), m_storage->mainContext());
        m_appState = std::make_unique<AppState>(History::Dependencies{
            m_storage->mainContext(), *m_clipboard, defaults(), m_mapper, m_presentation, &m_notifier, m_clock});
        m_clipboard->setServices({&m_notifier, &m_mapper, nullptr, nullptr});
        m_clipboard->onNewCopy([this](const HistoryItemPtr &copied) { history().add(copied); });
        history().load();
    }
    ~HistoryFixture() override
    {
        for (const auto *key : Keys::settings())
            (void)defaults().reset(*key);
    }

    static Defaults &defaults() { return Defaults::shared(); }
    History &history() { return m_appState->history(); }

    void copy(const QByteArray &text) { copy({item({{PasteboardType::string(), text}})}); }
    void copy(const QList<PasteboardItem> &items)
    {
        m_pasteboard.simulateCopy(items);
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
        for (const auto &decorator : decorators)
            texts << (decorator->shortcuts().isEmpty() ? u"-"_s : decorator->shortcuts()[1].description(m_mapper));
        return texts;
    }
    QString firstTitle() { return history().items().isEmpty() ? QString() : history().items().first()->title(); }
    DecoratorPtr byTitle(const QString &title)
    {
        for (const auto &decorator : history().all()) {
            if (decorator->title() == title)
                return decorator;
        }
        return nullptr;
    }
    void pin(const QString &title)
    {
        history().togglePin(byTitle(title));
        m_clock.advance(1s);
        QCoreApplication::processEvents(); // the decorator follows its new pin
    }

    TemporaryHome m_home;
    std::unique_ptr<Storage> m_storage;
    FakePasteboard m_pasteboard;
    FakeKeyCodeMapper m_mapper;
    FakeScheduler m_clock;
    FakeInstalledApplications m_applications;
    PresentationContext m_presentation{defaults(), m_applications, m_clock};
    FakeSoundPlayer m_sounds;
    FakeNotificationService m_notifications{&m_sounds};
    Notifier m_notifier{m_notifications, m_sounds, defaults()};
    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<AppState> m_appState;
};

} // namespace pastiva::test
