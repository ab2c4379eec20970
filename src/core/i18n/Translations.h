#pragma once

namespace pastiva {

// Installs the translation of the display texts for the user's language. The
// sources' texts are English; English itself ships as a translation only for
// its plural forms, and is what a language without a translation gets.
void installTranslations();

} // namespace pastiva
