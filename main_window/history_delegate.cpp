#include "main_window/history_delegate.h"

#include "main_window/color_notation.h"
#include "main_window/history_model.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace huemark {

namespace {

// The rectangle moved out to whole pixels of the device the painter draws
// on, in device pixels.
QRect devicePixels(const QPainter &painter, const QRectF &rect)
{
    const QRectF mapped = painter.deviceTransform().mapRect(rect);
    return QRect(QPoint(int(std::lround(mapped.left())), int(std::lround(mapped.top()))),
                 QPoint(int(std::lround(mapped.right())) - 1, int(std::lround(mapped.bottom())) - 1));
}

QRectF logical(const QPainter &painter, const QRect &device)
{
    return painter.deviceTransform().inverted().mapRect(QRectF(device));
}

} // namespace

QColor HistoryDelegate::borderColor(const QStyleOptionViewItem &option)
{
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    return option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                : QPalette::Text);
}

void HistoryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Room for the swatch, which the style lays out as it would an icon;
    // as high as a capital letter, so that the rows keep their height.
    option->features |= QStyleOptionViewItem::HasDecoration;
    const int side = std::max(6, option->fontMetrics.ascent() - 1);
    option->decorationSize = QSize(side, side);
    option->decorationAlignment = Qt::AlignCenter;
}

void HistoryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const std::optional<Rgb> color = fromCode(index.data(HistoryModel::CodeRole).toString());
    if (!color)
        return;

    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, item.widget);

    // A border of one pixel at scale 1, and of whole device pixels at any
    // other, so that no edge is smeared over two.
    const QRect outer = devicePixels(*painter, area);
    const int border = std::max(1, int(std::floor(painter->deviceTransform().m11())));
    const QRect inner = outer.adjusted(border, border, -border, -border);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(logical(*painter, outer), borderColor(item));
    painter->fillRect(logical(*painter, inner), QColor(color->red, color->green, color->blue));
    painter->restore();
}

} // namespace huemark
