// The program's icon (platform/base/app_icon.h) as pictures: Ko's and setup's windows, the About
// boxes, and the theme's pictures the build writes for the installer.
#pragma once

#include <QIcon>
#include <QImage>

namespace ko {

// The icon painted on a transparent square of `size` pixels.
QImage AppIconImage(int size);
// The icon at every size of the theme.
QIcon AppIcon();

}  // namespace ko
