// Plays a program that copies: owns CLIPBOARD with the given targets and
// serves them until another program takes the clipboard.
//
//   clipboard_owner [options] TARGET=TEXT | TARGET:hex=HEX ...
//     --delay-ms N       answer every request N ms late
//     --never-answer     never answer at all
//     --exit-after NAME  quit once NAME was served (like xclip -loops 1)
//     --save-on-exit     before quitting, ask the clipboard manager to save
//                        the copy, and print its answer: "saved" or "refused"
//
// Prints "ready" once it owns the clipboard, "asked NAME" for each request
// and "served NAME" for each answer.
#include "XcbOwner.h"

#include <cstring>
#include <thread>
#include <utility>

namespace {

struct Target {
    std::string name;
    std::string data;
    xcb_atom_t atom = XCB_ATOM_NONE;
};

std::string fromHex(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Target parseTarget(const std::string &argument)
{
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
        std::fprintf(stderr, "not a target: %s\n", argument.c_str());
        std::exit(2);
    }
    std::string name = argument.substr(0, equals);
    std::string value = argument.substr(equals + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ":hex") == 0) {
        name.resize(name.size() - 4);
        value = fromHex(value);
    }
    return Target{name, value};
}

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

struct Owner {
    helper::XcbOwner x;
    std::vector<Target> targets;
    int delayMs = 0;
    bool neverAnswer = false;

    // Answers one request; the name of the target served, if any.
    std::string serve(const xcb_selection_request_event_t &request)
    {
        say("asked " + x.name(request.target));
        if (neverAnswer)
            return {};
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::string served;
        if (request.target == x.targets) {
            std::vector<xcb_atom_t> atoms{x.targets};
            for (const auto &target : targets)
                atoms.push_back(target.atom);
            x.setAtoms(request, atoms);
            served = "TARGETS";
        }
        for (const auto &target : targets) {
            if (served.empty() && request.target == target.atom) {
                x.setProperty(request, target.atom, target.data);
                served = target.name;
            }
        }
        x.answer(request, !served.empty());
        if (!served.empty())
            say("served " + served);
        return served;
    }

    // What a Qt or GTK program does when it quits while owning the clipboard:
    // asks the manager to save the copy, serving it meanwhile.
    void askToSave(xcb_window_t window)
    {
        const xcb_atom_t manager = x.atom("CLIPBOARD_MANAGER");
        const xcb_atom_t saveTargets = x.atom("SAVE_TARGETS");
        const xcb_atom_t property = x.atom("HELPER_SAVE");
        xcb_convert_selection(x.connection, window, manager, saveTargets, property, x.serverTime(window));
        xcb_flush(x.connection);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const helper::Event event = x.next(std::chrono::milliseconds(100));
            if (!event)
                continue;
            if (helper::type(*event) == XCB_SELECTION_REQUEST)
                serve(*reinterpret_cast<xcb_selection_request_event_t *>(event.get()));
            if (helper::type(*event) != XCB_SELECTION_NOTIFY)
                continue;
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event.get());
            if (notify->target == saveTargets) {
                say(notify->property == XCB_ATOM_NONE ? "refused" : "saved");
                return;
            }
        }
        say("no answer");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    Owner owner;
    bool saveOnExit = false;
    std::string exitAfter;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--delay-ms" && i + 1 < argc)
            owner.delayMs = std::atoi(argv[++i]);
        else if (argument == "--never-answer")
            owner.neverAnswer = true;
        else if (argument == "--exit-after" && i + 1 < argc)
            exitAfter = argv[++i];
        else if (argument == "--save-on-exit")
            saveOnExit = true;
        else
            owner.targets.push_back(parseTarget(argument));
    }

    for (auto &target : owner.targets)
        target.atom = owner.x.atom(target.name);
    const xcb_window_t window = owner.x.createWindow();
    owner.x.own(window, owner.x.clipboard);
    say("ready");

    for (;;) {
        const helper::Event event = owner.x.next(std::chrono::hours(1));
        if (!event)
            continue;
        if (helper::type(*event) == XCB_SELECTION_CLEAR) {
            say("cleared");
            return 0;
        }
        if (helper::type(*event) != XCB_SELECTION_REQUEST)
            continue;
        const std::string served = owner.serve(*reinterpret_cast<xcb_selection_request_event_t *>(event.get()));
        if (!served.empty() && served == exitAfter) {
            if (saveOnExit)
                owner.askToSave(window);
            return 0;
        }
    }
}
