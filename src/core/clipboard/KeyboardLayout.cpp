/*
 * Builds the layout record from the mapper; a name ending in ⌘ is enough for QWERTY positions.
 */
#include "core/clipboard/KeyboardLayout.h"

#include "platform/KeyCodeMapper.h"

namespace pastiva {

KeyboardLayout KeyboardLayout::current(const KeyCodeMapper &mapper)
{
    const auto name = mapper.layoutName();
    return {name, name.endsWith(u'⌘') || !mapper.isLatinLayout()};
}

} // namespace pastiva
