#include "placement/set_on_top.h"

#include "platform/window_stacking.h"

namespace huemark {

void SetOnTop(WindowStacking &stacking, QWidget *window, bool topmost)
{
    // Where the desktop has no above state the option keeps its check mark
    // all the same: what the user chose is what is stored.
    stacking.keepAbove(window, topmost);
    stacking.activate(window);
}

} // namespace huemark
