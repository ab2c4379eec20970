#pragma once

namespace pastiva {

// Whether windows can be translucent: only a compositing manager blends a
// window with what lies behind it; without one, translucent pixels show black.
class Compositor {
public:
    virtual ~Compositor() = default;

    virtual bool isCompositing() const = 0;
};

} // namespace pastiva
