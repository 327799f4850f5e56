#pragma once

#include <QStyledItemDelegate>

namespace huemark {

// Draws each history entry with a small swatch of its colour before its
// text, the receipt's included. The swatch is painted on whole pixels of
// the device, not taken from a picture, so it stays sharp at any scale. Its
// border has the colour the entry's text is drawn in, which the style keeps
// apart from the list's background, so a white swatch shows on a light
// palette and a black one on a dark palette.
class HistoryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QColor borderColor(const QStyleOptionViewItem &option);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace huemark
