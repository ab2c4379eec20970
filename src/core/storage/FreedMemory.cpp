#include "core/storage/FreedMemory.h"

#include <malloc.h>

namespace pastiva::FreedMemory {

void giveBack()
{
    malloc_trim(0);
}

void mapLargeBlocksApart()
{
    // The library's own starting limit, fixed: setting it stops the raising.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace pastiva::FreedMemory
