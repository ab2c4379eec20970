#pragma once

#include "core/automation/HistoryItemAppEntity.h"
#include "core/search/Search.h"

#include <QString>

#include <variant>

namespace pastiva {

class Defaults;
class History;

// The four automation actions: get, select and delete an item by its number
// in the list as the popup shows it (from 1), and clear the history.
class Automation final {
public:
    enum class Error { notFound, declined, writeFailed, clipboardUnavailable };
    struct Failure {
        Error error;
        QString message;
    };
    template <typename T> using Result = std::variant<T, Failure>;
    struct Done { };

    // Where `get` writes an item's image ("image.png" in `documentsDirectory`).
    Automation(History &history, const Defaults &defaults, QString documentsDirectory);

    Result<HistoryItemAppEntity> get(bool selected, int number) const;
    // get() in two steps: the item, found on the main thread, and its entity,
    // which reads and converts all of its bytes and so may be made on another
    // thread (from a copy of the item that holds its bytes).
    Result<HistoryItemPtr> itemToGet(bool selected, int number) const;
    static Result<HistoryItemAppEntity> entityOf(const HistoryItem &item, const QString &documentsDirectory);
    const QString &documentsDirectory() const { return m_documentsDirectory; }
    Result<QString> select(int number);
    Result<Done> deleteItem(int number);
    // `confirmed`: the caller has asked the user already. Otherwise the
    // confirmation is ours to ask, unless the user suppressed it.
    Result<Done> clear(bool confirmed);

    // The failures' messages go to the user of the command line or the
    // script as they stand, so they are display texts.
    static QString notFoundMessage();

private:
    static constexpr int positionOffset = 1;
    // The item shown at `number` (from 1), if there is one.
    DecoratorPtr resolve(int number) const;
    static bool writeImage(const QByteArray &data, const QString &directory, QString *path, QString *error);

    History &m_history;
    const Defaults &m_defaults;
    QString m_documentsDirectory;
};

} // namespace pastiva
