#pragma once

namespace pastiva {

class Defaults;

// Turns the old "hide" switches into the current "show" switches, once per
// settings file: "2024-07-01-version-2".
void migrateUserDefaults(Defaults &defaults);

} // namespace pastiva
