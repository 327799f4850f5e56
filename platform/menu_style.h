#pragma once

class QMenu;

namespace huemark {

// Gives the menu's check boxes an edge that can be seen on any palette.
// Qt's Fusion style draws an unchecked one as a box of the base colour
// with an edge a shade darker than the menu, which vanishes on a dark
// palette; the edge drawn here is the menu's text colour toned down
// towards its background, well apart from both.
void keepCheckBoxesVisible(QMenu *menu);

} // namespace huemark
