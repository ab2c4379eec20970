/*
 * Trims glibc's heaps, asking for no extra space at the top.
 */
#include "core/extensions/FreedMemory.h"

#include <malloc.h>

namespace pastiva::FreedMemory {

void giveBack()
{
    malloc_trim(0);
}

} // namespace pastiva::FreedMemory
