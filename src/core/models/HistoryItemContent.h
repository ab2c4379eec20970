#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pastiva {

class ContentLoader;

// One pasteboard type of a copy: its identifier and raw bytes. The bytes of a
// stored content (all but the shortest) stay in the store until someone
// asks for them, so a long history does not live in memory twice.
class HistoryItemContent final {
public:
    explicit HistoryItemContent(QString type, std::optional<QByteArray> value = std::nullopt);

    const QString &type() const { return m_type; }
    // The bytes, read from the store when they are not in memory; none for
    // a content without bytes (or when reading fails).
    std::optional<QByteArray> value() const;
    bool hasValue() const { return m_hasValue; }
    qsizetype byteCount() const { return m_byteCount; }

    // Equal type is the caller's business; this compares bytes, absent with
    // absent counting as equal, sizes first so that most differences cost nothing.
    bool hasSameValue(const HistoryItemContent &other) const;

    qint64 id() const { return m_id; }

    // Copies of `contents` holding all their bytes, those left in the file read
    // over a connection of their own: for work on another thread, which must
    // not use the main thread's connection.
    static std::vector<HistoryItemContent> residentCopies(const std::vector<HistoryItemContent> &contents);

private:
    friend class HistoryItem;
    friend class ModelContext;

    // At most `length` bytes from `offset`, wherever they are.
    std::optional<QByteArray> valuePiece(qsizetype offset, qsizetype length) const;

    // Reads bytes left in the file into memory: for contents moving to
    // another item, whose rows may be deleted before the new ones are written.
    void makeResident();

    // A stored content whose bytes are read later unless `residentValue`
    // holds them; `valueHash` is that of bytes left in the file, when known.
    static HistoryItemContent stored(qint64 id, QString type, bool hasValue, qsizetype byteCount,
        std::optional<QByteArray> residentValue, std::optional<std::size_t> valueHash,
        std::shared_ptr<ContentLoader> loader);
    void evictValue(std::shared_ptr<ContentLoader> loader);

    qint64 m_id = 0; // row id once saved
    QString m_type;
    std::optional<QByteArray> m_value; // in memory, when resident
    bool m_resident = true;
    bool m_hasValue = false;
    qsizetype m_byteCount = 0;
    // Taken by the store's index of contents, and kept when the bytes leave
    // memory, so that they are still found by it without being read.
    std::optional<std::size_t> m_valueHash;
    std::shared_ptr<ContentLoader> m_loader; // where non-resident bytes are read from
};

} // namespace pastiva
