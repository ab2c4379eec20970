#pragma once

namespace pastiva {

// Asks the scheduler to give the calling thread short turns. A thread that
// reads a copy waits many times for another program's answer; on a busy
// machine each wake-up may otherwise wait for another program's turn to end,
// and a copy replaced a few milliseconds later is lost by then. With short
// turns the thread runs as soon as it wakes (kernels from 6.12; older ones
// ignore the request). Its niceness stays as it was.
void askForShortTurns();

} // namespace pastiva
