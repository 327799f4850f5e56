#pragma once

#include <QString>

namespace huemark {

// The clipboard lives only as long as the program that owns it. When the
// program ends while its text is on the clipboard, another program takes
// the text over:
// - on X11 a small detached keeper, which hands it to a clipboard manager
//   when one runs and otherwise serves it until another program takes the
//   clipboard;
// - on a Wayland desktop, natively or through XWayland, wl-copy (from
//   wl-clipboard, found on PATH), which serves it until another program
//   takes the clipboard.
// Returns once the text has changed hands, or after a short wait; says in
// one line on standard error when the text goes with the program.
void handOverClipboard(const QString &keeperPath);

// When the display has gone away (its connection broke), nothing can be
// asked of it. Through XWayland the Wayland desktop itself may still be
// there: then wl-copy takes over the text the program held, as it would
// at an ordinary end. True when it did.
bool handOverAfterDisplayLoss(const QString &heldText);

// The keeper lies in the program's own folder.
QString clipboardKeeperPath();

} // namespace huemark
