#pragma once

namespace huemark {

// Ends the program at once: no window gets another event and no code of the
// program runs afterwards. (A test's stand-in returns; callers return right
// after it.)
class Terminator
{
public:
    virtual ~Terminator() = default;
    virtual void terminate() = 0;
};

} // namespace huemark
