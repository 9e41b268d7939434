// The system, sound and program built-ins: system information, the application's title and help
// file, the mouse cursor, program menu entries, message boxes, pauses, sounds and beeps, the date and
// time, the pump interval, starting other programs (the previous version among them) and the vocab
// export that this version does not have. Each takes the value cells of its row of the built-in
// table; texts in cells are OEM.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "core/values/value_cell.h"
#include "core/vocab/form_property_table.h"

// Message-box styles a verb may ask for; any other becomes a plain OK box.
constexpr int MESSAGE_BOX_STYLE_LAST = 581;
// Pump intervals a verb may set; any other becomes 50.
constexpr int PUMP_INTERVAL_LAST = 1000;
// The longest pause a verb may ask for (one hour); a negative one is none.
constexpr int SLEEP_LONGEST_MS = 60 * 60 * 1000;
// The columns of a program menu entry that a running verb may change.
constexpr int MENU_PROPERTY_TEXT = PROPERTY_TEXT;
constexpr int MENU_PROPERTY_ENABLED = PROPERTY_ENABLED;
constexpr int MENU_PROPERTY_CHECKED = PROPERTY_CHECKED;
// The length of the date-and-time text.
constexpr size_t DATE_TIME_TEXT_LENGTH = 20;

int verb_system_info(ValueCell* item, ValueCell* result);
int verb_set_app_text(ValueCell* item, ValueCell* text);
int verb_set_cursor(ValueCell* kind);
int verb_set_menu_entry(ValueCell* menu, ValueCell* entry, ValueCell* property, ValueCell* value);
int verb_message_box(ValueCell* title, ValueCell* text, ValueCell* style, ValueCell* result);
int verb_sleep(ValueCell* milliseconds);
int verb_sound(ValueCell* sound);
int verb_date_time(ValueCell* result);
int verb_set_pump_interval(ValueCell* interval);
int verb_run_program(ValueCell* program, ValueCell* argument);
int verb_export_vocab(ValueCell* first, ValueCell* second);

// The date-and-time text of a local time: "YYYY MM DD HH MM SS ".
struct tm;
std::string date_time_text(const struct tm& local);

// Programs started without waiting are reaped once they have ended (at the next start), so that none
// is left behind as a zombie. The ones still running, oldest first.
std::vector<pid_t> started_programs();

// The process-wide state of the system verbs: the programs started without waiting that have not been seen
// to end, oldest first.
struct SystemVerbsState {
    std::vector<pid_t> startedPrograms;
};
SystemVerbsState& system_verbs_state();
