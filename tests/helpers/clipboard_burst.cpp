// Plays a burst of copies from another program: COUNT copies "burst <i>",
// each owned by a window of its own, one every PACE_MS milliseconds (or, with
// --after-read, each as soon as the one before was read). Every window keeps
// serving its own copy, as a program would for a request that reached it
// before the next copy. Prints "copy <i> <monotonic ns>" as each copy is made,
// and quits once the last copy was read (or after five seconds).
//
//   clipboard_burst COUNT PACE_MS [--after-read]
#include "XcbOwner.h"

#include <map>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: clipboard_burst COUNT PACE_MS [--after-read]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const auto pace = std::chrono::milliseconds(std::atoi(argv[2]));
    const bool afterRead = argc > 3 && std::string(argv[3]) == "--after-read";

    helper::XcbOwner x;
    const xcb_atom_t utf8 = x.atom("UTF8_STRING");
    std::map<xcb_window_t, int> copyOf;
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i)
        windows.push_back(x.createWindow());

    int current = -1;
    bool currentRead = true;
    auto nextCopyAt = std::chrono::steady_clock::now();
    auto quitAt = std::chrono::steady_clock::time_point::max();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const bool due = afterRead ? currentRead : now >= nextCopyAt;
        if (current + 1 < count && due) {
            ++current;
            copyOf[windows[current]] = current;
            x.own(windows[current], x.clipboard);
            std::printf("copy %d %lld\n", current, helper::monotonicNanoseconds());
            std::fflush(stdout);
            currentRead = false;
            nextCopyAt += pace;
            if (current + 1 == count)
                quitAt = now + std::chrono::seconds(5);
            continue;
        }
        if (current + 1 == count && (currentRead || now >= quitAt))
            return 0;
        const auto wait = afterRead || current + 1 == count
            ? std::chrono::milliseconds(100)
            : std::chrono::duration_cast<std::chrono::milliseconds>(nextCopyAt - now);
        const helper::Event event = x.next(std::max(wait, std::chrono::milliseconds(0)));
        if (!event || helper::type(*event) != XCB_SELECTION_REQUEST)
            continue;
        const auto request = *reinterpret_cast<xcb_selection_request_event_t *>(event.get());
        const auto copy = copyOf.find(request.owner);
        bool converted = copy != copyOf.end();
        if (converted && request.target == x.targets) {
            x.setAtoms(request, {x.targets, utf8});
        } else if (converted && request.target == utf8) {
            x.setProperty(request, utf8, "burst " + std::to_string(copy->second));
            if (copy->second == current)
                currentRead = true;
        } else {
            converted = false;
        }
        x.answer(request, converted);
    }
}
