#pragma once

#include <QLoggingCategory>

// The program's logger, as the GNOME backends see it (the model's own
// category is out of this layer's reach; both carry the same name).
Q_DECLARE_LOGGING_CATEGORY(gnomeLog)
