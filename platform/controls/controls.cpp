/*
 * Registers the window classes of all the controls by calling one registration function per
 * control family. Those functions are declared here by hand and not through a header, so a new
 * control needs both a declaration and a call, and a name without a definition shows up only at
 * link time.
 */
#include "platform/controls/controls.h"

void register_button_class();
void register_static_class();
void register_edit_class();
void register_listbox_classes();
void register_combo_class();
void register_scrollbar_class();
void register_tab_class();
void register_updown_class();
void register_progress_class();
void register_listview_class();
void register_tooltips_class();
void register_toolbar_class();
void register_status_class();
void register_monthcal_class();
void register_datetime_class();
void register_richedit_classes();

void register_control_classes() {
    register_button_class();
    register_static_class();
    register_edit_class();
    register_listbox_classes();
    register_combo_class();
    register_scrollbar_class();
    register_tab_class();
    register_updown_class();
    register_progress_class();
    register_listview_class();
    register_tooltips_class();
    register_toolbar_class();
    register_status_class();
    register_monthcal_class();
    register_datetime_class();
    register_richedit_classes();
}
