#pragma once

#include "settings/settings_file.h"

namespace velmora {

// Whether an edit can be written without breaking the file's structure: its section and keys are
// names a profile file can hold, and a replaced section names no key twice (ASCII case aside).
bool WritableEdit(const SettingsEdit& edit);

// Whether an edit adds to a file, so that a missing file is made for it.
bool EditAdds(const SettingsEdit& edit);

}  // namespace velmora
