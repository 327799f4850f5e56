#pragma once

#include <QString>

namespace huemark {

// Modal message boxes with a text, an OK button and no icon.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // An empty title stands for the application title.
    virtual void show(const QString &text, const QString &title = QString()) = 0;
};

} // namespace huemark
