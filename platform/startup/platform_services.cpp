// The one place that names the classes of the layers above the window layer and the sound of its beeps.
#include "platform/startup/platform_services.h"

#include "platform/controls/controls.h"
#include "platform/devices/sound.h"
#include "platform/dialog/dialog.h"
#include "platform/display/display.h"
#include "platform/grid/grid.h"
#include "platform/window/desktop.h"

void install_platform_services() {
    display_set_system_classes({register_dialog_class, register_control_classes, register_grid_class});
    desktop_set_beep_sound(MessageBeep);
}
