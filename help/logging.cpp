/*
 * Defines the help's log category; debug and info messages are off by default.
 */
#include "help/logging.h"

Q_LOGGING_CATEGORY(lcHelp, "huemark.help", QtWarningMsg)
