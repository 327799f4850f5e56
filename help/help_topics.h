#pragma once

#include <QString>
#include <QStringView>

namespace huemark::HelpTopic {

// The help topic numbers that windows, controls and menu items carry, by
// their object names; 0 for a name without one.
//
// context: the number F1 opens. whatsThis: the number of the page a click
// in What's This mode opens, which for the picture is a page of its own and
// otherwise the same number.
int context(QStringView objectName);
int whatsThis(QStringView objectName);

// The page identifier of a topic number in the help files.
QString pageId(int topic);

inline constexpr QStringView ContentsPageId = u"huemark.contents";
inline constexpr QStringView HelpOnHelpPageId = u"huemark.help-on-help";

} // namespace huemark::HelpTopic
