#pragma once

#include "platform/canberra/CanberraSoundPlayer.h"
#include "platform/dbus/DBusNotificationService.h"
#include "platform/freedesktop/AutostartEntry.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/icontheme/ThemedApplications.h"
#include "platform/tesseract/TesseractTextRecognizer.h"
#include "platform/x11/X11FrontApplication.h"
#include "platform/x11/X11KeyboardSimulator.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11WindowFocus.h"
#include "platform/x11/XkbKeyCodeMapper.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace pastiva {

// The one place that chooses the desktop backends: X11 for the clipboard,
// windows and keys, D-Bus for notifications, libcanberra for sounds,
// Tesseract for text in images.
struct LinuxPlatform {
    // None, with the reason, when the X display cannot be used.
    static std::unique_ptr<LinuxPlatform> create(QString *error);

    freedesktop::DesktopEntries desktopEntries;
    x11::X11WindowFocus windowFocus{desktopEntries};
    x11::X11FrontApplication frontApplication{windowFocus, desktopEntries};
    std::unique_ptr<x11::XkbKeyCodeMapper> keyCodeMapper;
    x11::X11KeyboardSimulator keyboard;
    x11::X11Pasteboard pasteboard{&frontApplication};
    canberra::CanberraSoundPlayer sounds;
    dbus::DBusNotificationService notifications{sounds};
    TesseractTextRecognizer textRecognizer;
    icontheme::ThemedApplications installedApplications;
    freedesktop::AutostartEntry launchAtLogin{
        QStringLiteral("com.norvell.Pastiva"), QCoreApplication::applicationFilePath()};
};

} // namespace pastiva
