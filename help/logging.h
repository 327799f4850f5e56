#pragma once

#include <QLoggingCategory>

// Warnings of the help (a help file that cannot be read, a collection that
// had to be rebuilt): one line each on standard error.
Q_DECLARE_LOGGING_CATEGORY(lcHelp)
