// Plays a burst of copies from another program: COUNT copies "burst <i>" (or,
// with --texts, the lines of FILE), each owned by a window of its own, each
// PACE_MS milliseconds after the one before (or, with --after-read, each as
// soon as the one before was read).
// Every window keeps serving its own copy, as a program would for a request
// that reached it before the next copy; with --until-next, each window is gone
// once the next copy is made, as a program that quits when it loses the
// clipboard (requests that were on their way to it get no answer). Prints
// "copy <i> <monotonic ns>" as each copy is made and "asked <i> <monotonic
// ns>" at the first request for its data (TARGETS aside; with --listed also
// "listed <i> <monotonic ns>" at the first for TARGETS), and quits once the
// last copy was read (or after five seconds). With --html each copy is also
// offered as HTML, as a browser's copy is: two types to read instead of one.
//
//   clipboard_burst COUNT PACE_MS [--after-read] [--until-next] [--html] [--listed] [--texts FILE]
#include "XcbOwner.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr,
            "usage: clipboard_burst COUNT PACE_MS [--after-read] [--until-next] [--html] [--listed] [--texts FILE]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const auto pace = std::chrono::milliseconds(std::atoi(argv[2]));
    const std::vector<std::string> options(argv + 3, argv + argc);
    const auto hasOption
        = [&](const char *name) { return std::find(options.begin(), options.end(), name) != options.end(); };
    const bool afterRead = hasOption("--after-read");
    const bool untilNext = hasOption("--until-next");
    const bool html = hasOption("--html");
    const bool printListed = hasOption("--listed");
    std::vector<std::string> texts;
    if (const auto file = std::find(options.begin(), options.end(), "--texts"); file != options.end()) {
        std::ifstream lines(file + 1 != options.end() ? *(file + 1) : std::string());
        for (std::string line; std::getline(lines, line);)
            texts.push_back(line);
    }
    const auto text = [&](int copy) {
        return copy < static_cast<int>(texts.size()) ? texts[copy] : "burst " + std::to_string(copy);
    };

    helper::XcbOwner x;
    const xcb_atom_t utf8 = x.atom("UTF8_STRING");
    const xcb_atom_t htmlTarget = x.atom("text/html");
    std::map<xcb_window_t, int> copyOf;
    std::set<int> asked;
    std::set<int> listed;
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i)
        windows.push_back(x.createWindow());

    int current = -1;
    bool currentRead = true;
    const auto serve = [&](const xcb_generic_event_t &event) {
        if (helper::type(event) != XCB_SELECTION_REQUEST)
            return;
        const auto request = reinterpret_cast<const xcb_selection_request_event_t &>(event);
        const auto copy = copyOf.find(request.owner);
        if (copy == copyOf.end() && untilNext)
            return;
        const bool targets = request.target == x.targets;
        if (copy != copyOf.end() && (!targets || printListed)
            && (targets ? listed : asked).insert(copy->second).second) {
            std::printf("%s %d %lld\n", targets ? "listed" : "asked", copy->second, helper::monotonicNanoseconds());
            std::fflush(stdout);
        }
        bool converted = copy != copyOf.end();
        if (converted && request.target == x.targets) {
            x.setAtoms(request,
                html ? std::vector<xcb_atom_t>{x.targets, utf8, htmlTarget} : std::vector<xcb_atom_t>{x.targets, utf8});
        } else if (converted && request.target == utf8) {
            x.setProperty(request, utf8, text(copy->second));
            if (copy->second == current)
                currentRead = true;
        } else if (converted && html && request.target == htmlTarget) {
            x.setProperty(request, htmlTarget, "<b>" + text(copy->second) + "</b>");
        } else {
            converted = false;
        }
        x.answer(request, converted);
    };
    auto nextCopyAt = std::chrono::steady_clock::now();
    auto quitAt = std::chrono::steady_clock::time_point::max();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const bool due = afterRead ? currentRead : now >= nextCopyAt;
        if (current + 1 < count && due) {
            // Requests that reached the owner before this copy are its to
            // answer, however late it got to them.
            while (const helper::Event event = x.next(std::chrono::milliseconds(0)))
                serve(*event);
            ++current;
            copyOf[windows[current]] = current;
            x.own(windows[current], x.clipboard);
            if (untilNext && current > 0) {
                copyOf.erase(windows[current - 1]);
                xcb_destroy_window(x.connection, windows[current - 1]);
                xcb_flush(x.connection);
            }
            std::printf("copy %d %lld\n", current, helper::monotonicNanoseconds());
            std::fflush(stdout);
            currentRead = false;
            // Each copy at least PACE after the one before: an owner that was
            // held up does not catch up with copies closer together.
            nextCopyAt = std::chrono::steady_clock::now() + pace;
            if (current + 1 == count)
                quitAt = now + std::chrono::seconds(5);
            continue;
        }
        if (current + 1 == count && (currentRead || now >= quitAt))
            return 0;
        const auto wait = afterRead || current + 1 == count
            ? std::chrono::milliseconds(100)
            : std::chrono::ceil<std::chrono::milliseconds>(nextCopyAt - now);
        if (const helper::Event event = x.next(std::max(wait, std::chrono::milliseconds(0))))
            serve(*event);
    }
}
