/*
 * Checks two lookups: from a typed character to its Qt key, and from a hardware key code to a
 * character usable on ASCII layouts. The first needs no layout; the second runs on a fake mapper
 * whose layout is switched during the test.
 */
#include "platform/fake/FakeKeyCodeMapper.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

TEST(KeyCodeMapperTest, KeyForCharacterIsTheCharacterInUpperCase)
{
    // Letters map through their upper case: U+0437 gives 0x0417. The upper case of ß would be the
    // two letters SS, so it keeps its own code.
    const std::pair<QString, std::optional<Qt::Key>> cases[] = {
        {u"k"_s, Qt::Key_K}, {u"K"_s, Qt::Key_K}, {u"1"_s, Qt::Key_1}, {u","_s, Qt::Key_Comma},
        {u"ß"_s, Qt::Key_ssharp}, {u"з"_s, Qt::Key(0x0417)},
        {u"😀"_s, Qt::Key(0x1F600)}, // one character in two UTF-16 units
        {u"10"_s, std::nullopt}, {u""_s, std::nullopt}, {u"\n"_s, std::nullopt},
        {u"e\u0301"_s, std::nullopt}, // a letter and a combining accent: no single key
    };
    for (const auto &[character, key] : cases)
        EXPECT_EQ(KeyCodeMapper::keyForCharacter(character), key) << character.toStdString();
}

TEST(KeyCodeMapperTest, AsciiCapableCharacterFallsBackToQwertyOnNonLatinLayouts)
{
    FakeKeyCodeMapper mapper;
    mapper.setLayout(FakeKeyCodeMapper::german());
    // The German layout types a Latin letter here, so its own z is kept and not replaced by the
    // QWERTY y.
    EXPECT_EQ(mapper.asciiCapableCharacter(29), u"z");
    mapper.setLayout(FakeKeyCodeMapper::russian());
    EXPECT_EQ(mapper.character(33), u"з");
    EXPECT_EQ(mapper.asciiCapableCharacter(33), u"p");
    EXPECT_EQ(mapper.asciiCapableCharacter(59), u",");
    EXPECT_EQ(mapper.asciiCapableCharacter(22), u""); // BackSpace types nothing
}
