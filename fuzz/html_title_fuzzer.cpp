#include "FuzzChecks.h"
#include "core/models/HistoryItem.h"
#include "core/text/Graphemes.h"
#include "core/text/HtmlText.h"
#include "platform/PasteboardType.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// The title of a copy that holds only HTML: read as far as the title needs,
// it must be the title the whole text gives, and the text so read a prefix of
// the whole.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray html(reinterpret_cast<const char *>(data), qsizetype(size));
    constexpr qsizetype characters = pastiva::HistoryItem::titleLength + 1;
    const std::optional<QString> whole = pastiva::HtmlText::plainText(html);
    const std::optional<QString> prefix = pastiva::HtmlText::plainText(html, characters);
    if (whole.has_value() != prefix.has_value())
        std::abort();
    if (!whole)
        return 0;
    if (!whole->startsWith(*prefix))
        std::abort();
    if (*prefix != *whole && pastiva::Graphemes::count(*prefix) <= characters)
        std::abort();
    for (const bool symbols : {false, true}) {
        if (pastiva::HistoryItem::titleFromText(*prefix, symbols)
            != pastiva::HistoryItem::titleFromText(*whole, symbols))
            std::abort();
    }
    const auto item
        = pastiva::HistoryItem::create({pastiva::HistoryItemContent(pastiva::PasteboardType::html(), html)});
    if (item->previewableText(characters) != (prefix->isEmpty() ? QString() : *prefix))
        std::abort();
    pastiva::fuzz::checkCharacters(*prefix);
    return 0;
}
