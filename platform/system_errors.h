#pragma once

#include <QString>

namespace huemark {

// A system error as the program's messages name it: "permission denied",
// "no space left on device", ...
QString systemError(int error);

// A text from outside input fit for one line of a message: control
// characters become '?'.
QString oneLine(QString text);

} // namespace huemark
