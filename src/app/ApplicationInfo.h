#pragma once

#include <QString>

namespace ApplicationInfo {

// The reverse-DNS id shared by the desktop entry, the D-Bus name, the icon and AppStream.
QString id();
QString version();

} // namespace ApplicationInfo
