#pragma once

#include "core/search/Search.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace pastiva {

// The rows List answers with, written straight into the reply as a list of
// dictionaries (aa{sv}): building those as Qt maps first would take several
// times the memory of the reply itself at a long history.
struct ListedItems {
    Decorators items;
};
QDBusArgument &operator<<(QDBusArgument &argument, const ListedItems &listed);
// Never received: only what registering the type asks for.
const QDBusArgument &operator>>(const QDBusArgument &argument, ListedItems &listed);

class Automation;
class History;
class RecordingPause;

// The program on the session bus: the automation actions, reopening (a second
// launch toggles the popup) and quitting. The session bus admits only the
// user's own processes, which are the callers this serves.
//
// It is on the bus from the moment the program owns the bus name, so that a
// call made while the program starts waits for its answer instead of failing;
// it answers once it serves the loaded history. Calls reach it through the
// main thread's event loop, which runs only after start-up; one that arrives
// earlier (in an event loop nested in start-up) fails, as if the program were
// not there yet, rather than seeing a history still being loaded.
class AutomationService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutomationService)
    Q_CLASSINFO("D-Bus Interface", "com.norvell.Pastiva")

public:
    explicit AutomationService(QObject *parent = nullptr);

    // From here on calls are answered; `history` is loaded by now.
    void serve(Automation &automation, History &history, RecordingPause &pause, std::function<void()> reopen);

    // Asks the user whether to clear; the answer comes later, through the callback.
    using Confirmation = std::function<void(std::function<void(bool confirmed)>)>;
    void setConfirmation(Confirmation confirmation) { m_confirmation = std::move(confirmation); }

public slots:
    Q_SCRIPTABLE void Reopen();
    Q_SCRIPTABLE void Quit();
    // Texts travel as UTF-8 bytes, since a D-Bus string ends at the first NUL
    // and a copied text may hold one.
    // Each entry: "pin" (empty when unpinned), "title" (bytes) and
    // "shortcut", the popup's chord for the row ("Ctrl+1"; empty for none).
    Q_SCRIPTABLE pastiva::ListedItems List();
    // The entity's properties that the item has: file, url, image (strings);
    // html, richText, text (UTF-8 bytes, or a descriptor of them when large,
    // see BusTransport); textBytes, the exact bytes of a text that is not
    // valid UTF-8.
    Q_SCRIPTABLE QVariantMap Get(bool selected, int number);
    Q_SCRIPTABLE QString Select(int number);
    Q_SCRIPTABLE void Delete(int number);
    Q_SCRIPTABLE void Clear(bool confirmed);
    // Recording off for `minutes` (0: until Resume); answers the end as an
    // ISO 8601 date and time in UTC, or nothing for a pause until Resume.
    Q_SCRIPTABLE QString Pause(int minutes);
    Q_SCRIPTABLE void Resume();

private:
    template <typename Result> bool failed(const Result &result);
    // Fails the current call while nothing is served yet.
    bool refusedBeforeServing();

    Automation *m_automation = nullptr;
    History *m_history = nullptr;
    RecordingPause *m_pause = nullptr;
    std::function<void()> m_reopen;
    Confirmation m_confirmation;
};

} // namespace pastiva

Q_DECLARE_METATYPE(pastiva::ListedItems)
