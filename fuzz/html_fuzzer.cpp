/*
 * Feeds arbitrary bytes to the HTML reader and aborts when decoding and plain-text conversion
 * disagree on whether there is a text, or when the character helpers contradict one another on the
 * text found.
 */
#include "FuzzChecks.h"
#include "core/text/HtmlText.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // QTextDocument needs fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Borrows the fuzzer's buffer without a copy, so html must not be used after this call
    // returns.
    const QByteArray html = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> source = pastiva::HtmlText::decode(html);
    const std::optional<QString> text = pastiva::HtmlText::plainText(html);
    if (source.has_value() != text.has_value())
        std::abort();
    if (text)
        pastiva::fuzz::checkCharacters(*text);
    return 0;
}
