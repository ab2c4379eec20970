#pragma once

#include <QLoggingCategory>

// The program's logger. Nothing taken from the clipboard is ever logged.
Q_DECLARE_LOGGING_CATEGORY(pastivaLog)
