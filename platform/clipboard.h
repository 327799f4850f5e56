#pragma once

#include <QString>

namespace huemark {

// The system clipboard as the program uses it.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString &text) = 0;
};

} // namespace huemark
