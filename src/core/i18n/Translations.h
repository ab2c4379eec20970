#pragma once

namespace pastiva {

// Installs the display texts. They are looked up by key (a translation table
// per settings pane), so even English is a translation.
void installTranslations();

} // namespace pastiva
