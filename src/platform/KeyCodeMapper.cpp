#include "platform/KeyCodeMapper.h"

#include <QStringView>

namespace pastiva {

namespace {

bool isTypedCharacter(char32_t codePoint)
{
    return codePoint <= QChar::LastValidCodePoint && QChar::isPrint(codePoint);
}

// What a key identity types on US QWERTY, where every key that types
// something types its identity in lower case.
QString typedText(std::optional<Qt::Key> key)
{
    if (!key)
        return {};
    const auto codePoint = static_cast<char32_t>(*key);
    if (!isTypedCharacter(codePoint))
        return {};
    const char32_t lower = QChar::toLower(codePoint);
    return QString::fromUcs4(&lower, 1);
}

} // namespace

QString KeyCodeMapper::asciiCapableCharacter(unsigned int keyCode) const
{
    return isLatinLayout() ? character(keyCode) : typedText(qwertyKey(keyCode));
}

std::optional<Qt::Key> KeyCodeMapper::keyForCharacter(QStringView character)
{
    const QList<uint> codePoints = character.toUcs4();
    if (codePoints.size() != 1 || !isTypedCharacter(codePoints.front()))
        return std::nullopt;
    return static_cast<Qt::Key>(QChar::toUpper(static_cast<char32_t>(codePoints.front())));
}

} // namespace pastiva
