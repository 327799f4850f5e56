#pragma once

#include "placement/window_placement.h"

#include <vector>

namespace huemark::testing {

// Records every call and answers what the test says.
class FakeWindowPlacement final : public WindowPlacement
{
public:
    struct Call
    {
        QWidget *window;
        qintptr insertAfter;
        int x, y, cx, cy;
        quint32 flags;
        bool operator==(const Call &) const = default;
    };

    int SetWindowPos(QWidget *window, qintptr insertAfter, int x, int y, int cx, int cy, quint32 flags) override
    {
        calls.push_back({window, insertAfter, x, y, cx, cy, flags});
        return answer;
    }

    // What SetOnTop asks for: no move, no size change.
    static Call onTop(QWidget *window, qintptr insertAfter) { return {window, insertAfter, 0, 0, 0, 0, 3}; }

    int answer = 1;
    std::vector<Call> calls;
};

} // namespace huemark::testing
