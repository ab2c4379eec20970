/*
 * Builds the shared state from the settings; the preview delay is divided by 1000.0, so 200
 * reaches the throttler as 0.2.
 */
#include "core/presentation/PresentationContext.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

namespace pastiva {

PresentationContext::PresentationContext(
    const Defaults &defaults, InstalledApplications &applications, Scheduler &scheduler)
    : m_defaults(defaults)
    , m_applicationImages(applications, scheduler)
    , m_previewThrottler(defaults.value(Keys::previewDelay) / 1000.0, scheduler)
{
}

} // namespace pastiva
