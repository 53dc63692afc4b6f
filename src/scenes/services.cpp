#include "scenes/services.h"

#include "notify/local_notification.h"

void EnsureServices() {
    EnsureLocalNotification();
}
