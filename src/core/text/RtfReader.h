#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The plain text of an RTF document, as word processors put it on the
// clipboard. Formatting is dropped; paragraphs and line breaks become line
// feeds, tabs and table cells tabs, table rows line feeds. Text is taken from
// \uN (with its fallback skipped as \ucN says) and from bytes in the
// document's or the current font's code page; font and colour tables, style
// sheets, document information, pictures, objects, headers, footers, footnotes
// and every {\* ...} group are skipped.
namespace pastiva::RtfReader {

// None when the bytes are not RTF (they do not start with "{\rtf" after
// optional white space). A truncated or unbalanced document gives the text
// read up to its end. Groups nested more than 1024 deep are dropped.
std::optional<QString> plainText(const QByteArray &rtf);

} // namespace pastiva::RtfReader
