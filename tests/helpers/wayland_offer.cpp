// Another program on a Wayland clipboard, speaking data control directly.
//
//   wayland_offer TYPE TEXT|@FILE|%hang ... offers those types with that data
//                                           (%hang: takes the request for the
//                                           type and never answers it)
//   wayland_offer --burst N MS              N copies "burst 0", ... MS apart,
//                                           each told as "copy I NANOSECONDS"
//                                           (the monotonic clock) once sent,
//                                           and "asked I NANOSECONDS" at the
//                                           first request for its data
//   wayland_offer --burst-read N MS         the same, but each copy stays until
//                                           it was asked for its data (and MS
//                                           at least): the reader's pace, not
//                                           the machine's, decides what is read
//
// Prints "offered" once the compositor has the (last) copy, "cancelled" when
// another program replaces it, and serves every request until it is killed.
#include "wlr-data-control-unstable-v1-client.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Offers = std::vector<std::pair<std::string, std::string>>;

wl_seat *seat = nullptr;
zwlr_data_control_manager_v1 *manager = nullptr;
std::map<zwlr_data_control_source_v1 *, Offers> sources;
// The burst's copy of each source not yet asked for its data.
std::map<zwlr_data_control_source_v1 *, int> unrequested;
// The value of a type whose requests are held open and never answered.
const std::string hang = "%hang";
std::vector<int> held;

long long monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}
void globalRemove(void *, wl_registry *, uint32_t) { }
const wl_registry_listener registryListener{global, globalRemove};

void send(void *, zwlr_data_control_source_v1 *source, const char *type, int32_t fd)
{
    if (const auto copy = unrequested.find(source); copy != unrequested.end()) {
        std::printf("asked %d %lld\n", copy->second, monotonicNanoseconds());
        std::fflush(stdout);
        unrequested.erase(copy);
    }
    for (const auto &[offered, data] : sources[source]) {
        if (offered == type && data == hang) {
            held.push_back(fd);
            return;
        }
        if (offered == type) {
            // Small data: the pipe takes it whole.
            [[maybe_unused]] const auto written = ::write(fd, data.data(), data.size());
            break;
        }
    }
    ::close(fd);
}
void cancelled(void *, zwlr_data_control_source_v1 *source)
{
    sources.erase(source);
    unrequested.erase(source);
    zwlr_data_control_source_v1_destroy(source);
    if (sources.empty()) {
        std::puts("cancelled");
        std::fflush(stdout);
    }
}
const zwlr_data_control_source_v1_listener sourceListener{send, cancelled};

zwlr_data_control_source_v1 *offer(wl_display *display, zwlr_data_control_device_v1 *device, const Offers &offers)
{
    auto *source = zwlr_data_control_manager_v1_create_data_source(manager);
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, nullptr);
    for (const auto &entry : offers)
        zwlr_data_control_source_v1_offer(source, entry.first.c_str());
    sources[source] = offers;
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_flush(display);
    return source;
}

std::string fileContents(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char *argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return 2;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!seat || !manager)
        return 3;
    auto *device = zwlr_data_control_manager_v1_get_data_device(manager, seat);

    const bool burst = argc == 4 && std::strcmp(argv[1], "--burst") == 0;
    const bool untilRead = argc == 4 && std::strcmp(argv[1], "--burst-read") == 0;
    if (burst || untilRead) {
        const int count = std::atoi(argv[2]);
        const auto interval = std::chrono::milliseconds(std::atoi(argv[3]));
        for (int i = 0; i < count; ++i) {
            const std::string text = "burst " + std::to_string(i);
            auto *source = offer(display, device, {{"text/plain;charset=utf-8", text}, {"text/plain", text}});
            unrequested[source] = i;
            std::printf("copy %d %lld\n", i, monotonicNanoseconds());
            std::fflush(stdout);
            const auto until = std::chrono::steady_clock::now() + interval;
            const auto waiting = [&] {
                return std::chrono::steady_clock::now() < until || (untilRead && unrequested.contains(source));
            };
            // Serve the requests for earlier copies while waiting.
            while (waiting()) {
                wl_display_dispatch_pending(display);
                wl_display_flush(display);
                pollfd polled{wl_display_get_fd(display), POLLIN, 0};
                const auto left
                    = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
                // Past the interval only a request can end the wait.
                const long timeout = left.count() > 0 ? left.count() : untilRead ? 100 : 0;
                if (::poll(&polled, 1, int(timeout)) > 0)
                    wl_display_dispatch(display);
            }
        }
    } else {
        Offers offers;
        if (argc % 2 == 0)
            return 4;
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string value = argv[i + 1];
            offers.emplace_back(argv[i], value.starts_with('@') ? fileContents(value.c_str() + 1) : value);
        }
        offer(display, device, offers);
    }
    wl_display_roundtrip(display);
    std::puts("offered");
    std::fflush(stdout);
    while (wl_display_dispatch(display) != -1) { }
    return 0;
}
