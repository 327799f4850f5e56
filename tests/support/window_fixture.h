#pragma once

#include "app/message_boxes.h"
#include "app/program_state.h"
#include "app/qt_services.h"
#include "app/services.h"
#include "support/fakes.h"

#include <QApplication>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include <functional>

namespace huemark::testing {

// The platform services of a window under test: the real clipboard of the
// offscreen platform, everything else a stand-in.
struct FakeServices
{
    FakeStore store;
    QtClipboard clipboard;
    FakeMessageBoxes messages;
    ApplicationTitle title;
    FakeTimer timer;
    FakeTerminator terminator;
    Services services{store, clipboard, messages, title, timer, terminator};
};

// Acts on the next modal window once it is open: code under test blocks in
// its exec().
template <typename Window>
void whenModal(std::function<void(Window *)> act)
{
    QTimer::singleShot(0, [act] {
        Window *window = nullptr;
        const bool open = QTest::qWaitFor(
            [&] {
                window = qobject_cast<Window *>(QApplication::activeModalWidget());
                return window && window->isVisible();
            },
            5000);
        if (open)
            act(window);
    });
}

} // namespace huemark::testing
