/*
 * Opens an ICU converter by name or Windows number and turns bytes into UTF-16 through it. named()
 * is the one place a converter is opened: windows() only builds names for it, and the constructor
 * fills a lookup table when the set has one byte per character. Both public decoders go through
 * decode(), which resets the shared converter first, so no call sees state left by another.
 */
#include "core/text/CodePage.h"

#include <unicode/ucnv.h>

#include <utility>

namespace pastiva {

namespace {

// The pointer holds only until `text` is next resized, which may move its buffer.
UChar *units(QString &text, qsizetype from)
{
    return reinterpret_cast<UChar *>(text.data()) + from;
}

} // namespace

void CodePage::ConverterCloser::operator()(UConverter *converter) const
{
    ucnv_close(converter);
}

std::optional<CodePage> CodePage::named(const QByteArray &name)
{
    if (name.isEmpty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name.constData(), &status);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    return CodePage(converter);
}

std::optional<CodePage> CodePage::windows(int number)
{
    if (number <= 0)
        return std::nullopt;
    if (number == 10000)
        return named(QByteArrayLiteral("macintosh"));
    if (number == 65001)
        return named(QByteArrayLiteral("UTF-8"));
    // ICU names the Windows pages "windows-N", the DOS ones "ibm-N"; "cpN"
    // is an alias of either.
    const QByteArray digits = QByteArray::number(number);
    // 1252 is found as "windows-1252"; a number ICU does not know under that prefix is tried as
    // "cpN", then as "ibm-N".
    for (const char *prefix : {"windows-", "cp", "ibm-"}) {
        if (auto page = named(prefix + digits))
            return page;
    }
    return std::nullopt;
}

CodePage::CodePage(UConverter *converter)
    : m_converter(converter)
{
    m_singleByte = ucnv_getMaxCharSize(converter) == 1;
    if (!m_singleByte)
        return;
    // Each byte is decoded alone; one that fails or gives anything but one unit maps to U+FFFD.
    // For a multi-byte set the table stays zero.
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        UChar target[4];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter, target, 4, &source, 1, &status);
        m_table[byte] = U_SUCCESS(status) && length == 1 ? target[0] : char16_t(0xFFFD);
    }
}

CodePage::CodePage(CodePage &&) noexcept = default;
CodePage &CodePage::operator=(CodePage &&) noexcept = default;
CodePage::~CodePage() = default;

void CodePage::appendDecoded(QByteArrayView bytes, QString &out)
{
    decode(bytes, out, false);
}

std::optional<QString> CodePage::decodeStrictly(QByteArrayView bytes)
{
    QString out;
    if (!decode(bytes, out, true))
        return std::nullopt;
    return out;
}

bool CodePage::decode(QByteArrayView bytes, QString &out, bool strict)
{
    UConverter *converter = m_converter.get();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter);
    // Set on every call, because strict and lenient calls share the converter.
    ucnv_setToUCallBack(converter, strict ? UCNV_TO_U_CALLBACK_STOP : UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
        nullptr, &status);
    if (U_FAILURE(status))
        return false;

    // Decoded straight into `out`: a byte gives at most one UTF-16 unit in
    // nearly every page, so one allocation is the rule.
    const qsizetype start = out.size();
    qsizetype written = 0;
    qsizetype capacity = bytes.size() + 16;
    const char *source = bytes.data();
    const char *const sourceEnd = source + bytes.size();
    for (;;) {
        // Resizing may move the buffer, so `base` and `target` are worked out anew each round,
        // while `source` and the converter keep their place. Three bytes get room for 19 units,
        // then for 38.
        out.resize(start + capacity);
        UChar *const base = units(out, start);
        UChar *target = base + written;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, base + capacity, &source, sourceEnd, nullptr, true, &status);
        written = target - base;
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        capacity *= 2;
    }
    out.resize(start + written);
    if (U_FAILURE(status)) {
        // Takes back partial output, so a failed call leaves the text that was in `out` before.
        out.resize(start);
        return false;
    }
    return true;
}

} // namespace pastiva
