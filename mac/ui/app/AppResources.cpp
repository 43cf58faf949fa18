#include "AppResources.h"

#include <QtGlobal>
#include <mutex>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initImages() {
    Q_INIT_RESOURCE(fixwatch_images);
}

void InitAppResources() {
    static std::once_flag once;
    std::call_once(once, initImages);
}
