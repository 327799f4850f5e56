#include "main_window/menu_rows.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

namespace huemark {

MenuRows::MenuRows(QWidget *parent)
    : QWidget(parent), m_probe(new QMenuBar(this)), m_layout(new QVBoxLayout(this))
{
    setAccessibleName(QStringLiteral("Menu bar"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Measures candidate rows; never shown.
    m_probe->setNativeMenuBar(false);
    m_probe->hide();
}

void MenuRows::addAction(QAction *action)
{
    m_actions.append(action);
    // A new caption can change what fits on a row.
    connect(action, &QAction::changed, this, [this] {
        if (m_relayoutPending)
            return;
        m_relayoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_relayoutPending = false;
            relayout();
        });
    });
    relayout();
}

bool MenuRows::fits(const QList<QAction *> &actions, int width)
{
    // QMenuBar moves what does not fit into its overflow button and leaves
    // those items without a place.
    m_probe->clear();
    for (QAction *action : actions)
        m_probe->addAction(action);
    m_probe->resize(width, m_probe->sizeHint().height());
    for (QAction *action : actions) {
        const QRect place = m_probe->actionGeometry(action);
        if (place.isEmpty() || place.right() >= width)
            return false;
    }
    return true;
}

int MenuRows::layoutFor(int width)
{
    m_width = width;
    relayout();
    return height();
}

void MenuRows::relayout()
{
    if (m_width <= 0)
        return;

    QList<QList<QAction *>> wanted;
    for (QAction *action : std::as_const(m_actions)) {
        if (!wanted.isEmpty()) {
            QList<QAction *> longer = wanted.last();
            longer.append(action);
            if (fits(longer, m_width)) {
                wanted.last() = longer;
                continue;
            }
        }
        wanted.append({action});
    }
    m_probe->clear();

    while (m_rows.size() < wanted.size()) {
        auto *row = new QMenuBar(this);
        row->setNativeMenuBar(false);
        row->setAccessibleName(m_rows.isEmpty() ? QStringLiteral("Menu bar")
                                                : QStringLiteral("Menu bar, row %1").arg(m_rows.size() + 1));
        m_layout->addWidget(row);
        m_rows.append(row);
    }
    while (m_rows.size() > wanted.size())
        delete m_rows.takeLast();

    for (int i = 0; i < wanted.size(); ++i) {
        if (m_rows[i]->actions() != wanted[i]) {
            m_rows[i]->clear();
            m_rows[i]->addActions(wanted[i]);
        }
    }

    int total = 0;
    for (QMenuBar *row : std::as_const(m_rows))
        total += row->sizeHint().height();
    if (total != height()) {
        setFixedSize(m_width, total);
        emit heightChanged(total);
    } else {
        setFixedWidth(m_width);
    }
}

} // namespace huemark
