#pragma once

#include "platform/window_stacking.h"

#include <vector>

namespace huemark::testing {

// Records what it is asked and answers what the test says.
class FakeWindowStacking final : public WindowStacking
{
public:
    struct Call
    {
        QWidget *window;
        bool above;
        bool operator==(const Call &) const = default;
    };

    bool keepAbove(QWidget *window, bool above) override
    {
        calls.push_back({window, above});
        return answer;
    }
    void activate(QWidget *window) override { activated.push_back(window); }

    bool answer = true;
    std::vector<Call> calls;
    std::vector<QWidget *> activated;
};

} // namespace huemark::testing
