/*
 * Carries signals into the event loop through one pipe for the whole process: the handler writes a
 * byte per signal, and the notifier wakes drain, which emits received for each byte read.
 */
#include "app/UnixSignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace pastiva {

namespace {

int pipeFds[2] = {-1, -1};

void handleSignal(int signalNumber)
{
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(pipeFds[1], &byte, 1);
}

} // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
    // An existing pipe is reused. If none can be made, no handler is installed and the signals
    // keep their present effect.
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &UnixSignalWatcher::drain);
    for (int signalNumber : signalNumbers) {
        struct sigaction action { };
        action.sa_handler = handleSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

UnixSignalWatcher::~UnixSignalWatcher() = default;

void UnixSignalWatcher::drain()
{
    unsigned char byte = 0;
    // O_NONBLOCK ends this loop: read on the emptied pipe returns -1 instead of blocking the event
    // loop.
    while (::read(pipeFds[0], &byte, 1) == 1)
        emit received(byte);
}

} // namespace pastiva
