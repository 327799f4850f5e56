/*
 * Defines the language subsystem's log category; debug and info messages are off by default.
 */
#include "language/logging.h"

Q_LOGGING_CATEGORY(lcLanguage, "huemark.language", QtWarningMsg)
