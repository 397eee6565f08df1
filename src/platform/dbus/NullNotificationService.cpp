#include "platform/dbus/NullNotificationService.h"
