#include "platform/column_flow.h"

#include <algorithm>

namespace huemark {

Column flowColumn(const QList<Band> &designed, const QList<int> &needed, int designedBottom)
{
    Column column;
    int bottom = 0;         // where the previous control ends now
    int designedAbove = 0;  // and where it was designed to end
    for (qsizetype at = 0; at < designed.size(); ++at) {
        const Band &design = designed.at(at);
        // Designed overlaps stay as long as nothing above has moved.
        const int top = at > 0 && bottom > designedAbove ? std::max(design.top, bottom) : design.top;
        const int height = std::max(design.height, at < needed.size() ? needed.at(at) : 0);
        column.bands.append({top, height});
        bottom = top + height;
        designedAbove = design.top + design.height;
    }
    column.bottom = designedBottom + std::max(0, bottom - designedAbove);
    return column;
}

} // namespace huemark
