#include "ui/dialogs/Confirmations.h"

#include "core/popup/Footer.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/dialogs/ConfirmationDialog.h"
#include "ui/popup/FloatingPanel.h"

#include <QCoreApplication>

namespace pastiva {

namespace {

QString text(const QString &key)
{
    return QCoreApplication::translate("Popup", key.toUtf8().constData());
}

ConfirmationDialog::Texts texts(const FooterConfirmation &keys)
{
    return {text(keys.message), text(keys.comment), text(keys.confirm), text(keys.cancel),
        text(QStringLiteral("clear_alert_suppress"))};
}

// The automation's clear asks what the footer's clear asks.
const FooterConfirmation clearQuestion{QStringLiteral("clear_alert_message"), QStringLiteral("clear_alert_comment"),
    QStringLiteral("clear_alert_confirm"), QStringLiteral("clear_alert_cancel")};

} // namespace

Confirmations::Confirmations(
    Footer &footer, Defaults &defaults, WindowFocus &focus, FloatingPanel &panel, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_focus(focus)
    , m_panel(panel)
{
    for (auto *item : footer.items()) {
        if (!item->confirmation())
            continue;
        connect(item, &FooterItem::showConfirmationChanged, this, [this, item] {
            if (item->showConfirmation())
                ask(*item);
        });
    }
}

void Confirmations::ask(FooterItem &item)
{
    show(texts(*item.confirmation()), [&item](bool confirmed, bool suppress) {
        if (confirmed && suppress && item.suppressConfirmation())
            item.suppressConfirmation()->set(true);
        item.answerConfirmation(confirmed);
    });
}

void Confirmations::askToClear(std::function<void(bool confirmed)> answer)
{
    show(texts(clearQuestion), [this, answer = std::move(answer)](bool confirmed, bool suppress) {
        if (confirmed && suppress)
            m_defaults.setValue(Keys::suppressClearAlert, true);
        answer(confirmed);
    });
}

void Confirmations::show(
    const ConfirmationDialog::Texts &texts, std::function<void(bool confirmed, bool suppress)> answered)
{
    auto *dialog = new ConfirmationDialog(texts, m_focus, m_panel.isPresented() ? &m_panel : nullptr);
    connect(dialog, &ConfirmationDialog::answered, this,
        [this, answered = std::move(answered)](bool confirmed, bool suppress) {
            // The popup behind the question takes the keyboard back first:
            // the answer may close it.
            if (m_panel.isPresented())
                m_panel.takeKeyboard();
            answered(confirmed, suppress);
        });
    dialog->ask();
}

} // namespace pastiva
