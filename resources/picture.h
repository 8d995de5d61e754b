// The programs' pictures, ready to draw: no decoder runs when a window shows one.
#pragma once

#include <QImage>
#include <QStringView>

namespace resources {

// The picture resources.qrc lists under PATH (":/images/title-runner.png"), the same pixels
// as the PNG, over the program's own read-only data; a null image for a path not listed.
QImage Picture(QStringView path);

}  // namespace resources
