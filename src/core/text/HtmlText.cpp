#include "core/text/HtmlText.h"

#include "core/text/CodePage.h"
#include "core/text/HtmlTextReader.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace pastiva::HtmlText {

namespace {

std::optional<QString> decodeStrictly(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    // Qt's UTF-16 decoder turns a dangling odd byte into U+FFFD without an error.
    const bool utf16 = encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
    if (utf16 && bytes.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !QStringView(text).isValidUtf16())
        return std::nullopt;
    return text;
}

// The byte order of UTF-16 without a mark: markup is mostly ASCII, so one
// byte of nearly every pair is zero. UTF-8 has no zero bytes at all.
std::optional<QStringConverter::Encoding> utf16ByZeros(QByteArrayView bytes)
{
    const QByteArrayView sample = bytes.first(qMin<qsizetype>(bytes.size(), 512) & ~qsizetype(1));
    qsizetype zerosEven = 0;
    qsizetype zerosOdd = 0;
    for (qsizetype i = 0; i < sample.size(); i += 2) {
        zerosEven += sample[i] == 0;
        zerosOdd += sample[i + 1] == 0;
    }
    const qsizetype pairs = sample.size() / 2;
    if (pairs == 0 || qMax(zerosEven, zerosOdd) * 4 < pairs)
        return std::nullopt;
    return zerosOdd > zerosEven ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

bool isNameEnd(char c)
{
    return c == '"' || c == '\'' || c == ';' || c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of the first charset= in a <meta> tag within the first 1024
// bytes, as <meta charset="..."> and <meta http-equiv content="...;
// charset=..."> give it.
QByteArray metaCharset(QByteArrayView bytes)
{
    const QByteArray head = bytes.first(qMin<qsizetype>(bytes.size(), 1024)).toByteArray().toLower();
    for (qsizetype meta = head.indexOf("<meta"); meta >= 0; meta = head.indexOf("<meta", meta + 1)) {
        const qsizetype tagEnd = head.indexOf('>', meta);
        const QByteArrayView tag = QByteArrayView(head).sliced(meta, (tagEnd < 0 ? head.size() : tagEnd) - meta);
        qsizetype at = tag.indexOf("charset");
        if (at < 0)
            continue;
        at += qstrlen("charset");
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '='))
            ++at;
        if (at < tag.size() && (tag[at] == '"' || tag[at] == '\''))
            ++at;
        qsizetype end = at;
        while (end < tag.size() && !isNameEnd(tag[end]))
            ++end;
        if (end > at)
            return tag.sliced(at, end - at).toByteArray();
    }
    return {};
}

std::optional<QString> decodeNamed(QByteArrayView bytes, const QByteArray &charset)
{
    // Bytes that got this far have no UTF-16 zeros, so a UTF-16 label is
    // wrong; browsers read such pages as UTF-8 too.
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8" || charset.startsWith("utf-16")
        || charset == "unicode")
        return decodeStrictly(bytes, QStringConverter::Utf8);
    if (std::optional<CodePage> page = CodePage::named(charset))
        return page->decodeStrictly(bytes);
    return decodeStrictly(bytes, QStringConverter::Utf8);
}

std::optional<QString> decodeBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeStrictly(bytes.sliced(3), QStringConverter::Utf8);
    if (bytes.startsWith("\xFF\xFE"))
        return decodeStrictly(bytes.sliced(2), QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeStrictly(bytes.sliced(2), QStringConverter::Utf16BE);
    if (const auto utf16 = utf16ByZeros(bytes))
        return decodeStrictly(bytes, *utf16);
    return decodeNamed(bytes, metaCharset(bytes));
}

} // namespace

std::optional<QString> decode(const QByteArray &html)
{
    std::optional<QString> text = decodeBytes(html);
    if (text) {
        qsizetype end = text->size();
        while (end > 0 && text->at(end - 1).isNull())
            --end;
        text->truncate(end);
    }
    return text;
}

std::optional<QString> plainText(const QByteArray &html, qsizetype characters)
{
    const std::optional<QString> source = decode(html);
    if (!source)
        return std::nullopt;
    return HtmlTextReader(*source, characters).read();
}

} // namespace pastiva::HtmlText
