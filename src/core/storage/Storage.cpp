/*
 * Opens the history's database and ties it to the model context and the text recognition queue.
 * The public open() calls end in one path: File::take() gives the connection, openSealing() equips
 * it with a sealer if the file is sealed, and the private open() builds the store and loads its
 * records. The sealer must be in place before that load. setSealed() later switches the same
 * connection between sealed and plain.
 */
#include "core/storage/Storage.h"

#include "core/storage/Sealer.h"
#include "core/storage/SealingSwitch.h"
#include "core/storage/SqliteDatabase.h"
#include "core/storage/TextRecognitionQueue.h"
#include "platform/KeyStore.h"

#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

namespace pastiva {

Storage::File::File(QString url)
    : m_url(std::move(url))
{
}

void Storage::File::openInBackground()
{
    // SQLite reads its temporary folder from the environment when first
    // used: here, on the caller's thread, not on the opening one while the
    // caller may change the environment.
    sqlite3_initialize();
    // The url is captured by value, since this File may be moved into open() while the thread
    // still runs.
    m_opening = std::async(std::launch::async, [url = m_url] {
        Opened opened;
        opened.database = SqliteDatabase::open(url, &opened.error);
        return opened;
    });
}

Storage::File::Opened Storage::File::take()
{
    // get() waits for the opening thread and empties the future, so a later take() would open the
    // file anew.
    if (m_opening.valid())
        return m_opening.get();
    Opened opened;
    opened.database = SqliteDatabase::open(m_url, &opened.error);
    return opened;
}

Storage::Storage(QString url, std::unique_ptr<TextRecognitionQueue> recognition)
    : m_url(std::move(url))
    , m_recognition(std::move(recognition))
{
}

Storage::~Storage()
{
    // Recognitions still running finish before the context goes.
    m_recognition->stop();
    // The context was given a plain pointer to the queue, so it goes first; the queue follows with
    // the other members.
    m_context.reset();
}

std::unique_ptr<Storage> Storage::open(const QString &url, const TextRecognizer *recognizer, QString *error)
{
    return open(File(url), recognizer, error);
}

std::unique_ptr<Storage> Storage::open(File file, const TextRecognizer *recognizer, QString *error)
{
    return open(std::move(file), recognizer, nullptr, error);
}

std::unique_ptr<Storage> Storage::open(File file, const TextRecognizer *recognizer, KeyStore *keys, QString *error)
{
    auto [database, problem] = file.take();
    if (!database) {
        *error = problem;
        return nullptr;
    }
    if (!openSealing(*database, keys, error))
        return nullptr;
    return open(file.url(), std::move(database), recognizer, error);
}

bool Storage::openSealing(SqliteDatabase &database, KeyStore *keys, QString *error)
{
    // A plain file has no row in Sealing and passes without the key store being asked.
    const auto keyId = database.sealingKeyId();
    if (!keyId)
        return true;
    const auto answer = keys ? keys->read(*keyId) : KeyStore::Answer{};
    // A key that is not found and one that Sealer::withKey() refuses both end as a null sealer;
    // with no reason given, the message says "no key under its id".
    auto sealer = answer.state == KeyStore::State::found ? Sealer::withKey(answer.key) : nullptr;
    if (!sealer) {
        *error = QStringLiteral("the history is encrypted and its key cannot be read from the keyring (%1)")
                     .arg(answer.reason.isEmpty() ? QStringLiteral("no key under its id") : answer.reason);
        return false;
    }
    database.setSealer(std::move(sealer));
    return true;
}

bool Storage::isSealed() const
{
    return m_database->sealer() != nullptr;
}

bool Storage::setSealed(bool sealed, KeyStore &keys, QString *error)
{
    // Pending changes are saved even when the wanted state is already there; otherwise the rewrite
    // then finds them in the file.
    if (!m_context->saveAndWait(error))
        return false;
    if (sealed == isSealed())
        return true;
    std::shared_ptr<const Sealer> sealer;
    QString keyId;
    if (sealed) {
        // The key is in the keyring before anything is sealed with it.
        keyId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto key = Sealer::newKey();
        sealer = Sealer::withKey(key);
        if (!sealer) {
            *error = QStringLiteral("no key could be made");
            return false;
        }
        if (!keys.store(keyId, key, error))
            return false;
    }
    return SealingSwitch::run(*m_database, std::move(sealer), keyId, error);
}

std::unique_ptr<Storage> Storage::open(
    const QString &url, std::shared_ptr<SqliteDatabase> database, const TextRecognizer *recognizer, QString *error)
{
    std::unique_ptr<Storage> storage(new Storage(url, std::make_unique<TextRecognitionQueue>(recognizer)));
    storage->m_database = database;
    // The store and the context share one connection, so a sealer set on it by setSealed() is the
    // one both see.
    storage->m_context = std::make_unique<ModelContext>(std::move(database), storage->m_recognition.get());
    if (!storage->m_context->load(error))
        return nullptr;
    return storage;
}

void Storage::recognizeUnread()
{
    for (const auto &item : m_context->fetch(&TextRecognitionQueue::isUnread))
        m_recognition->recognize(item);
}

QString Storage::standardUrl()
{
    return urlIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString Storage::urlIn(const QString &dataHome)
{
    // Only builds the path: "/data" gives "/data/Dunmarra/Storage.sqlite". The folder is made when
    // SqliteDatabase::open() creates the file.
    return dataHome + QStringLiteral("/Dunmarra/Storage.sqlite");
}

} // namespace pastiva
