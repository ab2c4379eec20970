#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace pastiva::x11 {

struct XcbFree {
    void operator()(void *pointer) const { std::free(pointer); }
};

// Replies and events that xcb allocated with malloc and the caller frees.
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

} // namespace pastiva::x11
