#pragma once

#include "core/settings/Defaults.h"
#include "core/settings/SettingsEnum.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace pastiva::settings {

// Controls bound to one setting both ways. The control shows the stored value
// at once and after every change, wherever it came from; it writes only what
// the user did to it, so opening the window never rewrites a setting.

inline void bind(QAbstractButton *button, Defaults &defaults, const Key<bool> &key)
{
    button->setCheckable(true);
    defaults.observe(
        key, button,
        [button](bool value) {
            const QSignalBlocker blocker(button);
            button->setChecked(value);
        },
        Defaults::Observe::initialAndChanges);
    // clicked, not toggled: only the user's own clicks and key presses.
    QObject::connect(button, &QAbstractButton::clicked, button,
        [&defaults, &key](bool checked) { defaults.setValue(key, checked); });
}

// The combo box lists every case of the enumeration in its order, by display
// name unless the caller filled it already.
template <SettingEnum E> void bind(QComboBox *box, Defaults &defaults, const Key<E> &key)
{
    static constexpr auto cases = allCases<E>();
    if (box->count() == 0) {
        for (const auto value : cases)
            box->addItem(displayName(value));
    }
    defaults.observe(
        key, box,
        [box](E value) {
            const QSignalBlocker blocker(box);
            const auto index = std::find(cases.begin(), cases.end(), value) - cases.begin();
            box->setCurrentIndex(int(index));
        },
        Defaults::Observe::initialAndChanges);
    QObject::connect(box, &QComboBox::activated, box, [&defaults, &key](int index) {
        if (index >= 0 && index < int(cases.size()) && defaults.value(key) != cases[std::size_t(index)])
            defaults.setValue(key, cases[std::size_t(index)]);
    });
}

} // namespace pastiva::settings
