/*
 * Defines the GNOME backends' logging category, with debug messages off by default.
 */
#include "platform/gnome/GnomeLog.h"

Q_LOGGING_CATEGORY(gnomeLog, "com.norvell.Pastiva", QtInfoMsg)
