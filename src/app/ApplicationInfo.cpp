#include "app/ApplicationInfo.h"

namespace ApplicationInfo {

QString id()
{
    return QStringLiteral(EPHEMORA_APP_ID);
}

QString version()
{
    return QStringLiteral(EPHEMORA_VERSION);
}

} // namespace ApplicationInfo
