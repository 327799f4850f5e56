#pragma once

#include <QImage>
#include <QStringView>

namespace huemark {

// A picture compiled into the program as its pixels (see
// resources/embed_images.cpp), over memory of the program's own that it
// never writes to; null if there is none of that name.
QImage embeddedImage(QStringView name);

} // namespace huemark
