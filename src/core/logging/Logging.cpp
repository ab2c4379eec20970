/*
 * Defines the log category, with debug messages off by default.
 */
#include "core/logging/Logging.h"

Q_LOGGING_CATEGORY(pastivaLog, "com.norvell.Pastiva", QtInfoMsg)
