// Plays a program that copies: owns CLIPBOARD with the given targets and
// serves them until another program takes the clipboard.
//
//   clipboard_owner [options] TARGET=TEXT | TARGET:hex=HEX ...
//     --delay-ms N       answer every request N ms late
//     --never-answer     never answer at all
//     --exit-after NAME  quit once NAME was served (like xclip -loops 1)
//     --save-on-exit     before quitting, ask the clipboard manager to save
//                        the copy, and print its answer: "saved" or "refused"
//     --slow NAME=MS     answer NAME only after MS ms (an application that
//                        renders a format on request)
//     --trickle NAME=MS:BYTES
//                        send NAME by INCR in pieces of 64 KiB, one every MS
//                        ms, its text repeated to BYTES bytes
//     --typed NAME=TYPE  set NAME's property as TYPE: INTEGER or ATOM (32-bit
//                        values, as an owner that lies about its data would)
//     --many N           offer N more targets, application/x-many-I=I
//     --clear-after MS   empty the clipboard MS ms after taking it (owner
//                        None, as a password manager clearing its copy)
//                        and quit a second later
//
// Prints "ready" once it owns the clipboard, "asked NAME" for each request
// and "served NAME" for each answer.
#include "XcbOwner.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace {

struct Target {
    std::string name;
    std::string data;
    xcb_atom_t atom = XCB_ATOM_NONE;
    int delayMs = 0;
    int trickleMs = -1; // INCR pieces, when zero or more
    std::string type{}; // of the property, when not the target itself
};

constexpr std::size_t piece = 64 * 1024;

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

std::pair<std::string, std::string> nameAndValue(const std::string &argument)
{
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
        std::fprintf(stderr, "not NAME=VALUE: %s\n", argument.c_str());
        std::exit(2);
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

struct Owner {
    helper::XcbOwner x;
    std::vector<Target> targets;
    int delayMs = 0;
    bool neverAnswer = false;

    Target *target(const std::string &name)
    {
        for (auto &t : targets) {
            if (t.name == name)
                return &t;
        }
        std::fprintf(stderr, "no such target: %s\n", name.c_str());
        std::exit(2);
    }

    void setTyped(const xcb_selection_request_event_t &request, const Target &target)
    {
        const uint32_t values[2]{42, target.atom};
        const xcb_atom_t type = target.type == "ATOM" ? XCB_ATOM_ATOM : XCB_ATOM_INTEGER;
        xcb_change_property(
            x.connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 32, 2, values);
    }

    // Waits until the requestor deleted the property it reads from; false when
    // it never does.
    bool waitForDeletion(const xcb_selection_request_event_t &request)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const helper::Event event = x.next(std::chrono::milliseconds(100));
            if (!event || helper::type(*event) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            if (notify->window == request.requestor && notify->atom == request.property
                && notify->state == XCB_PROPERTY_DELETE)
                return true;
        }
        return false;
    }

    // The INCR protocol: the size first, then each piece once the requestor
    // took the one before, and an empty piece at the end.
    void trickle(const xcb_selection_request_event_t &request, const Target &target)
    {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x.connection, request.requestor, XCB_CW_EVENT_MASK, &mask);
        const auto size = static_cast<uint32_t>(target.data.size());
        xcb_change_property(
            x.connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, x.incr, 32, 1, &size);
        x.answer(request, true);
        for (std::size_t at = 0;; at += piece) {
            if (!waitForDeletion(request))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(target.trickleMs));
            const std::string part = at < target.data.size() ? target.data.substr(at, piece) : std::string();
            x.setProperty(request, target.atom, part);
            xcb_flush(x.connection);
            say("piece " + std::to_string(part.size()));
            if (part.empty())
                return;
        }
    }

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
            if (!served.empty() || request.target != target.atom)
                continue;
            if (target.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(target.delayMs));
            if (target.trickleMs >= 0) {
                trickle(request, target);
                say("served " + target.name);
                return target.name;
            }
            if (target.type.empty())
                x.setProperty(request, target.atom, target.data);
            else
                setTyped(request, target);
            served = target.name;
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
    int clearAfterMs = -1;
    std::vector<std::pair<std::string, std::string>> slow, trickled, typed;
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
        else if (argument == "--slow" && i + 1 < argc)
            slow.push_back(nameAndValue(argv[++i]));
        else if (argument == "--trickle" && i + 1 < argc)
            trickled.push_back(nameAndValue(argv[++i]));
        else if (argument == "--typed" && i + 1 < argc)
            typed.push_back(nameAndValue(argv[++i]));
        else if (argument == "--clear-after" && i + 1 < argc)
            clearAfterMs = std::atoi(argv[++i]);
        else if (argument == "--many" && i + 1 < argc) {
            for (int n = std::atoi(argv[++i]), m = 0; m < n; ++m)
                owner.targets.push_back(Target{"application/x-many-" + std::to_string(m), std::to_string(m)});
        } else
            owner.targets.push_back(parseTarget(argument));
    }
    for (const auto &[name, ms] : slow)
        owner.target(name)->delayMs = std::stoi(ms);
    for (const auto &[name, pace] : trickled) {
        Target *target = owner.target(name);
        target->trickleMs = std::stoi(pace);
        const auto size = std::stoul(pace.substr(pace.find(':') + 1));
        std::string data;
        while (!target->data.empty() && data.size() < size)
            data += target->data;
        target->data = data.substr(0, size);
    }
    for (const auto &[name, type] : typed)
        owner.target(name)->type = type;

    for (auto &target : owner.targets)
        target.atom = owner.x.atom(target.name);
    const xcb_window_t window = owner.x.createWindow();
    owner.x.own(window, owner.x.clipboard);
    say("ready");

    const auto clearAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(clearAfterMs);
    for (;;) {
        const auto untilClear
            = std::chrono::duration_cast<std::chrono::milliseconds>(clearAt - std::chrono::steady_clock::now());
        if (clearAfterMs >= 0 && untilClear.count() <= 0) {
            xcb_set_selection_owner(owner.x.connection, XCB_WINDOW_NONE, owner.x.clipboard, owner.x.serverTime(window));
            xcb_flush(owner.x.connection);
            say("emptied");
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return 0;
        }
        const helper::Event event = owner.x.next(
            clearAfterMs >= 0 ? std::max(untilClear, std::chrono::milliseconds(1)) : std::chrono::hours(1));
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
