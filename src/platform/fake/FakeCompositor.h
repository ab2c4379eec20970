/*
 * Reports compositing as on or off from a flag the test sets; it starts off.
 */
#pragma once

#include "platform/Compositor.h"

namespace pastiva {

class FakeCompositor final : public Compositor {
public:
    bool isCompositing() const override { return m_compositing; }
    void setCompositing(bool compositing) { m_compositing = compositing; }

private:
    bool m_compositing = false;
};

} // namespace pastiva
