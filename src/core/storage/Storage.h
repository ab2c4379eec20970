#pragma once

#include "core/storage/ModelContext.h"

#include <QString>

#include <memory>

namespace pastiva {

class Defaults;
class SqliteDatabase;
class TextRecognizer;
class TextRecognitionQueue;

// The one database of the history and its main context. The file is
// $XDG_DATA_HOME/Dunmarra/Storage.sqlite; a file already there is used as it is.
class Storage final {
public:
    // Opens (creating when missing) the database at `url` and reads its records.
    static std::unique_ptr<Storage> open(
        const QString &url, const Defaults &defaults, const TextRecognizer *recognizer, QString *error);
    ~Storage();
    Storage(const Storage &) = delete;
    Storage &operator=(const Storage &) = delete;

    // The user's store, opened on first use. A database that cannot be opened
    // ends the program: nothing works without it.
    static Storage &shared();
    // Begins opening the user's database file on a thread of its own, so
    // that the program's other start-up work goes on meanwhile; shared()
    // waits for it and reads the records on the calling thread as before.
    static void openSharedInBackground();
    // The recognizer the shared store uses for images; set before first use.
    static void setSharedTextRecognizer(const TextRecognizer *recognizer);
    static QString standardUrl();
    // The history's file in the data folder `dataHome`: where the program
    // keeps it when $XDG_DATA_HOME is `dataHome`.
    static QString urlIn(const QString &dataHome);

    QString url() const { return m_url; }
    ModelContext &mainContext() { return *m_context; }
    TextRecognitionQueue &textRecognition() { return *m_recognition; }

private:
    Storage(QString url, std::unique_ptr<TextRecognitionQueue> recognition);
    static std::unique_ptr<Storage> open(const QString &url, std::shared_ptr<SqliteDatabase> database,
        const Defaults &defaults, const TextRecognizer *recognizer, QString *error);

    QString m_url;
    std::unique_ptr<TextRecognitionQueue> m_recognition;
    std::unique_ptr<ModelContext> m_context;
};

} // namespace pastiva
