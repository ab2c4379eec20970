#pragma once

#include "platform/PlatformServices.h"
#include "platform/fake/FakeCompositor.h"
#include "platform/fake/FakeHotkeyService.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "platform/fake/FakeKeyStore.h"
#include "platform/fake/FakeKeyboardSimulator.h"
#include "platform/fake/FakeLaunchAtLogin.h"
#include "platform/fake/FakeNotificationService.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeTrayHostPresence.h"
#include "platform/fake/FakeUpdateFeed.h"
#include "platform/fake/FakeWindowFocus.h"

namespace pastiva {

// A desktop of fakes, each inspectable and steerable by the test through
// its member, behind the same services the real desktop fills.
struct FakePlatform {
    FakePlatform() = default;
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    // `canType` false: a desktop where no keystroke can be sent, so that
    // choosing an item only copies it.
    PlatformServices services(bool canType = true)
    {
        return {
            .pasteboard = pasteboard,
            .keyCodeMapper = keyCodeMapper,
            .keyboard = canType ? &keyboard : nullptr,
            .windowFocus = windowFocus,
            .pasteFocus = canType ? &windowFocus : nullptr,
            .screens = screens,
            .compositor = compositor,
            .popupHotkeys = hotkeys,
            .notifications = notifications,
            .sounds = sounds,
            .textRecognizer = *recognizer,
            .installedApplications = installedApplications,
            .launchAtLogin = launchAtLogin,
            .updateFeed = updateFeed,
            .trayHosts = trayHosts,
            .keyStore = keyStore,
        };
    }

    FakePasteboard pasteboard;
    FakeKeyCodeMapper keyCodeMapper;
    FakeKeyboardSimulator keyboard;
    FakeWindowFocus windowFocus;
    FakeScreens screens;
    FakeCompositor compositor;
    FakeHotkeyService hotkeys;
    FakeSoundPlayer sounds;
    FakeNotificationService notifications{&sounds};
    FakeTextRecognizer textRecognizer;
    FakeInstalledApplications installedApplications;
    FakeLaunchAtLogin launchAtLogin;
    FakeUpdateFeed updateFeed;
    // None: no tray icon is made.
    FakeTrayHostPresence trayHosts;
    FakeKeyStore keyStore;
    // What reads text in images: the fake, unless a test hands in a real one.
    TextRecognizer *recognizer = &textRecognizer;
};

} // namespace pastiva
