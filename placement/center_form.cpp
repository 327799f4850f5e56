#include "placement/center_form.h"

#include "placement/centring.h"
#include "platform/window_system.h"
#include "platform/x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace huemark {

namespace {

// Where the window's outer top-left corner goes, in pixels, for a window of
// that outer size.
QPoint centredFrame(const QWidget *window, QSize outer)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect();
    return whole.topLeft() + centredPlace(whole.size(), outer);
}

QMargins frameKnownToQt(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Until a window is framed, its outer size is a guess. This places a window
// that is about to be shown for the first time once more, just before it is
// mapped, with the frame the window manager says it will get; and, only
// when that could not be learnt in advance, once after it has been framed.
class CentringUntilShown final : public QObject
{
public:
    explicit CentringUntilShown(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }

    static inline const QString Name = QStringLiteral("centringUntilShown");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            beforeMap();
        else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
                 && m_window->windowHandle()->isExposed())
            afterMap();
        return false;
    }

private:
    void beforeMap()
    {
        m_window->removeEventFilter(this);
        // Here the native window exists and is not mapped yet.
        const std::optional<QMargins> frame =
            speaksX(windowSystem()) ? x11::requestFrameExtents(m_window->winId()) : frameKnownToQt(m_window);
        // Unknown: no window manager at all, or one that tells only once it
        // has framed the window. Placed as if unframed, and checked then.
        m_assumed = frame.value_or(QMargins());
        const QPoint outer = centredFrame(m_window, m_window->size().grownBy(m_assumed));
        m_window->setGeometry(QRect(outer + QPoint(m_assumed.left(), m_assumed.top()), m_window->size()));

        QWindow *handle = m_window->windowHandle();
        if (frame || !handle) {
            deleteLater();
            return;
        }
        handle->installEventFilter(this);
    }

    void afterMap()
    {
        m_window->windowHandle()->removeEventFilter(this);
        const QMargins frame = x11::frameExtents(m_window->winId()).value_or(frameKnownToQt(m_window));
        if (frame != m_assumed)
            m_window->move(centredFrame(m_window, m_window->size().grownBy(frame)));
        deleteLater();
    }

    QWidget *m_window;
    QMargins m_assumed;
};

} // namespace

void CenterForm(QWidget *window)
{
    if (window->isVisible()) {
        // Framed already: move() places the outer corner.
        window->move(centredFrame(window, window->frameGeometry().size()));
        return;
    }
    window->move(centredFrame(window, window->size()));
    if (!window->findChild<QObject *>(CentringUntilShown::Name, Qt::FindDirectChildrenOnly))
        new CentringUntilShown(window);
}

} // namespace huemark
