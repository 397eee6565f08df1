#include "NullNotificationService.h"
