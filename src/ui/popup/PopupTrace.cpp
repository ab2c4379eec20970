/*
 * Starts the category at info level, which leaves qCDebug lines off.
 */
#include "ui/popup/PopupTrace.h"

Q_LOGGING_CATEGORY(popupTraceLog, "com.norvell.Pastiva.popup", QtInfoMsg)
