#pragma once

#include "core/storage/ModelContext.h"

#include <QString>

#include <future>
#include <memory>

namespace pastiva {

class KeyStore;
class SqliteDatabase;
class TextRecognizer;
class TextRecognitionQueue;

// The one database of the history and its main context. The file is
// $XDG_DATA_HOME/Dunmarra/Storage.sqlite; a file already there is used as it is.
class Storage final {
public:
    // The database's file at a place: opened when the store is, or before on
    // a thread of its own (openInBackground), so that other start-up work
    // goes on meanwhile. The records are read on the store's thread either way.
    class File final {
    public:
        explicit File(QString url);
        const QString &url() const { return m_url; }
        void openInBackground();

    private:
        friend class Storage;
        struct Opened {
            std::shared_ptr<SqliteDatabase> database;
            QString error;
        };
        Opened take();

        QString m_url;
        std::future<Opened> m_opening;
    };

    // Opens (creating when missing) the database at `url` and reads its records.
    static std::unique_ptr<Storage> open(const QString &url, const TextRecognizer *recognizer, QString *error);
    static std::unique_ptr<Storage> open(File file, const TextRecognizer *recognizer, QString *error);
    // A sealed file opens only with its key from `keys`.
    static std::unique_ptr<Storage> open(File file, const TextRecognizer *recognizer, KeyStore *keys, QString *error);
    ~Storage();
    Storage(const Storage &) = delete;
    Storage &operator=(const Storage &) = delete;

    static QString standardUrl();
    // The history's file in the data folder `dataHome`: where the program
    // keeps it when $XDG_DATA_HOME is `dataHome`.
    static QString urlIn(const QString &dataHome);

    QString url() const { return m_url; }
    ModelContext &mainContext() { return *m_context; }
    TextRecognitionQueue &textRecognition() { return *m_recognition; }
    // Reads the text of the images left untitled when the program last
    // ended (or whose reading was cut short), newest first.
    void recognizeUnread();

    // Whether titles, application ids and contents are sealed in the file.
    bool isSealed() const;
    // Seals the file with a new key kept in `keys`, or makes it plain again,
    // after saving what is pending; nothing changes when it fails.
    bool setSealed(bool sealed, KeyStore &keys, QString *error);

private:
    Storage(QString url, std::unique_ptr<TextRecognitionQueue> recognition);
    static std::unique_ptr<Storage> open(
        const QString &url, std::shared_ptr<SqliteDatabase> database, const TextRecognizer *recognizer, QString *error);
    static bool openSealing(SqliteDatabase &database, KeyStore *keys, QString *error);

    QString m_url;
    std::unique_ptr<TextRecognitionQueue> m_recognition;
    std::unique_ptr<ModelContext> m_context;
    std::shared_ptr<SqliteDatabase> m_database;
};

} // namespace pastiva
