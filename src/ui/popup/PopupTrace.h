#pragma once

#include <QLoggingCategory>

// Why the popup took the keyboard or not, and why its preview opened or
// closed: one line per decision, off unless asked for with
// QT_LOGGING_RULES="com.norvell.Pastiva.popup.debug=true". Window ids, states
// and row numbers only: nothing an item holds.
Q_DECLARE_LOGGING_CATEGORY(popupTraceLog)
