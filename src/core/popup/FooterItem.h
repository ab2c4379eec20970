#pragma once

#include "core/presentation/KeyShortcut.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace pastiva {

// The question asked before a footer action runs, in English: the source texts
// of its translation in the "Footer" context, translated where it is shown.
struct FooterConfirmation {
    QString message;
    QString comment;
    QString confirm;
    QString cancel;
    friend bool operator==(const FooterConfirmation &, const FooterConfirmation &) = default;
};

// A Boolean kept elsewhere (a setting), read and written through here.
struct BooleanBinding {
    std::function<bool()> get;
    std::function<void(bool)> set;
};

struct FooterItemOptions {
    KeyShortcuts shortcuts = {};
    std::optional<QString> help = {}; // English, as the label
    std::optional<FooterConfirmation> confirmation = {};
    // While it reads true, the action runs without the question.
    std::optional<BooleanBinding> suppressConfirmation = {};
    // What it does cannot be undone: chosen from the selection only where the
    // user put the selection on purpose.
    bool destroysData = false;
};

// One of the popup's fixed actions below the history. Its id shares the space
// of the history items' ids, so one selection can name either kind.
// Observable: each signal fires only when its property changes. Main thread only.
class FooterItem final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FooterItem)

public:
    using Confirmation = FooterConfirmation;
    using Binding = BooleanBinding;
    using Options = FooterItemOptions;
    using Action = std::function<void()>;

    // `title` names the item for chords and lookups; `label` is the English
    // text shown for it, the source of its translation in the "Footer" context.
    FooterItem(QString title, QString label, Action action, Options options = {}, QObject *parent = nullptr);

    const QUuid &id() const { return m_id; }
    const QString &title() const { return m_title; }
    const QString &label() const { return m_label; }
    const KeyShortcuts &shortcuts() const { return m_options.shortcuts; }
    const std::optional<QString> &help() const { return m_options.help; }
    const std::optional<Confirmation> &confirmation() const { return m_options.confirmation; }
    const std::optional<Binding> &suppressConfirmation() const { return m_options.suppressConfirmation; }
    bool destroysData() const { return m_options.destroysData; }

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    // Set when the action was asked for and the question is due.
    bool showConfirmation() const { return m_showConfirmation; }
    void setShowConfirmation(bool show);
    // Whether keyboard navigation may stop on the item.
    bool isVisible() const { return m_isVisible; }
    void setVisible(bool visible);

    void runAction() const { m_action(); }
    // The answer to the question: it is no longer due, and the action runs
    // only when it was confirmed.
    void answerConfirmation(bool confirmed);

signals:
    void selectedChanged();
    void showConfirmationChanged();
    void visibleChanged();

private:
    const QUuid m_id = QUuid::createUuid();
    const QString m_title;
    const QString m_label;
    const Action m_action;
    const Options m_options;
    bool m_isSelected = false;
    bool m_showConfirmation = false;
    bool m_isVisible = true;
};

} // namespace pastiva
