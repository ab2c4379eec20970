#pragma once

#include "core/presentation/ApplicationImageCache.h"
#include "core/presentation/ShownImages.h"
#include "core/time/Throttler.h"

namespace pastiva {

class Defaults;
class InstalledApplications;
class Scheduler;

// What the decorators of one history share: the settings rows are shown by,
// the decoded images, the application icons and the preview's delay. It
// outlives every decorator made over it. Main thread only.
class PresentationContext final {
public:
    PresentationContext(const Defaults &defaults, InstalledApplications &applications, Scheduler &scheduler);
    PresentationContext(const PresentationContext &) = delete;
    PresentationContext &operator=(const PresentationContext &) = delete;

    const Defaults &defaults() const { return m_defaults; }
    ShownImages &shownImages() { return m_shownImages; }
    ApplicationImageCache &applicationImages() { return m_applicationImages; }
    // A preview appears only once its item has stayed selected for the delay.
    Throttler &previewThrottler() { return m_previewThrottler; }

private:
    const Defaults &m_defaults;
    ApplicationImageCache m_applicationImages;
    Throttler m_previewThrottler;
    ShownImages m_shownImages;
};

} // namespace pastiva
