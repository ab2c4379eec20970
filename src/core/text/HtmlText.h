#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// HTML as applications put it on the clipboard: UTF-8, or UTF-16 in either
// byte order with or without a byte-order mark (browsers do both), or the
// character set a <meta> tag names.
namespace pastiva::HtmlText {

// The HTML source as text. In order: a byte-order mark; the zero bytes of
// UTF-16 markup; a <meta charset> in the first 1024 bytes; UTF-8. None when
// the bytes are not valid in the encoding found. Trailing NUL characters (some
// clients send a terminator) are dropped.
std::optional<QString> decode(const QByteArray &html);

// The text a reader sees: white space collapsed, block ends and <br> as line
// feeds, entities decoded, non-breaking spaces as spaces, scripts, styles,
// images and other embedded objects left out. Nothing the HTML refers to
// (style sheets, images) is loaded. The markup is read once, front to back,
// so its cost grows with its length whatever its nesting; with `characters`
// zero or more, reading stops once the text holds more than that many
// characters (so the first `characters` are complete). None when the bytes
// cannot be decoded.
std::optional<QString> plainText(const QByteArray &html, qsizetype characters = -1);

} // namespace pastiva::HtmlText
