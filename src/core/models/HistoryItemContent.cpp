/*
 * Keeps one typed value of a copy, either in memory or left with a loader that reads it by id when
 * asked. Whether there is a value and how long it is stay known in both states, so contents can be
 * told apart by size before any byte is read. evictValue() and makeResident() move a content
 * between the two states.
 */
#include "core/models/HistoryItemContent.h"

#include "core/models/ContentLoader.h"

namespace pastiva {

HistoryItemContent::HistoryItemContent(QString type, std::optional<QByteArray> value)
    : m_type(std::move(type))
    , m_value(std::move(value))
    , m_hasValue(m_value.has_value())
    , m_byteCount(m_value ? m_value->size() : 0)
{
}

HistoryItemContent HistoryItemContent::stored(qint64 id, QString type, bool hasValue, qsizetype byteCount,
    std::optional<QByteArray> residentValue, std::optional<std::size_t> valueHash,
    std::shared_ptr<ContentLoader> loader)
{
    HistoryItemContent content(std::move(type));
    content.m_id = id;
    content.m_hasValue = hasValue;
    content.m_valueHash = valueHash;
    // A content without a value has nothing to load, so it counts as resident; a value given here
    // sets the size itself, and `byteCount` is not used.
    if (residentValue || !hasValue) {
        content.m_value = std::move(residentValue);
        content.m_byteCount = content.m_value ? content.m_value->size() : 0;
    } else {
        content.m_resident = false;
        content.m_byteCount = byteCount;
        content.m_loader = std::move(loader);
    }
    return content;
}

// The size and m_hasValue stay, as they go on describing the stored bytes. m_id must already name
// them, since value() reads by it.
void HistoryItemContent::evictValue(std::shared_ptr<ContentLoader> loader)
{
    m_value.reset();
    m_resident = false;
    m_loader = std::move(loader);
}

void HistoryItemContent::makeResident()
{
    if (m_resident)
        return;
    // Read before the flag is set and the loader dropped: value() needs both as they were.
    m_value = value();
    m_resident = true;
    m_loader.reset();
}

std::optional<QByteArray> HistoryItemContent::value() const
{
    if (m_resident || !m_hasValue)
        return m_value;
    // The bytes read are not kept, so each call on a stored content reads them again.
    return m_loader ? m_loader->contentValue(m_id) : std::nullopt;
}

std::vector<HistoryItemContent> HistoryItemContent::residentCopies(const std::vector<HistoryItemContent> &contents)
{
    std::shared_ptr<ContentLoader> reader;
    std::vector<HistoryItemContent> copies;
    for (const auto &content : contents) {
        if (content.m_resident || !content.m_hasValue || !content.m_loader) {
            copies.push_back(content);
            // A copy must not reach back to a loader that belongs to another thread.
            copies.back().m_loader.reset();
            continue;
        }
        // Opened at the first content that needs it and shared by the rest, so this has to run on
        // the thread that does the reading.
        if (!reader)
            reader = content.m_loader->openAnother();
        auto copy = HistoryItemContent(content.m_type, reader ? reader->contentValue(content.m_id) : std::nullopt);
        copy.m_id = content.m_id;
        copies.push_back(std::move(copy));
    }
    return copies;
}

bool HistoryItemContent::hasSameValue(const HistoryItemContent &other) const
{
    // Types are not compared here; holdsAll() does that itself.
    if (m_hasValue != other.m_hasValue || m_byteCount != other.m_byteCount)
        return false;
    if (!m_hasValue)
        return true;
    if (m_resident && other.m_resident)
        return m_value == other.m_value;
    // Bytes in the file are compared a piece at a time: two large copies of
    // one size (screenshots of one screen) mostly differ early, and reading
    // both whole on the main thread would take a while for nothing.
    constexpr qsizetype piece = 1024 * 1024;
    // For 2.5 MiB this takes three steps, the last with the half that is left. Two stored values
    // of zero bytes are equal without any reading.
    for (qsizetype at = 0; at < m_byteCount; at += piece) {
        const auto ours = valuePiece(at, piece);
        const auto theirs = other.valuePiece(at, piece);
        if (!ours || !theirs)
            return value() == other.value(); // unreadable: as a whole, as it is
        if (*ours != *theirs)
            return false;
    }
    return true;
}

std::optional<QByteArray> HistoryItemContent::valuePiece(qsizetype offset, qsizetype length) const
{
    // Near the end mid() gives just the bytes that are left, so a value in memory can be compared
    // with a stored one piece by piece.
    if (m_resident)
        return m_value ? std::optional(m_value->mid(offset, length)) : std::nullopt;
    return m_loader ? m_loader->contentPiece(m_id, offset, length) : std::nullopt;
}

} // namespace pastiva
