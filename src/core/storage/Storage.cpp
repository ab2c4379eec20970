#include "core/storage/Storage.h"

#include "core/settings/Defaults.h"
#include "core/storage/SqliteDatabase.h"
#include "core/storage/TextRecognitionQueue.h"

#include <QStandardPaths>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <future>

namespace pastiva {

namespace {

const TextRecognizer *sharedRecognizer = nullptr;

struct OpenedFile {
    std::shared_ptr<SqliteDatabase> database;
    QString error;
};
std::future<OpenedFile> sharedFile;

OpenedFile openFile(const QString &url)
{
    OpenedFile opened;
    opened.database = SqliteDatabase::open(url, &opened.error);
    return opened;
}

} // namespace

Storage::Storage(QString url, std::unique_ptr<TextRecognitionQueue> recognition)
    : m_url(std::move(url))
    , m_recognition(std::move(recognition))
{
}

Storage::~Storage()
{
    // Recognitions still running finish before the context goes.
    m_recognition->stop();
    m_context.reset();
}

std::unique_ptr<Storage> Storage::open(
    const QString &url, const Defaults &defaults, const TextRecognizer *recognizer, QString *error)
{
    auto database = SqliteDatabase::open(url, error);
    if (!database)
        return nullptr;
    return open(url, std::move(database), defaults, recognizer, error);
}

std::unique_ptr<Storage> Storage::open(const QString &url, std::shared_ptr<SqliteDatabase> database,
    const Defaults &defaults, const TextRecognizer *recognizer, QString *error)
{
    std::unique_ptr<Storage> storage(new Storage(url, std::make_unique<TextRecognitionQueue>(recognizer)));
    storage->m_context = std::make_unique<ModelContext>(std::move(database), defaults, storage->m_recognition.get());
    if (!storage->m_context->load(error))
        return nullptr;
    return storage;
}

void Storage::openSharedInBackground()
{
    // SQLite reads its temporary folder from the environment when first
    // used: here, on the caller's thread, not on the opening one while the
    // caller may change the environment.
    sqlite3_initialize();
    sharedFile = std::async(std::launch::async, openFile, standardUrl());
}

void Storage::setSharedTextRecognizer(const TextRecognizer *recognizer)
{
    sharedRecognizer = recognizer;
}

Storage &Storage::shared()
{
    static Storage *const instance = [] {
        auto [database, error] = sharedFile.valid() ? sharedFile.get() : openFile(standardUrl());
        auto storage = database ? open(standardUrl(), std::move(database), Defaults::shared(), sharedRecognizer, &error)
                                : nullptr;
        if (!storage) {
            std::fprintf(stderr, "Cannot load database: %s.\n", error.toLocal8Bit().constData());
            std::exit(1);
        }
        return storage.release(); // lives for the whole process
    }();
    return *instance;
}

QString Storage::standardUrl()
{
    return urlIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString Storage::urlIn(const QString &dataHome)
{
    return dataHome + QStringLiteral("/Dunmarra/Storage.sqlite");
}

} // namespace pastiva
