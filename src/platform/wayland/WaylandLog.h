#pragma once

#include <QLoggingCategory>

// The program's logger, as the Wayland backends see it (the model's own
// category is out of this layer's reach; both carry the same name). Nothing
// taken from the clipboard is ever logged, not even a type's name.
Q_DECLARE_LOGGING_CATEGORY(waylandLog)
