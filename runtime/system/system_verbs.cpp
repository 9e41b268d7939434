// The system, sound and settings built-ins (starting programs is in run_program.cpp).
#include "runtime/system/system_verbs.h"

#include <cstdio>
#include <ctime>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "platform/base/clock.h"
#include "platform/base/codepage.h"
#include "platform/devices/sound.h"
#include "platform/dialog/message_box.h"
#include "platform/window/window.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/system/system_helper.h"
#include "runtime/system/system_host.h"

namespace {

// Built-in verbs that read their arguments from value cells through CConvert, act through Windows,
// the system helper or the host, and write any answer back into a result cell. Each one returns 0
// whatever happened, so a bad argument shows only as a default, a message text or no effect.
// Nothing is kept here between calls: lasting changes go to the host, its menu table or the
// settings. Texts bound for menus, boxes and sound files are turned from OEM to ANSI on the way.
constexpr long kMessageUnknownItem = 52006;
constexpr const char* kHelpFileKey = "HELP FILE NAME";
constexpr const char* kHelpFileDefault = "OSTAPPL";
constexpr const char* kNoExport = "The verb EXPORT VOCAB has not yet been implemented";

// Items of the system information verb.
enum SystemItem {
    ITEM_SCREEN_WIDTH = 1,
    ITEM_SCREEN_HEIGHT = 2,
    ITEM_COMPUTER = 3,
    ITEM_USER = 4,
    ITEM_VOLUME_LABEL = 5,
    ITEM_VOLUME_SERIAL = 6,
    ITEM_MAX_COMPONENT = 7,
    ITEM_FILE_SYSTEM = 8,
    ITEM_COMPUTER_AND_USER = 9,
    // Numbers below 100 ask about the machine, those from 101 about the application; the gap from
    // 10 to 100 falls to the default branch of the verb.
    ITEM_VERSION = 101,
    ITEM_HELP_FILE = 102,
    ITEM_WORKING_DIR = 103,
    ITEM_SETTINGS_PATH = 104,
    ITEM_LOG_PATH = 105,
    ITEM_NUMBER_FORMAT = 106,
};

// Items of the application text verb.
constexpr int kAppTextTitle = 10;
constexpr int kAppTextHelpFile = 102;

// The stock cursors of the cursor kinds 1 to 9.
const LPCSTR kCursors[] = {IDC_WAIT,     IDC_UPARROW, IDC_CROSS,  IDC_IBEAM,  IDC_SIZENWSE,
                           IDC_SIZENESW, IDC_SIZEWE,  IDC_SIZENS, IDC_SIZEALL};

} // namespace

// The item number picks the source: 1 to 9 ask the helper, while 101 to 106 come from the host's
// facts or, for the settings path and number format, from the global settings.
int verb_system_info(ValueCell* itemCell, ValueCell* result) {
    CSystemHelper helper;
    CConvert convert;
    const ApplicationFacts facts = system_host().Facts();
    switch (convert.ValueToInt(itemCell)) {
    case ITEM_SCREEN_WIDTH:
        convert.SetIntValue(result, helper.GetSystemMetric(SM_CXSCREEN));
        break;
    case ITEM_SCREEN_HEIGHT:
        convert.SetIntValue(result, helper.GetSystemMetric(SM_CYSCREEN));
        break;
    case ITEM_COMPUTER:
        convert.TextToValue(result, helper.ComputerName());
        break;
    case ITEM_USER:
        convert.TextToValue(result, helper.UserName());
        break;
    case ITEM_VOLUME_LABEL:
        convert.TextToValue(result, helper.VolumeLabel());
        break;
    case ITEM_VOLUME_SERIAL:
        // The cell takes a signed number, so a serial with its high bit set reads as negative:
        // 0xFFFFFFFF becomes -1.
        convert.SetIntValue(result, static_cast<int>(helper.VolumeSerial()));
        break;
    case ITEM_MAX_COMPONENT:
        convert.SetIntValue(result, static_cast<int>(helper.MaxComponentLength()));
        break;
    case ITEM_FILE_SYSTEM:
        convert.TextToValue(result, helper.FileSystemName());
        break;
    case ITEM_COMPUTER_AND_USER:
        convert.TextToValue(result, helper.ComputerAndUser());
        break;
    case ITEM_VERSION:
        convert.TextToValue(result, facts.shortVersion);
        break;
    case ITEM_HELP_FILE:
        convert.TextToValue(result, facts.helpFileName);
        break;
    case ITEM_WORKING_DIR:
        convert.TextToValue(result, facts.workingDir);
        break;
    case ITEM_SETTINGS_PATH:
        convert.TextToValue(result, g_app_settings.settingsPath);
        break;
    case ITEM_LOG_PATH:
        convert.TextToValue(result, facts.logPath);
        break;
    case ITEM_NUMBER_FORMAT:
        convert.SetIntValue(result, g_app_settings.usNumberFormat ? 1 : 0);
        break;
    default:
        // An unknown item such as 10 puts the message text where the answer would be, and the verb
        // still returns 0, so a program can tell it from a real answer only by the text.
        value_set_text(result, CMessageFile().GetText(kMessageUnknownItem));
        break;
    }
    return 0;
}

// Only items 10 and 102 do anything; other numbers are ignored without a message.
int verb_set_app_text(ValueCell* itemCell, ValueCell* textCell) {
    CConvert convert;
    const int item = convert.ValueToInt(itemCell);
    const std::string text = convert.ValueToText(textCell);
    if (item == kAppTextTitle) {
        system_host().SetMainTitle(text);
    } else if (item == kAppTextHelpFile) {
        system_host().SetHelpFileName(text);
        // The host has the new name for this run; the settings entry is written as well. The title
        // has no such second step.
        CUtilities().SetKeyValue(kHelpFileKey, text, kHelpFileDefault, g_app_settings.settingsPath);
    }
    return 0;
}

int verb_set_cursor(ValueCell* kindCell) {
    const int kind = CConvert().ValueToInt(kindCell);
    // Kinds count from 1 and the table from 0, so kind 9 is the last entry, index 8. Kinds 0, 10
    // and negative ones get the arrow. The bound follows the table's size, so an added cursor
    // extends the range by itself.
    const bool known = kind >= 1 && kind <= static_cast<int>(std::size(kCursors));
    ::SetCursor(::LoadCursor(nullptr, known ? kCursors[kind - 1] : IDC_ARROW));
    return 0;
}

// Menu and entry numbers count from 1, while the rows hold slot and position from 0: menu 2, entry
// 3 looks for slot 1, position 2. Rows that are popups themselves are passed over.
int verb_set_menu_entry(ValueCell* menuCell, ValueCell* entryCell, ValueCell* propertyCell,
                        ValueCell* value) {
    CConvert convert;
    const int menu = convert.ValueToInt(menuCell);
    const int entry = convert.ValueToInt(entryCell);
    const int property = convert.ValueToInt(propertyCell);
    std::vector<ProgramMenuRow>* table = system_host().ProgramMenu();
    // Menu 0 must stop here, because 0 - 1 turned into an unsigned slot would be 4294967295.
    if (menu < 1 || !table) return 0;
    if (property != MENU_PROPERTY_TEXT && property != MENU_PROPERTY_ENABLED &&
        property != MENU_PROPERTY_CHECKED)
        return 0;
    // The change shows when the bar is next built.
    const std::string ansiText =
        property == MENU_PROPERTY_TEXT ? oem_to_ansi(convert.ValueToText(value)) : "";
    // Any nonzero value counts as 1, so enabled and checked hold just 0 or 1.
    const DWORD flag = property != MENU_PROPERTY_TEXT && convert.ValueToInt(value) != 0 ? 1 : 0;
    // The loop has no early exit: if several rows share the slot and position, all of them are
    // changed.
    for (ProgramMenuRow& row : *table) {
        if (row.kind == PROGRAM_MENU_POPUP || row.slot != static_cast<DWORD>(menu - 1) ||
            row.position != entry - 1)
            continue;
        if (property == MENU_PROPERTY_TEXT)
            row.text = ansiText;
        else if (property == MENU_PROPERTY_ENABLED)
            row.enabled = flag;
        else
            row.checked = flag;
    }
    return 0;
}

int verb_message_box(ValueCell* titleCell, ValueCell* textCell, ValueCell* styleCell, ValueCell* result) {
    CConvert convert;
    const std::string title = oem_to_ansi(convert.ValueToText(titleCell));
    const std::string text = oem_to_ansi(convert.ValueToText(textCell));
    // The low four bits name the buttons, and 6 is the highest set. Style 36 (hex 24) has 4 there,
    // Yes and No, and passes; style 7 has 7 and becomes 0, as does 582, which is over the limit.
    int style = convert.ValueToInt(styleCell);
    // A style beyond those a verb may ask for, or one that names no set of buttons, gives an OK box.
    if (style < 0 || style > MESSAGE_BOX_STYLE_LAST ||
        (static_cast<UINT>(style) & MB_TYPEMASK) > MB_CANCELTRYCONTINUE)
        style = 0;
    convert.SetIntValue(result, message_box_service().Show(title, text, static_cast<UINT>(style)));
    return 0;
}

int verb_sleep(ValueCell* milliseconds) {
    const int ms = CConvert().ValueToInt(milliseconds);
    // Sleep blocks the thread, so no messages are served meanwhile, and the cap bounds that:
    // 7200000 waits 3600000. Zero skips the call altogether.
    if (ms > 0) ::Sleep(static_cast<DWORD>(ms < SLEEP_LONGEST_MS ? ms : SLEEP_LONGEST_MS));
    return 0;
}

int verb_sound(ValueCell* sound) {
    // The cell's type chooses the action: a text is the name of a sound file, a number is the beep
    // type. Cells of other types make no sound.
    if (sound->type == VALUE_TEXT)
        CSystemHelper().PlaySoundFile(oem_to_ansi(CConvert().ValueToText(sound)));
    else if (sound->type == VALUE_BCD || sound->type == VALUE_INT)
        ::MessageBeep(static_cast<UINT>(CConvert().ValueToInt(sound)));
    return 0;
}

std::string date_time_text(const struct tm& local) {
    char text[80];
    // A tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 print as 2024 03.
    // The remainder keeps the year at four digits. Four digits, five two-digit fields and six
    // blanks make the 20 characters that the return line takes, so a change of format must change
    // DATE_TIME_TEXT_LENGTH too.
    snprintf(text, sizeof text, "%04d %02d %02d %02d %02d %02d ", (local.tm_year + 1900) % 10000,
             local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(text, DATE_TIME_TEXT_LENGTH);
}

int verb_date_time(ValueCell* result) {
    struct tm local {};
    current_local_time(&local);
    value_set_text(result, date_time_text(local));
    return 0;
}

int verb_set_pump_interval(ValueCell* intervalCell) {
    int interval = CConvert().ValueToInt(intervalCell);
    // 0 and 1000 are both accepted as they stand; -1 and 1001 fall back to the default.
    if (interval < 0 || interval > PUMP_INTERVAL_LAST) interval = static_cast<int>(DEFAULT_PUMP_INTERVAL);
    RequestPumpInterval(static_cast<DWORD>(interval));
    // Messages are served once right after the request, whichever interval was asked for.
    interpreter_host().PumpAppMessages();
    return 0;
}

// Both cells are left untouched; the user just sees the box.
int verb_export_vocab(ValueCell*, ValueCell*) {
    plain_message_box(kNoExport);
    return 0;
}
