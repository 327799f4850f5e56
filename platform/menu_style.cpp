#include "platform/menu_style.h"

#include "platform/application_style.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace huemark {

namespace {

class MenuStyle final : public QProxyStyle
{
public:
    // On the application's style, whichever it is; owned by the application.
    MenuStyle() : QProxyStyle(applicationStyleKey()) { setParent(qApp); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
            return;
        const QPalette &palette = option->palette;
        // Three fifths of the way from the background to the text: on
        // Qt's light and dark palettes over 4.5:1 against the menu, the
        // 3:1 a control's edge needs with room to spare.
        const QColor text = palette.color(QPalette::WindowText);
        const QColor back = palette.color(QPalette::Window);
        const auto mix = [](int from, int to) { return from + (to - from) * 3 / 5; };
        const QColor edge(mix(back.red(), text.red()), mix(back.green(), text.green()), mix(back.blue(), text.blue()));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
        painter->setPen(QPen(edge, 1));
        painter->setBrush(Qt::NoBrush);
        // The indicator as the base style sizes it, inside the option's rect.
        const int size = qMin(option->rect.width(), option->rect.height());
        QRect box(0, 0, size, size);
        box.moveCenter(option->rect.center());
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        else
            painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

void keepCheckBoxesVisible(QMenu *menu)
{
    static QPointer<MenuStyle> style;
    if (!style)
        style = new MenuStyle;
    menu->setStyle(style);
}

} // namespace huemark
