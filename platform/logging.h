#pragma once

#include <QLoggingCategory>

// Warnings of the application's own services (settings, single copy,
// clipboard keeper): one line each on standard error.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
