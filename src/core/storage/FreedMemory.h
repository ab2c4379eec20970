#pragma once

// The C library keeps memory freed by the program for its own later use, in
// every thread's heap; after a large image or a text engine is let go, that
// can be tens of megabytes resident for nothing.
namespace pastiva::FreedMemory {

// Hands the free pages of every heap back to the system. Costs a walk of
// the heaps: for after letting go of something large, not for every free.
void giveBack();

// Large blocks are mapped apart from the heaps, and handed back when freed,
// for the program's whole run. By default the C library raises that limit
// to the largest block freed so far (a list reply of megabytes, a copy's
// buffer) and then keeps twice as much free at the top of each heap: memory
// resident after the work that needed it is done. For the program's start,
// before other threads run.
void mapLargeBlocksApart();

} // namespace pastiva::FreedMemory
