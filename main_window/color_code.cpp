#include "main_window/color_code.h"

namespace huemark {

QString colorCode(ColorRef value)
{
    // Padded to six digits the value reads BBGGRR; the web wants the pairs
    // the other way round. The top byte never carries colour.
    const QString bbggrr = QString::number(value & 0xFFFFFFu, 16).toUpper().rightJustified(6, u'0');
    return u'#' + bbggrr.mid(4, 2) + bbggrr.mid(2, 2) + bbggrr.mid(0, 2);
}

} // namespace huemark
