/*
 * Puts a yes-or-no question in a window that does not block its caller. ask() returns at once, and
 * however the dialog ends, QDialog's finished() is turned into one answered() signal carrying the
 * choice and the state of the box.
 */
#include "ui/dialogs/ConfirmationDialog.h"

#include "ui/popup/WindowActivation.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pastiva {

ConfirmationDialog::ConfirmationDialog(const Texts &texts, WindowFocus &focus, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_suppress(new QCheckBox(texts.suppress, this))
{
    setWindowTitle(texts.message);
    // The dialog deletes itself once closed, so it must be created with new and its pointer not
    // kept past the answer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *message = new QLabel(texts.message, this);
    auto font = message->font();
    font.setBold(true);
    message->setFont(font);
    message->setWordWrap(true);
    auto *comment = new QLabel(texts.comment, this);
    comment->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
    auto *confirm = buttons->addButton(texts.confirm, QDialogButtonBox::AcceptRole);
    // Enter must not clear the history by accident: the safe answer is the default.
    cancel->setDefault(true);
    // An auto-default button becomes the default when it gets the focus: tabbing to confirm would
    // otherwise move Enter away from cancel.
    confirm->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // finished() also follows Escape and the window's close button, which both reject, so they
    // count as a no. The box is read here, while the dialog still exists.
    connect(this, &QDialog::finished, this,
        [this](int result) { emit answered(result == QDialog::Accepted, m_suppress->isChecked()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(comment);
    layout->addWidget(m_suppress);
    layout->addWidget(buttons);
    setMinimumWidth(320);

    m_activation = new WindowActivation(*this, focus);
}

void ConfirmationDialog::ask()
{
    // Not exec(): no nested event loop runs, and the popup behind keeps handling its events.
    show();
    raise();
    m_activation->request();
}

bool ConfirmationDialog::suppressChecked() const
{
    return m_suppress->isChecked();
}

} // namespace pastiva
