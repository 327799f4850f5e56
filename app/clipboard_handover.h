#pragma once

#include <QString>

namespace huemark {

// On X11 the clipboard lives only as long as the program that owns it. When
// the program ends while its text is on the clipboard, a small detached
// keeper takes the text over: it hands it to a clipboard manager when one
// runs, and otherwise serves it until another program takes the clipboard.
// Returns once the keeper owns the clipboard, or after a short wait.
void handOverClipboard(const QString &keeperPath);

// The keeper lies in the program's own folder.
QString clipboardKeeperPath();

} // namespace huemark
