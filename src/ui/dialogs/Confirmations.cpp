/*
 * Turns a footer item's request for confirmation, or a caller's request to clear, into a dialog,
 * and passes the answer back. Both paths meet in show(), which creates the dialog and returns the
 * keyboard to the popup before the answer is acted on. They differ in where "Do not ask again" is
 * stored: in the item's own setting or in the clear alert's key.
 */
#include "ui/dialogs/Confirmations.h"

#include "core/popup/Footer.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/dialogs/ConfirmationDialog.h"
#include "ui/popup/FloatingPanel.h"
#include "ui/popup/FooterText.h"

namespace pastiva {

namespace {

ConfirmationDialog::Texts texts(const FooterConfirmation &question)
{
    return {footerText(question.message), footerText(question.comment), footerText(question.confirm),
        footerText(question.cancel), Confirmations::tr("Do not ask again")};
}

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
        // The signal tells of a change either way, so the slot asks only when the flag is now
        // true. Items without a confirmation at construction are never connected.
        connect(item, &FooterItem::showConfirmationChanged, this, [this, item] {
            if (item->showConfirmation())
                ask(*item);
        });
    }
}

void Confirmations::ask(FooterItem &item)
{
    // The item is captured by reference and must outlive the question. Its suppress setting may be
    // null, and is written before the answer is delivered.
    show(texts(*item.confirmation()), [&item](bool confirmed, bool suppress) {
        if (confirmed && suppress && item.suppressConfirmation())
            item.suppressConfirmation()->set(true);
        item.answerConfirmation(confirmed);
    });
}

void Confirmations::askToClear(std::function<void(bool confirmed)> answer)
{
    show(texts(Footer::clearQuestion()), [this, answer = std::move(answer)](bool confirmed, bool suppress) {
        if (confirmed && suppress)
            m_defaults.setValue(Keys::suppressClearAlert, true);
        answer(confirmed);
    });
}

void Confirmations::show(
    const ConfirmationDialog::Texts &texts, std::function<void(bool confirmed, bool suppress)> answered)
{
    // The panel becomes the parent only while it is presented; a clear asked for with the popup
    // closed gets a dialog without one. The panel is tested again on the answer, since it may have
    // closed meanwhile.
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
