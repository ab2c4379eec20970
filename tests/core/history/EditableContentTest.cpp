/*
 * Runs one table of clipboard items through EditableContent and checks for each whether it may be
 * edited, whether it counts as rich text, and what an edit leaves behind. The edit changes the
 * item in place, so the number of contents is taken first and compared afterwards.
 */
#include "core/history/EditableContent.h"

#include "core/models/HistoryItem.h"
#include "platform/PasteboardType.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

HistoryItemPtr itemOf(std::initializer_list<std::pair<QString, QByteArray>> contents)
{
    HistoryItem::Contents list;
    for (const auto &[type, value] : contents)
        list.emplace_back(type, value);
    return HistoryItem::create(std::move(list));
}

TEST(EditableContentTest, OnlyTextIsEditableAndAnEditLeavesPlainTextOnly)
{
    const auto plain = PasteboardType::string(), html = PasteboardType::html(), rtf = PasteboardType::rtf();
    const struct {
        const char *name;
        HistoryItemPtr item;
        // `rich` is expected only together with `editable`: the image carries HTML too, yet both
        // are false for it.
        bool editable, rich;
    } cases[] = {
        {"text", itemOf({{plain, "text"}}), true, false},
        {"text that is not UTF-8", itemOf({{plain, "\xff\xfe"}}), false, false},
        {"HTML and its text", itemOf({{html, "<b>bold</b>"}, {plain, "bold"}}), true, true},
        {"RTF alone", itemOf({{rtf, R"({\rtf1 bold})"}}), true, true},
        {"an image with HTML", itemOf({{PasteboardType::png(), "png"}, {html, "<img>"}}), false, false},
        {"files with their names", itemOf({{PasteboardType::fileURL(), "file:///tmp/a"}, {plain, "a"}}), false, false},
    };
    for (const auto &c : cases) {
        const EditableContent content(*c.item);
        EXPECT_EQ(content.isEditable(), c.editable) << c.name;
        EXPECT_EQ(content.isRichText(), c.rich) << c.name;

        const auto before = c.item->contents().size();
        EXPECT_EQ(content.edit(*c.item, QStringLiteral("édité")), c.editable) << c.name;
        const auto &after = c.item->contents();
        // A refused edit returns false and leaves the number of contents alone, so the image with
        // HTML still has two. An accepted one replaces them all: HTML and its text go from two
        // contents to one.
        if (!c.editable) {
            EXPECT_EQ(after.size(), before) << c.name;
            continue;
        }
        // Stops the test here if the list is empty, as `front()` below needs an element.
        ASSERT_EQ(after.size(), 1u) << c.name;
        EXPECT_EQ(after.front().type(), plain) << c.name;
        EXPECT_EQ(after.front().value(), QByteArray("édité")) << c.name;
    }
}

} // namespace
