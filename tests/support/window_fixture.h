#pragma once

#include "main_window/services.h"
#include "platform/message_boxes.h"
#include "platform/qt_services.h"
#include "platform/version_info.h"
#include "settings/program_state.h"
#include "support/fake_window_stacking.h"
#include "support/fakes.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace huemark::testing {

// The platform services of a window under test: the real clipboard of the
// offscreen platform, everything else a stand-in.
struct FakeServices
{
    // The services a test brings of its own; the others stay these.
    struct Own
    {
        SettingsStore *store = nullptr;
        Clipboard *clipboard = nullptr;
        MessageBoxes *messages = nullptr;
        DelayTimer *timer = nullptr;
        Terminator *terminator = nullptr;
        WindowStacking *stacking = nullptr;
        HelpSystem *help = nullptr;
        QString programFolder{};
    };

    // These services, with the test's own in place of some: with({.timer = &mine}).
    Services with(const Own &own)
    {
        return Services{own.store ? *own.store : store,
                        own.clipboard ? *own.clipboard : clipboard,
                        own.messages ? *own.messages : messages,
                        own.timer ? *own.timer : timer,
                        own.terminator ? *own.terminator : terminator,
                        own.stacking ? *own.stacking : stacking,
                        version,
                        own.help ? *own.help : help,
                        own.programFolder.isEmpty() ? QStringLiteral("/opt/huemark") : own.programFolder};
    }

    FakeStore store;
    QtClipboard clipboard;
    FakeMessageBoxes messages;
    FakeTimer timer;
    FakeTerminator terminator;
    FakeWindowStacking stacking;
    VersionInfo version = VersionInfo::ofProgram();
    FakeHelpSystem help;
    Services services = with({});
};

// A window's menu item, control or other child by its object name.
template <typename T = QAction>
T *child(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// Acts once on the next modal window of type Window as soon as it is open;
// the code under test blocks in that window's exec() meanwhile. It watches
// only while it exists, so a window that never opens leaves nothing behind
// to fire in a later test: keep it for as long as the window may come.
template <typename Window>
class ModalAnswer final : public QObject
{
public:
    explicit ModalAnswer(std::function<void(Window *)> act) : m_act(std::move(act))
    {
        m_watch.callOnTimeout(this, [this] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            m_watch.stop();
            ++m_answers;
            m_act(window);
        });
        m_watch.start(1);
    }

    // Watch for the next one too.
    void again() { m_watch.start(1); }
    int answers() const { return m_answers; }

private:
    std::function<void(Window *)> m_act;
    QTimer m_watch;
    int m_answers = 0;
};

} // namespace huemark::testing
