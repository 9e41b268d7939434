// The slots of the windows above the application object.
#include "shell/app/app_windows.h"

AppWindows& app_windows() {
    static AppWindows windows;
    return windows;
}
