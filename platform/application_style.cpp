#include "platform/application_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace huemark {

namespace {

// A standard icon of a style that the style draws when first asked for it.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine(const QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Says so without drawing it: a button lays itself out by whether it
    // has an icon.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("huemark.deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (!m_loaded) {
            m_loaded = true;
            // The style may have gone (the application's replaced): then
            // the icon is the application style's of the moment.
            const QStyle *style = m_style ? m_style.get() : QApplication::style();
            m_icon = style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_loaded = false;
    QIcon m_icon;
};

class ApplicationStyle final : public QProxyStyle
{
public:
    explicit ApplicationStyle(const QString &key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // Only when asked without an option, which the icon could not keep
        // until it is drawn: as a menu bar asks.
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void useApplicationStyle()
{
    QApplication::setStyle(new ApplicationStyle(QApplication::style()->name()));
}

QString applicationStyleKey()
{
    const QStyle *style = QApplication::style();
    // A proxy made with new has no key of its own.
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style); proxy && proxy->name().isEmpty())
        return proxy->baseStyle()->name();
    return style->name();
}

} // namespace huemark
