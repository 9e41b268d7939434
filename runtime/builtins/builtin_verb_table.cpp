// The built-in verb table: one row for each standard word that is not a standard noun, in the order
// of their rows in data/standards.txt, with the handler the interpreter calls and the label and
// kind of each argument. The handlers live with their areas (core/builtins, runtime/terminal,
// runtime/print, ...); this file is the one place that knows them all, so that the interpreter
// itself depends on none of those areas.
#include "runtime/interp/builtin_table.h"

#include "core/base/exit_program.h"
#include "core/builtins/arith_verbs.h"
#include "core/builtins/file_attributes.h"
#include "core/builtins/file_open_dialog.h"
#include "core/builtins/file_search.h"
#include "core/builtins/file_verbs.h"
#include "core/builtins/io_primitives.h"
#include "core/builtins/math_verbs.h"
#include "core/builtins/settings_builtins.h"
#include "core/builtins/text_verbs.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "runtime/builtins/form_verbs.h"
#include "runtime/builtins/odbc_verb_rows.h"
#include "runtime/device/device_verbs.h"
#include "runtime/device/output_device.h"
#include "runtime/dosfiles/sequential_files.h"
#include "runtime/grid/grid_verbs.h"
#include "runtime/input/field_editors.h"
#include "runtime/input/io_verbs.h"
#include "runtime/net/server_verbs.h"
#include "runtime/print/print_verbs.h"
#include "runtime/system/system_verbs.h"
#include "runtime/system/window_verbs.h"
#include "runtime/terminal/terminal_colour_verbs.h"
#include "runtime/terminal/terminal_keys.h"
#include "runtime/terminal/terminal_verbs.h"
#include "runtime/verbs/colour_picture.h"
#include "runtime/verbs/convert_text.h"
#include "runtime/verbs/value_mask.h"

namespace {

// The row of the end-program word holds the program-exit routine; the interpreter carries out the
// word itself and never calls it through the table.
int verb_end_program() {
    ExitProgramWithCode(0);
}

} // namespace

// Argument labels are message numbers; 762 is the plain separator of words whose argument has no
// label of its own. The name in parentheses is the handler that a row without one is waiting for.
// The table holds exactly BUILTIN_ROW_COUNT rows: a row too many or too few does not compile.
constinit const std::array<BuiltinEntry, BUILTIN_ROW_COUNT> BuiltinVerbTable = std::to_array<BuiltinEntry>({
    // row   0:   0 INPUT NUMBER
    {builtin_handler<&verb_input_default_number>, 1, {762}, {ARGUMENT_RESULT}},
    // row   1:   1 CLOSE INPUT FILE
    {builtin_handler<&verb_close_input_file>, 0, {}, {}},
    // row   2:   2 CLOSE OUTPUT FILE
    {builtin_handler<&verb_close_output_file>, 0, {}, {}},
    // row   3:   3 COPY DOS FILE
    {builtin_handler<&verb_copy_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row   4:   4 DELETE DOS FILE
    {builtin_handler<&verb_delete_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row   5:   5 DOS FILE EXISTS
    {builtin_handler<&verb_file_exists>, 1, {762}, {ARGUMENT_VALUE}},
    // row   6:   6 OPEN OUTPUT FILE
    {builtin_handler<&verb_open_output_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row   7:   7 CREATE OUTPUT FILE
    {builtin_handler<&verb_create_output_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row   8:   8 OPEN INPUT FILE
    {builtin_handler<&verb_open_input_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row   9:   9 READ INPUT FILE
    {builtin_handler<&verb_read_file>, 1, {762}, {ARGUMENT_RESULT}},
    // row  10:  10 RENAME DOS FILE
    {builtin_handler<&verb_rename_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row  11:  11 WRITE OUTPUT FILE
    {builtin_handler<&verb_write_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row  12:  12 GET IPC STATUS
    {builtin_handler<&verb_get_ipc_status>, 0, {}, {}},
    // row  13:  13 RESET FILE STATUS
    {builtin_handler<&verb_reset_file_status>, 0, {}, {}},
    // row  14:  14 ADD
    {builtin_handler<&verb_add>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  15:  20 POSITION
    {builtin_handler<&file_verb<20>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  16:  21 POSITION FIRST
    {builtin_handler<&file_verb<21>>, 1, {34}, {ARGUMENT_FILE}},
    // row  17:  22 POSITION LAST
    {builtin_handler<&file_verb<22>>, 1, {34}, {ARGUMENT_FILE}},
    // row  18:  23 POSITION NEXT
    {builtin_handler<&file_verb<23>>, 1, {34}, {ARGUMENT_FILE}},
    // row  19:  24 POSITION PRIOR
    {builtin_handler<&file_verb<24>>, 1, {34}, {ARGUMENT_FILE}},
    // row  20:  25 RESET SCREEN
    {builtin_handler<&verb_terminal_reset_screen>, 0, {}, {}},
    // row  21:  34 COMMENT
    {nullptr, 1, {762}, {ARGUMENT_COMMENT}},
    // row  22:  35 COPY
    {builtin_handler<&value_copy>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row  23:  38 SPLIT TEXT
    {builtin_handler<&verb_split_text>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  24:  39 DELETE
    {builtin_handler<&file_verb<39>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  25:  40 CLEAR FILE
    {builtin_handler<&file_verb<40>>, 1, {34}, {ARGUMENT_FILE}},
    // row  26:  41 DELETE FIRST
    {builtin_handler<&file_verb<41>>, 1, {34}, {ARGUMENT_FILE}},
    // row  27:  42 DELETE LAST
    {builtin_handler<&file_verb<42>>, 1, {34}, {ARGUMENT_FILE}},
    // row  28:  43 DELETE NEXT
    {builtin_handler<&file_verb<43>>, 1, {34}, {ARGUMENT_FILE}},
    // row  29:  44 DELETE PRIOR
    {builtin_handler<&file_verb<44>>, 1, {34}, {ARGUMENT_FILE}},
    // row  30:  46 DISPLAY
    {builtin_handler<&display_value>, 1, {762}, {ARGUMENT_VALUE}},
    // row  31:  47 DISPLAY FORMATTED
    {builtin_handler<&display_value_formatted>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  32:  48 DIVIDE
    {builtin_handler<&verb_divide>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  33:  49 CLEAR SCREEN
    {builtin_handler<&verb_terminal_clear_screen>, 0, {}, {}},
    // row  34:  50 POSITION EXTERNAL
    {builtin_handler<&file_verb<50>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  35:  51 POSITION FIRST EXTERNAL
    {builtin_handler<&file_verb<51>>, 1, {34}, {ARGUMENT_FILE}},
    // row  36:  52 POSITION LAST EXTERNAL
    {builtin_handler<&file_verb<52>>, 1, {34}, {ARGUMENT_FILE}},
    // row  37:  53 POSITION NEXT EXTERNAL
    {builtin_handler<&file_verb<53>>, 1, {34}, {ARGUMENT_FILE}},
    // row  38:  54 POSITION PRIOR EXTERNAL
    {builtin_handler<&file_verb<54>>, 1, {34}, {ARGUMENT_FILE}},
    // row  39:  55 DELETE EXTERNAL
    {builtin_handler<&file_verb<55>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  40:  56 DELETE FIRST EXTERNAL
    {builtin_handler<&file_verb<56>>, 1, {34}, {ARGUMENT_FILE}},
    // row  41:  57 DELETE LAST EXTERNAL
    {builtin_handler<&file_verb<57>>, 1, {34}, {ARGUMENT_FILE}},
    // row  42:  58 DELETE NEXT EXTERNAL
    {builtin_handler<&file_verb<58>>, 1, {34}, {ARGUMENT_FILE}},
    // row  43:  59 DELETE PRIOR EXTERNAL
    {builtin_handler<&file_verb<59>>, 1, {34}, {ARGUMENT_FILE}},
    // row  44:  61 GET EXTERNAL
    {builtin_handler<&file_verb<61>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  45:  62 GET FIRST EXTERNAL
    {builtin_handler<&file_verb<62>>, 1, {34}, {ARGUMENT_FILE}},
    // row  46:  63 GET LAST EXTERNAL
    {builtin_handler<&file_verb<63>>, 1, {34}, {ARGUMENT_FILE}},
    // row  47:  64 GET NEXT EXTERNAL
    {builtin_handler<&file_verb<64>>, 1, {34}, {ARGUMENT_FILE}},
    // row  48:  65 GET PRIOR EXTERNAL
    {builtin_handler<&file_verb<65>>, 1, {34}, {ARGUMENT_FILE}},
    // row  49:  66 RELEASE LOCKS EXTERNAL
    {builtin_handler<&file_verb<66>>, 0, {}, {}},
    // row  50:  67 INSERT EXTERNAL
    {builtin_handler<&file_verb<67>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  51:  68 SET PROGRESS RANGE (forms: verb_set_progress_range)
    {builtin_handler<&FormVerb<51>::Call>,
     4,
     {587, 588, 589, 591},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  52:  69 PRINT CHARACTER
    {builtin_handler<&verb_print_char>, 1, {762}, {ARGUMENT_VALUE}},
    // row  53:  70 SLEEP
    {builtin_handler<&verb_sleep>, 1, {762}, {ARGUMENT_VALUE}},
    // row  54:  71 UPDATE EXTERNAL
    {builtin_handler<&file_verb<71>>, 1, {34}, {ARGUMENT_FILE}},
    // row  55:  72 DATE AND TIME
    {builtin_handler<&verb_date_time>, 1, {762}, {ARGUMENT_RESULT}},
    // row  56:  74 GET
    {builtin_handler<&file_verb<74>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  57:  75 READ CURSOR
    {builtin_handler<&verb_terminal_read_cursor>, 0, {}, {}},
    // row  58:  76 GET FIRST
    {builtin_handler<&file_verb<76>>, 1, {34}, {ARGUMENT_FILE}},
    // row  59:  77 GET LAST
    {builtin_handler<&file_verb<77>>, 1, {34}, {ARGUMENT_FILE}},
    // row  60:  78 GET NEXT
    {builtin_handler<&file_verb<78>>, 1, {34}, {ARGUMENT_FILE}},
    // row  61:  79 GET PRIOR
    {builtin_handler<&file_verb<79>>, 1, {34}, {ARGUMENT_FILE}},
    // row  62:  80 GO TO
    {nullptr, 1, {762}, {ARGUMENT_LABEL}},
    // row  63:  82 IF
    {builtin_handler<&value_compare_by_operator>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_OPERATOR, ARGUMENT_VALUE}},
    // row  64:  83 IF RECORD
    {builtin_handler<&file_search_by_operator>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_OPERATOR, ARGUMENT_FILE}},
    // row  65:  84 INPUT TEXT
    {builtin_handler<&verb_input_text>, 1, {762}, {ARGUMENT_RESULT}},
    // row  66:  85 INPUT CHARACTERS
    {builtin_handler<&verb_input_count>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row  67:  86 INPUT NUMBER FIELD
    {builtin_handler<&verb_input_number>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row  68:  87 INPUT FIELD
    {builtin_handler<&verb_input_field>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row  69:  90 JOIN TEXTS
    {builtin_handler<&verb_join_texts>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  70:  91 LABEL
    {nullptr, 1, {762}, {ARGUMENT_NEW_LABEL}},
    // row  71:  93 NO OPERATION
    {builtin_handler<static_cast<int (*)()>(&verb_no_operation)>, 0, {}, {}},
    // row  72:  94 IGNORE VALUE
    {builtin_handler<static_cast<int (*)(ValueCell*)>(&verb_no_operation)>, 1, {762}, {ARGUMENT_VALUE}},
    // row  73:  95 IGNORE NOUN
    {builtin_handler<static_cast<int (*)(ValueCell*)>(&verb_no_operation)>, 1, {762}, {ARGUMENT_VALUE}},
    // row  74:  96 CURSOR DOWN
    {builtin_handler<&verb_terminal_cursor_down>, 1, {762}, {ARGUMENT_VALUE}},
    // row  75:  97 CURSOR BACK
    {builtin_handler<&verb_terminal_cursor_back>, 1, {762}, {ARGUMENT_VALUE}},
    // row  76:  98 CURSOR FORWARD
    {builtin_handler<&verb_terminal_cursor_forward>, 1, {762}, {ARGUMENT_VALUE}},
    // row  77:  99 CURSOR UP
    {builtin_handler<&verb_terminal_cursor_up>, 1, {762}, {ARGUMENT_VALUE}},
    // row  78: 100 MULTIPLY
    {builtin_handler<&verb_multiply>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  79: 102 WRITE
    {builtin_handler<&device_write_value>, 1, {762}, {ARGUMENT_VALUE}},
    // row  80: 103 WRITE FORMATTED
    {builtin_handler<&device_write_formatted>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  81: 104 PRINT LINE
    {builtin_handler<&verb_print_line>, 1, {762}, {ARGUMENT_VALUE}},
    // row  82: 105 PRINT FIELD
    {builtin_handler<&verb_print_field>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  83: 107 GET DATE AND TIME
    {builtin_handler<&verb_date_time>, 1, {762}, {ARGUMENT_RESULT}},
    // row  84: 109 RECEIVE
    {builtin_handler<&verb_receive>, 1, {762}, {ARGUMENT_RESULT}},
    // row  85: 110 RECEIVE COUNTED
    {builtin_handler<&verb_receive_counted>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row  86: 112 RELEASE LOCKS
    {builtin_handler<&file_verb<112>>, 0, {}, {}},
    // row  87: 113 START AGAIN
    {nullptr, 0, {}, {}},
    // row  88: 114 RETURN
    {nullptr, 0, {}, {}},
    // row  89: 115 END RUN
    {nullptr, 0, {}, {}},
    // row  90: 116 INSERT
    {builtin_handler<&file_verb<116>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row  91: 117 SET PROGRESS POSITION (forms: verb_set_progress_position)
    {builtin_handler<&FormVerb<91>::Call>, 2, {587, 590}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row  92: 118 SET PUMP INTERVAL
    {builtin_handler<&verb_set_pump_interval>, 1, {762}, {ARGUMENT_VALUE}},
    // row  93: 119 SET MENU ENTRY
    {builtin_handler<&verb_set_menu_entry>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  94: 120 UPDATE
    {builtin_handler<&file_verb<120>>, 1, {34}, {ARGUMENT_FILE}},
    // row  95: 121 SEND
    {builtin_handler<&verb_send_value>, 1, {762}, {ARGUMENT_VALUE}},
    // row  96: 122 SEND FORMATTED
    {builtin_handler<&verb_send_formatted>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row  97: 123 SET BACKGROUND
    {builtin_handler<&verb_set_background>, 1, {762}, {ARGUMENT_VALUE}},
    // row  98: 124 POSITION CURSOR
    {builtin_handler<&verb_terminal_position_cursor>, 0, {}, {}},
    // row  99: 125 IGNORE ENTRY
    {builtin_handler<static_cast<int (*)(ValueCell*)>(&verb_no_operation)>, 1, {762}, {ARGUMENT_VALUE}},
    // row 100: 126 SET FOREGROUND
    {builtin_handler<&verb_set_foreground>, 1, {762}, {ARGUMENT_VALUE}},
    // row 101: 127 SPLIT NUMBER
    {builtin_handler<&verb_split_number>, 1, {762}, {ARGUMENT_VALUE}},
    // row 102: 128 SUBTRACT
    {builtin_handler<&verb_subtract>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 103: 131 NEW VERB
    {nullptr, 0, {}, {}},
    // row 104: 132 NEW FILE
    {nullptr, 0, {}, {}},
    // row 105: 133 EDIT
    {nullptr, 0, {}, {}},
    // row 106: 134 FORGET
    {nullptr, 0, {}, {}},
    // row 107: 135 RENAME
    {nullptr, 0, {}, {}},
    // row 108: 136 EXCHANGE
    {nullptr, 0, {}, {}},
    // row 109: 137 EXCHANGE WORDS
    {nullptr, 0, {}, {}},
    // row 110: 138 LIST VERBS
    {nullptr, 0, {}, {}},
    // row 111: 139 LIST FILES
    {nullptr, 0, {}, {}},
    // row 112: 140 LIST NOUNS
    {nullptr, 0, {}, {}},
    // row 113: 141 LIST REFERENCES
    {nullptr, 0, {}, {}},
    // row 114: 142 LIST UNDEFINED
    {nullptr, 0, {}, {}},
    // row 115: 143 TRACE
    {nullptr, 0, {}, {}},
    // row 116: 144 NO COMMAND
    {nullptr, 0, {}, {}},
    // row 117: 145 RECAP
    {nullptr, 0, {}, {}},
    // row 118: 146 OLD COMMAND
    {nullptr, 0, {}, {}},
    // row 119: 147 LIST STANDARDS
    {nullptr, 0, {}, {}},
    // row 120: 148 LIST EXTERNAL REFERENCES
    {nullptr, 0, {}, {}},
    // row 121: 149 WAIT FOR KEY
    {builtin_handler<&verb_terminal_wait_key>, 1, {762}, {ARGUMENT_RESULT}},
    // row 122: 150 OPEN PRINT FILE
    {builtin_handler<&verb_open_print_file>, 1, {762}, {ARGUMENT_VALUE}},
    // row 123: 151 OPEN DEVICE
    {builtin_handler<&verb_open_device>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 124: 152 RUN PROGRAM
    {builtin_handler<&verb_run_program>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 125: 153 SELECTIVE SAVE
    {nullptr, 0, {}, {}},
    // row 126: 154 CAPTURE WINDOW
    {builtin_handler<&verb_terminal_capture_window>, 1, {762}, {ARGUMENT_RESULT}},
    // row 127: 155 TRANSLATE TO C
    {builtin_handler<&verb_translate_to_c>, 0, {}, {}},
    // row 128: 156 UNUSED COMMAND
    {nullptr, 0, {}, {}},
    // row 129: 157 BREAK
    {nullptr, 0, {}, {}},
    // row 130: 158 STOP
    {nullptr, 0, {}, {}},
    // row 131: 159 HALT
    {nullptr, 0, {}, {}},
    // row 132: 160 DEBUG
    {nullptr, 0, {}, {}},
    // row 133: 161 STOP HERE
    {nullptr, 0, {}, {}},
    // row 134: 163 CLOSE ALL FILES
    {builtin_handler<&close_all_files_c>, 0, {}, {}},
    // row 135: 164 SET INTERNAL PATH
    {builtin_handler<&verb_set_internal_path>, 1, {762}, {ARGUMENT_VALUE}},
    // row 136: 165 SET EXTERNAL PATH
    {builtin_handler<&verb_set_external_path>, 1, {762}, {ARGUMENT_VALUE}},
    // row 137: 166 GET FIRST AND LOCK
    {builtin_handler<&file_verb<166>>, 1, {34}, {ARGUMENT_FILE}},
    // row 138: 167 GET NEXT AND LOCK
    {builtin_handler<&file_verb<167>>, 1, {34}, {ARGUMENT_FILE}},
    // row 139: 168 GET PRIOR AND LOCK
    {builtin_handler<&file_verb<168>>, 1, {34}, {ARGUMENT_FILE}},
    // row 140: 169 GET LAST AND LOCK
    {builtin_handler<&file_verb<169>>, 1, {34}, {ARGUMENT_FILE}},
    // row 141: 170 GET AND LOCK
    {builtin_handler<&file_verb<170>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 142: 171 TRY GET FIRST AND LOCK
    {builtin_handler<&file_verb<171>>, 1, {34}, {ARGUMENT_FILE}},
    // row 143: 172 TRY GET NEXT AND LOCK
    {builtin_handler<&file_verb<172>>, 1, {34}, {ARGUMENT_FILE}},
    // row 144: 173 TRY GET PRIOR AND LOCK
    {builtin_handler<&file_verb<173>>, 1, {34}, {ARGUMENT_FILE}},
    // row 145: 174 TRY GET LAST AND LOCK
    {builtin_handler<&file_verb<174>>, 1, {34}, {ARGUMENT_FILE}},
    // row 146: 175 TRY GET AND LOCK
    {builtin_handler<&file_verb<175>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 147: 176 GET FIRST AND LOCK EXTERNAL
    {builtin_handler<&file_verb<176>>, 1, {34}, {ARGUMENT_FILE}},
    // row 148: 177 GET NEXT AND LOCK EXTERNAL
    {builtin_handler<&file_verb<177>>, 1, {34}, {ARGUMENT_FILE}},
    // row 149: 178 GET PRIOR AND LOCK EXTERNAL
    {builtin_handler<&file_verb<178>>, 1, {34}, {ARGUMENT_FILE}},
    // row 150: 179 GET LAST AND LOCK EXTERNAL
    {builtin_handler<&file_verb<179>>, 1, {34}, {ARGUMENT_FILE}},
    // row 151: 180 GET AND LOCK EXTERNAL
    {builtin_handler<&file_verb<180>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 152: 181 TRY GET FIRST AND LOCK EXTERNAL
    {builtin_handler<&file_verb<181>>, 1, {34}, {ARGUMENT_FILE}},
    // row 153: 182 TRY GET NEXT AND LOCK EXTERNAL
    {builtin_handler<&file_verb<182>>, 1, {34}, {ARGUMENT_FILE}},
    // row 154: 183 TRY GET PRIOR AND LOCK EXTERNAL
    {builtin_handler<&file_verb<183>>, 1, {34}, {ARGUMENT_FILE}},
    // row 155: 184 TRY GET LAST AND LOCK EXTERNAL
    {builtin_handler<&file_verb<184>>, 1, {34}, {ARGUMENT_FILE}},
    // row 156: 185 TRY GET AND LOCK EXTERNAL
    {builtin_handler<&file_verb<185>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 157: 186 UNLOCK
    {builtin_handler<&file_verb<186>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 158: 187 UNLOCK FILE
    {builtin_handler<&file_verb<187>>, 1, {34}, {ARGUMENT_FILE}},
    // row 159: 188 UNLOCK ALL
    {builtin_handler<&file_verb<188>>, 0, {}, {}},
    // row 160: 189 UNLOCK EXTERNAL
    {builtin_handler<&file_verb<189>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 161: 190 UNLOCK FILE EXTERNAL
    {builtin_handler<&file_verb<190>>, 1, {34}, {ARGUMENT_FILE}},
    // row 162: 191 UNLOCK ALL EXTERNAL
    {builtin_handler<&file_verb<191>>, 0, {}, {}},
    // row 163: 192 GET FIRST WAITING
    {builtin_handler<&file_verb<192>>, 1, {34}, {ARGUMENT_FILE}},
    // row 164: 193 GET NEXT WAITING
    {builtin_handler<&file_verb<193>>, 1, {34}, {ARGUMENT_FILE}},
    // row 165: 194 GET PRIOR WAITING
    {builtin_handler<&file_verb<194>>, 1, {34}, {ARGUMENT_FILE}},
    // row 166: 195 GET LAST WAITING
    {builtin_handler<&file_verb<195>>, 1, {34}, {ARGUMENT_FILE}},
    // row 167: 196 GET WAITING
    {builtin_handler<&file_verb<196>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 168: 197 TRY GET FIRST
    {builtin_handler<&file_verb<197>>, 1, {34}, {ARGUMENT_FILE}},
    // row 169: 198 TRY GET NEXT
    {builtin_handler<&file_verb<198>>, 1, {34}, {ARGUMENT_FILE}},
    // row 170: 199 TRY GET PRIOR
    {builtin_handler<&file_verb<199>>, 1, {34}, {ARGUMENT_FILE}},
    // row 171: 200 TRY GET LAST
    {builtin_handler<&file_verb<200>>, 1, {34}, {ARGUMENT_FILE}},
    // row 172: 201 TRY GET
    {builtin_handler<&file_verb<201>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 173: 202 GET FIRST WAITING EXTERNAL
    {builtin_handler<&file_verb<202>>, 1, {34}, {ARGUMENT_FILE}},
    // row 174: 203 GET NEXT WAITING EXTERNAL
    {builtin_handler<&file_verb<203>>, 1, {34}, {ARGUMENT_FILE}},
    // row 175: 204 GET PRIOR WAITING EXTERNAL
    {builtin_handler<&file_verb<204>>, 1, {34}, {ARGUMENT_FILE}},
    // row 176: 205 GET LAST WAITING EXTERNAL
    {builtin_handler<&file_verb<205>>, 1, {34}, {ARGUMENT_FILE}},
    // row 177: 206 GET WAITING EXTERNAL
    {builtin_handler<&file_verb<206>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 178: 207 TRY GET FIRST EXTERNAL
    {builtin_handler<&file_verb<207>>, 1, {34}, {ARGUMENT_FILE}},
    // row 179: 208 TRY GET NEXT EXTERNAL
    {builtin_handler<&file_verb<208>>, 1, {34}, {ARGUMENT_FILE}},
    // row 180: 209 TRY GET PRIOR EXTERNAL
    {builtin_handler<&file_verb<209>>, 1, {34}, {ARGUMENT_FILE}},
    // row 181: 210 TRY GET LAST EXTERNAL
    {builtin_handler<&file_verb<210>>, 1, {34}, {ARGUMENT_FILE}},
    // row 182: 211 TRY GET EXTERNAL
    {builtin_handler<&file_verb<211>>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 183: 212 RESERVED WORD 212
    {nullptr, 0, {}, {}},
    // row 184: 213 REMOVE NAMES
    {nullptr, 0, {}, {}},
    // row 185: 214 CLEAR FILE EXTERNAL
    {builtin_handler<&file_verb<214>>, 1, {34}, {ARGUMENT_FILE}},
    // row 186: 215 CREATE FILE
    {nullptr, 0, {}, {}},
    // row 187: 216 COPY SCREEN REGION
    {builtin_handler<&verb_terminal_copy_region>,
     5,
     {762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 188: 217 COPY SCREEN TEXT
    {builtin_handler<&verb_terminal_copy_region_text>,
     5,
     {762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 189: 218 READ INPUT FILE LIMITED
    {builtin_handler<&verb_read_file_counted>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 190: 219 WRITE OUTPUT FILE FORMATTED
    {builtin_handler<&verb_write_file_formatted>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 191: 220 MERGE
    {nullptr, 0, {}, {}},
    // row 192: 221 OPEN WINDOW
    {builtin_handler<&verb_terminal_open_window>,
     6,
     {762, 762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 193: 222 CLOSE WINDOW
    {builtin_handler<&verb_terminal_close_window>, 1, {762}, {ARGUMENT_VALUE}},
    // row 194: 223 SELECT WINDOW
    {builtin_handler<&verb_terminal_select_window>, 1, {762}, {ARGUMENT_VALUE}},
    // row 195: 224 RAISE WINDOW
    {builtin_handler<&verb_terminal_raise_window>, 1, {762}, {ARGUMENT_VALUE}},
    // row 196: 225 CLOSE ALL WINDOWS
    {builtin_handler<&verb_terminal_close_windows>, 0, {}, {}},
    // row 197: 226 INSERT LINES
    {builtin_handler<&verb_terminal_insert_lines>, 1, {762}, {ARGUMENT_VALUE}},
    // row 198: 227 DELETE LINES
    {builtin_handler<&verb_terminal_delete_lines>, 1, {762}, {ARGUMENT_VALUE}},
    // row 199: 228 SCROLL UP
    {builtin_handler<&verb_terminal_scroll_up>, 1, {762}, {ARGUMENT_VALUE}},
    // row 200: 229 SCROLL DOWN
    {builtin_handler<&verb_terminal_scroll_down>, 1, {762}, {ARGUMENT_VALUE}},
    // row 201: 230 SET SCROLL MODE
    {builtin_handler<&verb_terminal_scroll_mode>, 1, {762}, {ARGUMENT_VALUE}},
    // row 202: 235 BREAKPOINT
    {nullptr, 0, {}, {}},
    // row 203: 241 ERASE LINES
    {builtin_handler<&verb_terminal_erase_lines>, 1, {762}, {ARGUMENT_VALUE}},
    // row 204: 242 ERASE TO LINE END
    {builtin_handler<&verb_terminal_erase_line_end>, 0, {}, {}},
    // row 205: 243 DEBUG STOP
    {nullptr, 0, {}, {}},
    // row 206: 244 LOWER WINDOW
    {builtin_handler<&verb_terminal_lower_window>, 1, {762}, {ARGUMENT_VALUE}},
    // row 207: 245 STOP AND SHOW
    {nullptr, 0, {}, {}},
    // row 208: 255 ARC COSINE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<208>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 209: 256 ARC SINE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<209>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 210: 257 ARC TANGENT
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<210>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 211: 258 CEILING
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<211>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 212: 259 COSINE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<212>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 213: 260 SINE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<213>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 214: 261 TANGENT
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<214>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 215: 262 HYPERBOLIC COSINE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<215>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 216: 263 HYPERBOLIC SINE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<216>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 217: 264 HYPERBOLIC TANGENT
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<217>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 218: 265 SQUARE ROOT
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<218>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 219: 266 NATURAL LOGARITHM
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<219>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 220: 267 COMMON LOGARITHM
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<220>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 221: 268 EXPONENTIAL
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<221>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 222: 269 FLOOR
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<222>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 223: 270 ABSOLUTE VALUE
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<223>)>,
     2,
     {762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 224: 271 POWER
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*, ValueCell*)>(&verb_math_function<224>)>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 225: 272 REMAINDER
    {builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*, ValueCell*)>(&verb_math_function<225>)>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 226: 273 INPUT NUMBER FORMATTED
    {builtin_handler<&verb_input_number_format>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 227: 274 CREATE EXTERNAL FILE
    {nullptr, 0, {}, {}},
    // row 228: 275 CLOSE FILE
    {builtin_handler<&file_verb<275>>, 1, {34}, {ARGUMENT_FILE}},
    // row 229: 276 CLOSE FILE EXTERNAL
    {builtin_handler<&file_verb<276>>, 1, {34}, {ARGUMENT_FILE}},
    // row 230: 277 END PROGRAM
    {builtin_handler<&verb_end_program>, 0, {}, {}},
    // row 231: 278 SEND FILE
    {builtin_handler<&verb_send_file>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 232: 279 RECEIVE FILE
    {builtin_handler<&verb_receive_file>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 233: 280 CLOSE FORM
    {nullptr, 0, {}, {}},
    // row 234: 281 SET ELEMENT PROPERTY (forms: verb_set_element_property)
    {builtin_handler<&FormVerb<234>::Call>,
     3,
     {421, 422, 423},
     {ARGUMENT_ELEMENT, ARGUMENT_RESULT, ARGUMENT_VALUE}},
    // row 235: 282 GET ELEMENT PROPERTY (forms: verb_get_element_property)
    {builtin_handler<&FormVerb<235>::Call>,
     3,
     {424, 425, 426},
     {ARGUMENT_ELEMENT, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 236: 288 SET FORM WINDOW PROPERTY
    {builtin_handler<&verb_set_form_window_property>, 2, {762, 762}, {ARGUMENT_RESULT, ARGUMENT_VALUE}},
    // row 237: 289 GET FORM WINDOW PROPERTY
    {builtin_handler<&verb_get_form_window_property>, 2, {762, 762}, {ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 238: 290 COUNT LIST ITEMS (forms: verb_list_count)
    {builtin_handler<&FormVerb<238>::Call>, 2, {435, 436}, {ARGUMENT_LIST_OR_COMBO, ARGUMENT_RESULT}},
    // row 239: 291 GET LIST ITEM DATA (forms: verb_list_get_item_data)
    {builtin_handler<&FormVerb<239>::Call>,
     3,
     {437, 438, 439},
     {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 240: 292 SET LIST ITEM DATA (forms: verb_list_set_item_data)
    {builtin_handler<&FormVerb<240>::Call>,
     3,
     {440, 441, 442},
     {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 241: 293 GET LIST ITEM TEXT (forms: verb_list_get_text)
    {builtin_handler<&FormVerb<241>::Call>,
     3,
     {443, 444, 445},
     {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 242: 294 GET LIST SELECTION (forms: verb_list_get_selection)
    {builtin_handler<&FormVerb<242>::Call>, 2, {446, 447}, {ARGUMENT_LIST_OR_COMBO, ARGUMENT_RESULT}},
    // row 243: 295 SELECT LIST ITEM (forms: verb_list_select)
    {builtin_handler<&FormVerb<243>::Call>, 2, {448, 449}, {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE}},
    // row 244: 296 ADD LIST ITEM (forms: verb_list_add)
    {builtin_handler<&FormVerb<244>::Call>,
     3,
     {450, 451, 452},
     {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 245: 297 DELETE LIST ITEM (forms: verb_list_delete)
    {builtin_handler<&FormVerb<245>::Call>, 2, {453, 454}, {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE}},
    // row 246: 298 INSERT LIST ITEM (forms: verb_list_insert)
    {builtin_handler<&FormVerb<246>::Call>,
     3,
     {455, 456, 457},
     {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 247: 299 CLEAR LIST (forms: verb_list_clear)
    {builtin_handler<&FormVerb<247>::Call>, 1, {458}, {ARGUMENT_LIST_OR_COMBO}},
    // row 248: 300 FIND LIST ITEM (forms: verb_list_find)
    {builtin_handler<&FormVerb<248>::Call>,
     3,
     {459, 460, 461},
     {ARGUMENT_LIST_OR_COMBO, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 249: 301 READ WHOLE FILE
    {builtin_handler<&verb_read_entire_file>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 250: 302 WRITE WHOLE FILE
    {builtin_handler<&verb_write_entire_file>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 251: 306 MESSAGE BOX
    {builtin_handler<&verb_message_box>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 252: 309 SET STATUS TEXT
    {builtin_handler<&verb_set_status_text>, 1, {762}, {ARGUMENT_VALUE}},
    // row 253: 310 PLAY SOUND
    {builtin_handler<&verb_sound>, 1, {762}, {ARGUMENT_VALUE}},
    // row 254: 311 COPY TO CLIPBOARD
    {builtin_handler<&verb_copy_to_clipboard>, 1, {762}, {ARGUMENT_RESULT}},
    // row 255: 312 PASTE FROM CLIPBOARD
    {builtin_handler<&verb_paste_from_clipboard>, 1, {762}, {ARGUMENT_RESULT}},
    // row 256: 313 FORMAT VALUE (verb_format_value)
    {builtin_handler<&verb_format_value>,
     3,
     {480, 481, 482},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 257: 314 CONVERT TEXT
    {builtin_handler<&verb_convert_text>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 258: 315 FILL LIST (forms: verb_list_fill)
    {builtin_handler<&FormVerb<258>::Call>,
     4,
     {484, 485, 486, 487},
     {ARGUMENT_LIST_BOX, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 259: 318 START PRINTING
    {builtin_handler<&verb_print_start>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 260: 319 PRINT PICTURE
    {builtin_handler<&verb_print_bitmap>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 261: 320 END PAGE
    {builtin_handler<&verb_print_end_page>, 1, {762}, {ARGUMENT_RESULT}},
    // row 262: 321 END PRINTING
    {builtin_handler<&verb_print_end>, 1, {762}, {ARGUMENT_RESULT}},
    // row 263: 322 SET PRINT FONT
    {builtin_handler<&verb_print_font>,
     5,
     {762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 264: 323 GET PRINTER INFO
    {builtin_handler<&verb_printer_info>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 265: 324 SET PRINTER SETTING
    {builtin_handler<&verb_printer_setting>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 266: 325 PRINT BLOCK
    {builtin_handler<&verb_print_block>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 267: 326 NEW PAGE
    {builtin_handler<&verb_print_new_page>, 1, {762}, {ARGUMENT_RESULT}},
    // row 268: 327 SET PRINT COLOUR
    {builtin_handler<&verb_print_colour>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 269: 328 PAGE SETUP
    {builtin_handler<&verb_print_page_setup>, 1, {762}, {ARGUMENT_RESULT}},
    // row 270: 329 CHOOSE PRINT FONT
    {builtin_handler<&verb_print_choose_font>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 271: 330 INSERT TAB (forms: verb_insert_tab)
    {builtin_handler<&FormVerb<271>::Call>,
     3,
     {517, 518, 519},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 272: 331 GET CURRENT TAB (forms: verb_get_current_tab)
    {builtin_handler<&FormVerb<272>::Call>, 2, {520, 521}, {ARGUMENT_ELEMENT, ARGUMENT_RESULT}},
    // row 273: 332 GET ELEMENT RECTANGLE (forms: verb_get_element_rectangle)
    {builtin_handler<&FormVerb<273>::Call>,
     5,
     {522, 523, 579, 580, 581},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 274: 333 PRINT SHAPE
    {builtin_handler<&verb_print_shape>,
     5,
     {762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 275: 334 SET PRINT PEN
    {builtin_handler<&verb_print_pen>,
     5,
     {762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 276: 335 SET PRINT BRUSH
    {builtin_handler<&verb_print_brush>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 277: 336 SET APPLICATION TEXT
    {builtin_handler<&verb_set_app_text>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 278: 337 GET SYSTEM INFO
    {builtin_handler<&verb_system_info>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 279: 338 SET MOUSE CURSOR
    {builtin_handler<&verb_set_cursor>, 1, {762}, {ARGUMENT_VALUE}},
    // row 280: 339 GET FILE ATTRIBUTE
    {builtin_handler<&verb_get_file_attributes>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 281: 340 SET FILE ATTRIBUTE
    {builtin_handler<&verb_set_file_attributes>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 282: 341 CHOOSE COLOUR (verb_choose_colour)
    {builtin_handler<&verb_choose_colour>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_RESULT, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 283: 342 CHOOSE FILE (verb_file_open_dialog)
    {builtin_handler<&verb_file_open_dialog>,
     6,
     {762, 762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 284: 343 SET PRINT HEADER
    {builtin_handler<&verb_print_header>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 285: 344 SET PRINT FOOTER
    {builtin_handler<&verb_print_footer>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 286: 345 SET GRID ROWS (verb_grid_set_rows)
    {builtin_handler<&verb_grid_set_rows>, 2, {543, 544}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 287: 346 SET GRID COLUMNS (verb_grid_set_columns)
    {builtin_handler<&verb_grid_set_columns>, 2, {543, 544}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 288: 347 GET GRID ROWS (verb_grid_get_rows)
    {builtin_handler<&verb_grid_get_rows>, 2, {543, 558}, {ARGUMENT_ELEMENT, ARGUMENT_RESULT}},
    // row 289: 348 GET GRID COLUMNS (verb_grid_get_columns)
    {builtin_handler<&verb_grid_get_columns>, 2, {543, 558}, {ARGUMENT_ELEMENT, ARGUMENT_RESULT}},
    // row 290: 349 INSERT GRID ROW (verb_grid_insert_row)
    {builtin_handler<&verb_grid_insert_row>, 2, {543, 556}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 291: 350 INSERT GRID COLUMN (verb_grid_insert_column)
    {builtin_handler<&verb_grid_insert_column>, 2, {543, 557}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 292: 351 DELETE GRID ROW (verb_grid_delete_row)
    {builtin_handler<&verb_grid_delete_row>, 2, {543, 559}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 293: 352 DELETE GRID COLUMN (verb_grid_delete_column)
    {builtin_handler<&verb_grid_delete_column>, 2, {543, 560}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 294: 353 SET GRID ROW HEIGHT (verb_grid_row_height)
    {builtin_handler<&verb_grid_row_height>,
     3,
     {543, 559, 561},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 295: 354 SET GRID COLUMN WIDTH (verb_grid_column_width)
    {builtin_handler<&verb_grid_column_width>,
     3,
     {543, 560, 562},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 296: 355 PUT GRID TEXT (verb_grid_put_text)
    {builtin_handler<&verb_grid_put_text>,
     4,
     {543, 545, 546, 547},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 297: 356 SET GRID TEXT COLOUR (verb_grid_text_colour)
    {builtin_handler<&verb_grid_text_colour>,
     5,
     {543, 566, 549, 550, 551},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 298: 357 SET GRID COLOUR (verb_grid_colour)
    {builtin_handler<&verb_grid_colour>,
     5,
     {543, 566, 549, 550, 551},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 299: 358 SET GRID FONT (verb_grid_font)
    {builtin_handler<&verb_grid_font>,
     5,
     {543, 552, 553, 554, 555},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 300: 359 PUT GRID PICTURE (verb_grid_put_picture)
    {builtin_handler<&verb_grid_put_picture>,
     4,
     {543, 545, 546, 563},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 301: 360 SET GRID ALIGNMENT (verb_grid_alignment)
    {builtin_handler<&verb_grid_alignment>, 2, {543, 548}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 302: 361 GET GRID CURRENT CELL (verb_grid_current_cell)
    {builtin_handler<&verb_grid_current_cell>,
     3,
     {543, 564, 565},
     {ARGUMENT_ELEMENT, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 303: 362 GET GRID TEXT (verb_grid_get_text)
    {builtin_handler<&verb_grid_get_text>,
     4,
     {543, 545, 546, 558},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 304: 363 GO TO GRID CELL (verb_grid_go_to)
    {builtin_handler<&verb_grid_go_to>,
     3,
     {543, 559, 560},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 305: 364 GET GRID COLUMN WIDTH (verb_grid_get_column_width)
    {builtin_handler<&verb_grid_get_column_width>,
     3,
     {543, 546, 558},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 306: 365 RESET GRID ATTRIBUTES (verb_grid_reset_attributes)
    {builtin_handler<&verb_grid_reset_attributes>, 1, {543}, {ARGUMENT_ELEMENT}},
    // row 307: 367 SET GRID MULTIPLE SELECTION (verb_grid_multi_select)
    {builtin_handler<&verb_grid_multi_select>, 2, {543, 572}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 308: 368 SELECT GRID RANGE (verb_grid_select_range)
    {builtin_handler<&verb_grid_select_range>,
     5,
     {543, 573, 574, 575, 574},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 309: 369 CLEAR GRID SELECTION (verb_grid_clear_selection)
    {builtin_handler<&verb_grid_clear_selection>, 1, {543}, {ARGUMENT_ELEMENT}},
    // row 310: 370 SET GRID EDIT ON CLICK (verb_grid_edit_on_click)
    {builtin_handler<&verb_grid_edit_on_click>, 2, {543, 572}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 311: 371 SET GRID CELL MASK (verb_grid_cell_mask)
    {builtin_handler<&verb_grid_cell_mask>,
     4,
     {543, 545, 546, 578},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 312: 372 GET GRID TEXT COLOUR (verb_grid_get_text_colour)
    {builtin_handler<&verb_grid_get_text_colour>,
     6,
     {543, 545, 546, 584, 585, 586},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 313: 373 GET GRID BACK COLOUR (verb_grid_get_back_colour)
    {builtin_handler<&verb_grid_get_back_colour>,
     6,
     {543, 545, 546, 584, 585, 586},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT, ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 314: 374 SELECT TAB (forms: verb_select_tab)
    {builtin_handler<&FormVerb<314>::Call>, 2, {520, 583}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 315: 375 PUT GRID TEXT WRAPPED (verb_grid_put_text_wrapped)
    {builtin_handler<&verb_grid_put_text_wrapped>,
     4,
     {543, 545, 546, 547},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 316: 376 GET SETTING
    {builtin_handler<&verb_get_setting>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 317: 377 SET SETTING
    {builtin_handler<&verb_set_setting>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 318: 378 GET REGISTRY NUMBER
    {builtin_handler<&verb_get_registry_int>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 319: 379 SET REGISTRY NUMBER
    {builtin_handler<&verb_set_registry_int>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 320: 380 GET REGISTRY TEXT
    {builtin_handler<&verb_get_registry_string>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 321: 381 SET REGISTRY TEXT
    {builtin_handler<&verb_set_registry_string>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 322: 382 GET MESSAGE TEXT
    {builtin_handler<&verb_get_message_text>,
     3,
     {762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 323: 383 SET GRID BORDER (verb_grid_border)
    {builtin_handler<&verb_grid_border>, 2, {543, 673}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 324: 384 SET GRID READ ONLY (verb_grid_read_only)
    {builtin_handler<&verb_grid_read_only>, 2, {543, 572}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 325: 385 CLEAR GRID (verb_grid_clear)
    {builtin_handler<&verb_grid_clear>, 1, {543}, {ARGUMENT_ELEMENT}},
    // row 326: 386 PUT GRID TEXT CUT (verb_grid_put_text_cut)
    {builtin_handler<&verb_grid_put_text_cut>,
     4,
     {543, 545, 546, 547},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 327: 387 GET ODBC ROW (verb_odbc_get)
    {builtin_handler<&OdbcVerb<327>::Call>,
     3,
     {40, 675, 34},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 328: 388 SAVE ODBC ROW (verb_odbc_save)
    {builtin_handler<&OdbcVerb<328>::Call>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 329: 389 DELETE ODBC ROW (verb_odbc_delete)
    {builtin_handler<&OdbcVerb<329>::Call>, 2, {40, 34}, {ARGUMENT_VALUE, ARGUMENT_FILE}},
    // row 330: 390 CLOSE ODBC FILE (verb_odbc_close)
    {builtin_handler<&OdbcVerb<330>::Call>, 1, {34}, {ARGUMENT_FILE}},
    // row 331: 391 JOIN GRID CELLS (verb_grid_join)
    {builtin_handler<&verb_grid_join>,
     5,
     {543, 573, 574, 575, 574},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 332: 392 SPLIT GRID CELLS (verb_grid_unjoin)
    {builtin_handler<&verb_grid_unjoin>,
     3,
     {543, 545, 546},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 333: 393 EXPORT VOCAB
    {builtin_handler<&verb_export_vocab>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 334: 394 SYSTEM OPERATION
    {builtin_handler<&verb_system_operation>,
     6,
     {762, 762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 335: 395 PRINT GRID
    {builtin_handler<&verb_print_grid>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 336: 396 SET ELEMENT COLOUR (forms: verb_set_element_colour)
    {builtin_handler<&FormVerb<336>::Call>,
     5,
     {421, 698, 699, 700, 701},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 337: 397 VASTORN COMMAND
    {builtin_handler<&verb_server_command>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 338: 399 SHOW HELP
    {builtin_handler<&verb_show_help_context>, 1, {762}, {ARGUMENT_VALUE}},
    // row 339: 400 PUT LIST VIEW TEXT (forms: verb_listview_put_text)
    {builtin_handler<&FormVerb<339>::Call>,
     4,
     {455, 456, 457, 710},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 340: 401 DELETE LIST VIEW ROW (forms: verb_listview_delete_row)
    {builtin_handler<&FormVerb<340>::Call>, 2, {453, 454}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 341: 402 CLEAR LIST VIEW (forms: verb_listview_clear)
    {builtin_handler<&FormVerb<341>::Call>, 1, {458}, {ARGUMENT_ELEMENT}},
    // row 342: 403 COUNT LIST VIEW ROWS (forms: verb_listview_count)
    {builtin_handler<&FormVerb<342>::Call>, 2, {435, 436}, {ARGUMENT_ELEMENT, ARGUMENT_RESULT}},
    // row 343: 404 SET LIST VIEW COLUMN (forms: verb_listview_set_column)
    {builtin_handler<&FormVerb<343>::Call>,
     5,
     {455, 711, 712, 713, 714},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 344: 405 SELECT LIST VIEW ROW (forms: verb_listview_select)
    {builtin_handler<&FormVerb<344>::Call>, 2, {455, 454}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 345: 406 GET LIST VIEW SELECTION (forms: verb_listview_get_selection)
    {builtin_handler<&FormVerb<345>::Call>, 2, {455, 447}, {ARGUMENT_ELEMENT, ARGUMENT_RESULT}},
    // row 346: 407 FIND LIST VIEW ROW (forms: verb_listview_find)
    {builtin_handler<&FormVerb<346>::Call>,
     3,
     {455, 460, 461},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 347: 408 GET LIST VIEW TEXT (forms: verb_listview_get_text)
    {builtin_handler<&FormVerb<347>::Call>,
     4,
     {455, 444, 711, 445},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 348: 409 SET LIST VIEW ROW DATA (forms: verb_listview_set_item_data)
    {builtin_handler<&FormVerb<348>::Call>,
     3,
     {440, 441, 442},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 349: 410 GET LIST VIEW ROW DATA (forms: verb_listview_get_item_data)
    {builtin_handler<&FormVerb<349>::Call>,
     3,
     {437, 438, 439},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 350: 411 FILL LIST VIEW (forms: verb_listview_fill_from_file)
    {builtin_handler<&FormVerb<350>::Call>,
     6,
     {455, 715, 716, 718, 717, 719},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 351: 412 FILL LIST VIEW MORE (forms: verb_listview_fill_more)
    {builtin_handler<&FormVerb<351>::Call>, 2, {455, 720}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 352: 413 DIAL
    {builtin_handler<&verb_dial>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 353: 414 GET TELEPHONY LOCATION
    {builtin_handler<&verb_telephony_location>, 2, {762, 762}, {ARGUMENT_RESULT, ARGUMENT_RESULT}},
    // row 354: 415 INSERT LIST VIEW ROW (forms: verb_listview_insert_row)
    {builtin_handler<&FormVerb<354>::Call>,
     3,
     {455, 728, 729},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 355: 416 SHOW LIST VIEW ROW (forms: verb_listview_show_row)
    {builtin_handler<&FormVerb<355>::Call>, 2, {455, 454}, {ARGUMENT_ELEMENT, ARGUMENT_VALUE}},
    // row 356: 417 MIREL COMMAND
    {builtin_handler<&verb_server_command2>,
     4,
     {762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_RESULT}},
    // row 357: 419 MAKE OR REMOVE DIRECTORY
    {builtin_handler<&verb_make_directory>, 2, {762, 762}, {ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 358: 420 SHOW PICTURE (verb_show_picture)
    {builtin_handler<&verb_show_picture>,
     5,
     {762, 762, 762, 762, 762},
     {ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
    // row 359: 421 SELECT TEXT (forms: verb_set_selection)
    {builtin_handler<&FormVerb<359>::Call>,
     4,
     {455, 759, 760, 761},
     {ARGUMENT_ELEMENT, ARGUMENT_VALUE, ARGUMENT_VALUE, ARGUMENT_VALUE}},
});
