#pragma once

#include "core/i18n/Translations.h"
#include "core/settings/Defaults.h"
#include "platform/fake/FakeHotkeyService.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "platform/fake/FakeLaunchAtLogin.h"
#include "support/TemporaryHome.h"
#include "ui/settings/SettingsServices.h"

#include <QAbstractSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace pastiva::test {

// The settings panes over a settings file of their own and fake services.
class SettingsFixture : public testing::Test {
protected:
    // The translations, as the program installs them: English plural forms
    // come from there.
    static void SetUpTestSuite() { installTranslations(); }

    settings::SettingsServices services()
    {
        return {.defaults = m_defaults,
            .launchAtLogin = m_launchAtLogin,
            .keyCodeMapper = m_mapper,
            .hotkeys = &m_hotkeys,
            .appState = nullptr,
            .applications = nullptr,
            .databasePath = m_home.dataHome() + QStringLiteral("/Storage.sqlite"),
            .updates = {}};
    }

    // What the settings file holds: a pane that only shows values writes nothing.
    QJsonObject stored() const
    {
        QFile file(m_defaults.path());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // Types into a number field as a user would: selects what is there,
    // types over it and presses Return.
    static void typeInto(QAbstractSpinBox *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    TemporaryHome m_home;
    Defaults m_defaults{m_home.configHome() + QStringLiteral("/Pastiva")};
    FakeLaunchAtLogin m_launchAtLogin;
    FakeKeyCodeMapper m_mapper;
    FakeHotkeyService m_hotkeys;
};

} // namespace pastiva::test
