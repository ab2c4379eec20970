#include "core/models/HistoryItemContent.h"

#include "core/storage/SqliteDatabase.h"

namespace pastiva {

HistoryItemContent::HistoryItemContent(QString type, std::optional<QByteArray> value)
    : m_type(std::move(type))
    , m_value(std::move(value))
    , m_hasValue(m_value.has_value())
    , m_byteCount(m_value ? m_value->size() : 0)
{
}

HistoryItemContent HistoryItemContent::stored(qint64 id, QString type, bool hasValue, qsizetype byteCount,
    std::optional<QByteArray> residentValue, std::shared_ptr<SqliteDatabase> database)
{
    HistoryItemContent content(std::move(type));
    content.m_id = id;
    content.m_hasValue = hasValue;
    if (residentValue || !hasValue) {
        content.m_value = std::move(residentValue);
        content.m_byteCount = content.m_value ? content.m_value->size() : 0;
    } else {
        content.m_resident = false;
        content.m_byteCount = byteCount;
        content.m_database = std::move(database);
    }
    return content;
}

void HistoryItemContent::evictValue(std::shared_ptr<SqliteDatabase> database)
{
    m_value.reset();
    m_resident = false;
    m_database = std::move(database);
}

void HistoryItemContent::makeResident()
{
    if (m_resident)
        return;
    m_value = value();
    m_resident = true;
    m_database.reset();
}

std::optional<QByteArray> HistoryItemContent::value() const
{
    if (m_resident || !m_hasValue)
        return m_value;
    return m_database ? m_database->contentValue(m_id) : std::nullopt;
}

bool HistoryItemContent::hasSameValue(const HistoryItemContent &other) const
{
    if (m_hasValue != other.m_hasValue || m_byteCount != other.m_byteCount)
        return false;
    if (!m_hasValue)
        return true;
    if (m_resident && other.m_resident)
        return m_value == other.m_value;
    return value() == other.value();
}

} // namespace pastiva
