/*
 * Debug and info messages stay off unless logging rules enable them.
 */
#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcApp, "huemark.app", QtWarningMsg)
