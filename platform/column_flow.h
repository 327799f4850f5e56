#pragma once

#include <QList>

namespace huemark {

// A control's vertical place in a column of a fixed dialog.
struct Band
{
    int top = 0;
    int height = 0;
    bool operator==(const Band &) const = default;
};

struct Column
{
    QList<Band> bands;
    // Where the dialog's client area ends.
    int bottom = 0;
    bool operator==(const Column &) const = default;
};

// Lays out a column of controls designed at fixed places, top to bottom,
// when some need more height than designed (a longer text, a larger font).
// Each grows downward. A control below one that now reaches past its
// designed bottom starts no higher than where that one ends, so the
// designed free space between them takes up the growth first; the dialog
// grows by what the last one reaches past its design. needed holds one
// height per band; a control never shrinks below its design.
Column flowColumn(const QList<Band> &designed, const QList<int> &needed, int designedBottom);

} // namespace huemark
