/*
 * Builds the tray menu as plain data and carries out the entry chosen from it. A widget shows what
 * entries() returns and hands the chosen id back to trigger(), so an id must be spelled alike in
 * both. The pause entries follow the state of RecordingPause, whose change signal is passed on so
 * that the menu can be read again.
 */
#include "app/tray/StatusMenuModel.h"

#include "core/clipboard/RecordingPause.h"

#include <QLocale>

using namespace std::chrono_literals;

namespace pastiva::tray {

namespace {

using Kind = StatusMenuEntry::Kind;

StatusMenuEntry action(QString id, QString text, QKeySequence shortcut = {})
{
    return {Kind::action, std::move(id), std::move(text), std::move(shortcut), {}};
}

StatusMenuEntry separator()
{
    return {Kind::separator, {}, {}, {}, {}};
}

// The timed pauses the menu offers, by their ids.
const std::pair<const char16_t *, std::chrono::minutes> pauses[] = {
    {u"pause-5-minutes", 5min},
    {u"pause-1-hour", 60min},
};

} // namespace

StatusMenuModel::StatusMenuModel(RecordingPause &pause, Actions actions, QObject *parent)
    : QObject(parent)
    , m_pause(pause)
    , m_actions(std::move(actions))
{
    connect(&m_pause, &RecordingPause::changed, this, &StatusMenuModel::changed);
}

QList<StatusMenuEntry> StatusMenuModel::entries() const
{
    QList<StatusMenuEntry> entries{
        action(QStringLiteral("preferences"), tr("Preferences…"), QKeySequence(Qt::CTRL | Qt::Key_Comma)),
        action(QStringLiteral("about"), tr("About Pastiva")),
        separator(),
    };
    entries += pauseEntries();
    entries += separator();
    if (m_actions.checkForUpdates)
        entries += action(QStringLiteral("updates"), tr("Check for Updates…"));
    entries += action(QStringLiteral("quit"), tr("Quit Pastiva"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    return entries;
}

QList<StatusMenuEntry> StatusMenuModel::pauseEntries() const
{
    // The ids offered depend on the state, but trigger() does not check it: it takes a pause or
    // resume id in either.
    if (m_pause.isPaused())
        return {{Kind::note, {}, pauseNote(), {}, {}}, action(QStringLiteral("resume"), tr("Resume recording"))};
    return {{Kind::submenu, QStringLiteral("pause"), tr("Pause recording"), {},
        {
            action(QStringLiteral("pause-5-minutes"), tr("For 5 minutes")),
            action(QStringLiteral("pause-1-hour"), tr("For 1 hour")),
            action(QStringLiteral("pause-until-resumed"), tr("Until I resume")),
        }}};
}

QString StatusMenuModel::pauseNote() const
{
    if (!m_pause.isPaused())
        return {};
    const auto end = m_pause.endsAt();
    if (!end)
        return tr("Recording paused until you resume it");
    // The time alone for today's end, as the clock in the panel shows it.
    const auto local = end->toLocalTime();
    const QLocale locale;
    // Read at 23:30, a pause ending at 00:30 shows its date too, as the end falls on another local
    // day; read after midnight, it shows the time alone.
    return tr("Recording paused until %1")
        .arg(local.date() == QDate::currentDate() ? locale.toString(local.time(), QLocale::ShortFormat)
                                                  : locale.toString(local, QLocale::ShortFormat));
}

bool StatusMenuModel::trigger(const QString &id)
{
    // Answers whether the callback was set, so a known id without one gives false, just as an
    // unknown id does.
    const auto call = [](const std::function<void()> &function) {
        if (function)
            function();
        return bool(function);
    };
    // Timed pauses are looked up in the table, so a new duration needs a row there and an entry in
    // pauseEntries().
    for (const auto &[pauseId, duration] : pauses) {
        if (id == QStringView(pauseId)) {
            m_pause.pause(duration);
            return true;
        }
    }
    if (id == u"pause-until-resumed")
        m_pause.pause(std::nullopt);
    else if (id == u"resume")
        m_pause.resume();
    else if (id == u"preferences")
        return call(m_actions.openPreferences);
    else if (id == u"about")
        return call(m_actions.openAbout);
    else if (id == u"updates")
        return call(m_actions.checkForUpdates);
    else if (id == u"quit")
        return call(m_actions.quit);
    else
        return false;
    // Reached only after pausing without an end or resuming; the other branches have returned by
    // now.
    return true;
}

} // namespace pastiva::tray
