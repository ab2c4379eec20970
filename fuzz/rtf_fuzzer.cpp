#include "FuzzChecks.h"
#include "core/text/RtfReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Not copied: a read past the end of the input is a fault the sanitizer sees.
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QString> text = pastiva::RtfReader::plainText(rtf))
        pastiva::fuzz::checkCharacters(*text);
    return 0;
}
