#include "help/help_topics.h"

#include <QString>

namespace huemark::HelpTopic {

namespace {

struct Topic
{
    QStringView name;
    int context;
    int whatsThis;
};

// The About box (frmOm) has its number here too, so it needs nothing of
// its own beyond its object name.
constexpr Topic Topics[] = {
    {u"frmMain", 10, 10},
    {u"frmOm", 250, 250},
    {u"lstColor", 4, 4},
    // The history list's context menu and its items.
    {u"mnuCopy", 4, 4},
    {u"mnuCopyCode", 4, 4},
    {u"mnuCopyLower", 4, 4},
    {u"mnuCopyRgb", 4, 4},
    {u"mnuCopyHsl", 4, 4},
    {u"Picture1", 6, 7},
    {u"mnuArkiv", 1, 1},
    {u"mnuAvsluta", 1, 1},
    {u"mnuRun", 2, 2},
    {u"mnuAlternativ", 3, 3},
    {u"mnuOverst", 3, 3},
    {u"mnuSprak", 3, 3},
    {u"mnuEng", 3, 3},
    {u"mnuSve", 3, 3},
    {u"mnuHelp", 5, 5},
    {u"mnuInnehall", 5, 5},
    {u"mnuSok", 5, 5},
    {u"mnuUseHelp", 5, 5},
    {u"mnuOm", 6, 6},
    // The separator has none.
    {u"streck", 0, 0},
};

const Topic *find(QStringView objectName)
{
    for (const Topic &topic : Topics) {
        if (topic.name == objectName)
            return &topic;
    }
    return nullptr;
}

} // namespace

int context(QStringView objectName)
{
    const Topic *topic = find(objectName);
    return topic ? topic->context : 0;
}

int whatsThis(QStringView objectName)
{
    const Topic *topic = find(objectName);
    return topic ? topic->whatsThis : 0;
}

QString pageId(int topic)
{
    return QStringLiteral("huemark.topic.%1").arg(topic);
}

} // namespace huemark::HelpTopic
