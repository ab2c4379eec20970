#pragma once

// The C library keeps memory freed by the program for its own later use, in
// every thread's heap; after a large image or a text engine is let go, that
// can be tens of megabytes resident for nothing.
namespace pastiva::FreedMemory {

// Hands the free pages of every heap back to the system. Costs a walk of
// the heaps: for after letting go of something large, not for every free.
void giveBack();

} // namespace pastiva::FreedMemory
