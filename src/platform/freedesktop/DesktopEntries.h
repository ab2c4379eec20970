#pragma once

#include "platform/freedesktop/DesktopEntry.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace pastiva::freedesktop {

// The application entries of the XDG data directories ($XDG_DATA_HOME, then
// $XDG_DATA_DIRS, each with "applications/" below it). Where two directories
// hold the same desktop-file id, the earlier one wins, whatever the file says.
//
// Entries are parsed once and kept; a lookup first checks (a few stat calls)
// whether a scanned directory changed, so installing an application is seen at
// once. Edits inside an existing file are not: call invalidate() for those.
// Callable from any thread: lookups share one index and wait for each other
// only while a changed directory is scanned, never for another's lookup.
class DesktopEntries final {
public:
    DesktopEntries() = default;
    DesktopEntries(const DesktopEntries &) = delete;
    DesktopEntries &operator=(const DesktopEntries &) = delete;

    // By desktop-file id, with or without ".desktop".
    std::optional<DesktopEntry> entry(const QString &id) const;

    // The entry of a window's WM_CLASS, matched as desktops do, without regard
    // to case: first an entry whose StartupWMClass is the instance or the class
    // name, then one whose id is. The instance goes first because browsers
    // give each web application its own instance under one class.
    std::optional<DesktopEntry> entryForWindowClass(const QString &instance, const QString &className) const;

    // Every application entry, one per desktop-file id, in precedence order.
    QList<DesktopEntry> entries() const;

    // The entry of the file at `path`, indexed or not.
    std::optional<DesktopEntry> entryAt(const QString &path) const;

    // Forgets every parsed entry; the next lookup scans again.
    void invalidate();

    // The locale for translated names: LC_ALL, else LC_MESSAGES, else LANG.
    static QString messagesLocale();

private:
    struct Directory {
        QString path;
        qint64 modified = -1; // nanoseconds; -1 while it does not exist
        friend bool operator==(const Directory &, const Directory &) = default;
    };
    struct Index {
        QStringList roots;
        QList<Directory> directories; // the roots and their subdirectories, to notice changes
        QList<DesktopEntry> entries; // in precedence order
    };

    static QStringList applicationDirectories();
    static QList<Directory> stamped(const QStringList &paths);
    static Index scan();
    static bool isFresh(const Index &index);
    std::shared_ptr<const Index> currentIndex() const;
    std::shared_ptr<const Index> knownIndex() const;

    mutable QMutex m_scanMutex; // held while a scan replaces the index
    mutable QMutex m_mutex; // held only to take or replace m_index
    mutable std::shared_ptr<const Index> m_index;
};

} // namespace pastiva::freedesktop
