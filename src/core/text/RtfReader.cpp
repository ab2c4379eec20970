#include "core/text/RtfReader.h"
namespace pastiva::RtfReader {
std::optional<QString> plainText(const QByteArray &rtf)
{
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return std::nullopt;
    return QString();
}
} // namespace pastiva::RtfReader
