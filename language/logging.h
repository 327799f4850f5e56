#pragma once

#include <QLoggingCategory>

// Warnings of the language subsystem (string table, translations): one
// line each on standard error.
Q_DECLARE_LOGGING_CATEGORY(lcLanguage)
