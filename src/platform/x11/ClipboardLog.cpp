/*
 * Defines the logging category x11ClipboardLog, with debug messages off by default.
 */
#include "platform/x11/ClipboardLog.h"

Q_LOGGING_CATEGORY(x11ClipboardLog, "com.norvell.Pastiva", QtInfoMsg)
