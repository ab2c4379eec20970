#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <optional>

struct UConverter;

namespace pastiva {

// A legacy character set (Windows code pages, IBM and Mac pages, the
// multi-byte East Asian sets), decoded through ICU's converters. Holds
// conversion state, so each reader keeps its own.
class CodePage final {
public:
    // By a name ICU knows ("windows-1251", "shift_jis", "macintosh", ...).
    static std::optional<CodePage> named(const QByteArray &name);
    // By a Windows code page number, as RTF documents and fonts give them
    // (1252, 1251, 437, 850, 10000 for Mac Roman, 932, 936, 949, 950, ...).
    static std::optional<CodePage> windows(int number);

    CodePage(CodePage &&) noexcept;
    CodePage &operator=(CodePage &&) noexcept;
    ~CodePage();

    // True when every byte is a character of its own.
    bool isSingleByte() const { return m_singleByte; }
    // For a single-byte page: the character a byte stands for.
    char16_t character(unsigned char byte) const { return m_table[byte]; }

    // Decodes `bytes` and appends them to `out`; bytes that are no character
    // of the page become U+FFFD.
    void appendDecoded(QByteArrayView bytes, QString &out);
    // Decodes `bytes`; none when any byte is no character of the page.
    std::optional<QString> decodeStrictly(QByteArrayView bytes);

private:
    struct ConverterCloser {
        void operator()(UConverter *converter) const;
    };

    explicit CodePage(UConverter *converter);
    bool decode(QByteArrayView bytes, QString &out, bool strict);

    std::unique_ptr<UConverter, ConverterCloser> m_converter;
    std::array<char16_t, 256> m_table{};
    bool m_singleByte = false;
};

} // namespace pastiva
