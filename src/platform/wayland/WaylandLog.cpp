/*
 * Defines the logging category, which by default passes messages from info level upwards.
 */
#include "platform/wayland/WaylandLog.h"

Q_LOGGING_CATEGORY(waylandLog, "com.norvell.Pastiva", QtInfoMsg)
