#include "core/settings/Defaults.h"

#include "core/logging/Logging.h"
#include "core/settings/Keys.h"

#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace pastiva {

Defaults::Defaults(const QString &directory, BrokenFile broken, QObject *parent)
    : QObject(parent)
    , m_file(directory)
{
    const auto snapshot = broken == BrokenFile::moveAside ? m_file.load() : m_file.read();
    if (!snapshot.readable) {
        qCWarning(pastivaLog).noquote() << "The settings file" << m_file.path()
                                        << QStringLiteral("is broken (%1); the defaults apply").arg(snapshot.problem);
        m_valuesAreTheUsers = false;
    }
    m_values = snapshot.values;
    m_stamp = snapshot.stamp;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        reportIgnored(it.key());
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { refresh(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { refresh(); });
    watch();
}

QString Defaults::standardDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pastiva");
}

Defaults::WriteResult Defaults::store(const QString &storedName, const QJsonValue &value)
{
    WriteResult result;
    if (const auto *key = Keys::findStored(storedName); key && !value.isUndefined()) {
        result.error = key->writeProblem(value, *this);
        if (!result.ok())
            return result;
    }
    const auto snapshot = m_file.update(
        [&](QJsonObject &values) {
            if (value.isUndefined())
                values.remove(storedName);
            else
                values.insert(storedName, value);
        },
        m_valuesAreTheUsers ? &m_values : nullptr, &result.error);
    if (result.ok()) {
        adopt(snapshot.values, snapshot.stamp);
    } else {
        // The running program still follows the user's choice; only the file
        // could not keep it.
        qCWarning(pastivaLog).noquote() << result.error;
        auto values = m_values;
        if (value.isUndefined())
            values.remove(storedName);
        else
            values.insert(storedName, value);
        adopt(values, m_stamp);
    }
    watch();
    return result;
}

bool Defaults::refresh()
{
    const auto stamp = m_file.stamp();
    if (stamp == m_stamp)
        return false;
    const auto snapshot = m_file.read();
    // A file being edited in place may be half-written for a moment: keep the
    // values we have until it reads as a whole object again.
    if (!snapshot.readable)
        return false;
    m_valuesAreTheUsers = true;
    adopt(snapshot.values, snapshot.stamp);
    watch();
    return true;
}

void Defaults::adopt(const QJsonObject &values, const FileStamp &stamp)
{
    const auto previous = std::exchange(m_values, values);
    m_stamp = stamp;
    QStringList changed;
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (previous.value(it.key()) != it.value())
            changed << it.key();
    }
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        if (!m_values.contains(it.key()))
            changed << it.key();
    }
    for (const auto &name : changed) {
        reportIgnored(name);
        emit valueChanged(name);
    }
}

void Defaults::reportIgnored(const QString &storedName) const
{
    const auto *key = Keys::findStored(storedName);
    const auto stored = m_values.value(storedName);
    if (!key || stored.isUndefined())
        return;
    // The value itself stays out of the log: settings name the secrets to ignore.
    if (const auto problem = key->readProblem(stored); !problem.isEmpty())
        qCWarning(pastivaLog).noquote() << "The setting" << storedName << "in" << m_file.path()
                                        << QStringLiteral("is ignored (%1); its default applies").arg(problem);
}

void Defaults::watch()
{
    // A rename replaces the file and drops a watch on it, so the directory is
    // watched for replacements and the file, when there, for edits in place.
    const auto directory = QFileInfo(m_file.path()).absolutePath();
    if (!m_watcher.directories().contains(directory) && QFileInfo::exists(directory))
        m_watcher.addPath(directory);
    if (!m_watcher.files().contains(m_file.path()) && QFileInfo::exists(m_file.path()))
        m_watcher.addPath(m_file.path());
}

} // namespace pastiva
