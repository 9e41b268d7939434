// The process-wide runtime configuration: the settings that the runtime core, the file layer and the
// terminal read while verbs run. It is read once during start-up from the settings file (`ostrel.des`
// in the working directory) by `settings_load_runtime`; its users read the fields directly.
#pragma once

#include <string>

#include "platform/base/types.h"

constexpr int FILE_STATUS_TEXT_COUNT = 18;

// File managers of user files.
constexpr BYTE FILE_MANAGER_VASTORN = 0;
constexpr BYTE FILE_MANAGER_BTRIEVE = 1;
constexpr BYTE FILE_MANAGER_VDF = 2;

// A serial-line character: switch 1 when it is in use, and the character.
struct SerialChar {
    BYTE on = 0;
    BYTE ch = 0;
};

// Key codes are up to four key bytes, the first lowest; a function key is 0x1F and its scan code.
constexpr DWORD key_code(BYTE first, BYTE second) {
    return static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 8);
}
constexpr DWORD KEY_CODE_F2 = key_code(0x1F, '<');
constexpr DWORD KEY_CODE_F4 = key_code(0x1F, '>');
constexpr DWORD KEY_CODE_F5 = key_code(0x1F, '?');
constexpr DWORD KEY_CODE_F7 = key_code(0x1F, 'A');
constexpr DWORD KEY_CODE_F8 = key_code(0x1F, 'B');
constexpr DWORD KEY_CODE_F9 = key_code(0x1F, 'C');
constexpr DWORD KEY_CODE_F10 = key_code(0x1F, 'D');

// Settings that the reader checks and keeps but that nothing else reads: the values in effect for
// these keys come from the start-up's settings step and the settings built-in.
struct ValidatedSettings {
    SerialChar send_term_char;
    SerialChar receive_term_char;
    SerialChar receive_preceed_char;
    BYTE decimal_region = 0; // 1 EUROPE, 0 US
    BYTE subtract_order = 0;
    BYTE close_files_at_exit = 0;
    BYTE print_zero = 0;
    BYTE write_nouns = 0;
    BYTE enter_debugger_on_error = 0;
    DWORD select_printer_key = KEY_CODE_F2;
    DWORD select_communications_key = KEY_CODE_F7;
    DWORD select_log_file_key = KEY_CODE_F8;
    DWORD terminate_key = 3;
    DWORD editor_move_key = KEY_CODE_F5;
    DWORD editor_delete_key = KEY_CODE_F2;
    DWORD editor_insert_key = KEY_CODE_F7;
    DWORD editor_exit_key = KEY_CODE_F10;
    DWORD editor_select_key = KEY_CODE_F8;
    DWORD editor_copy_key = KEY_CODE_F8;
    DWORD editor_cut_key = KEY_CODE_F2;
    DWORD editor_paste_key = KEY_CODE_F9;
    DWORD debug_window_key = KEY_CODE_F4;
    BYTE main_foreground = 0;
    BYTE main_background = 0;
    BYTE select_foreground = 0;
    BYTE select_background = 0;
    BYTE main_attribute = 0;
    BYTE select_attribute = 0;
};

struct RuntimeConfiguration {
    // Number form: 0 numbers are BCD, 1 they are doubles.
    BYTE math_float = 0;
    // Decimal and thousands characters of number texts ('.' and ',', or ',' and '.' in the
    // European setting).
    char decimal_char = '.';
    char thousands_char = ',';
    // File managers and record locking of internal and external user files.
    BYTE internal_file_manager = FILE_MANAGER_VDF;
    BYTE external_file_manager = FILE_MANAGER_VDF;
    BYTE internal_record_locking = 1;
    BYTE external_record_locking = 1;
    BYTE vdf_numeric_refs = 1;
    BYTE ansi_wrap = 1;
    // Size of the shared record buffer, and the buffer (null until the reading has ended, and when
    // the size is 0).
    LONG record_size = 8192;
    BYTE* record_buffer = nullptr;
    // Texts of the file statuses 0 to 17.
    std::string file_status_texts[FILE_STATUS_TEXT_COUNT];
    // Folders of internal and external user files; empty when none is set.
    std::string internal_file_path;
    std::string external_file_path;
    // Keys of the field input editors.
    DWORD select_screen_key = KEY_CODE_F5;
    DWORD input_reset_key = KEY_CODE_F7;

    ValidatedSettings validated;

    // Every setting at its default, the status texts included.
    RuntimeConfiguration();
};

// The one configuration of the process, read directly by its users.
extern RuntimeConfiguration g_runtime_config;

// The default text of a file status (0 to 17).
const char* default_file_status_text(int status);

// Reads the settings file named by the application's settings path. Returns 1 when the file was read
// completely or does not exist, 0 when a line holds a value that its key does not accept or the file
// cannot be read; settings read before the bad line stay in force. At the end the record buffer is
// allocated with `record_size` bytes unless that is 0.
int settings_load_runtime();

// Sets the folder of internal or external user files. Every open user file is closed first (through
// CoreServices::closeUserFiles).
void set_internal_file_path(const std::string& path);
void set_external_file_path(const std::string& path);

// Frees the record buffer, the file paths and the status texts (the shutdown's part) and puts every
// setting back to its default.
void runtime_config_free();
