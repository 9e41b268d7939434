// The start-up's settings steps: the keys of the settings file with the start mode, the registry
// settings of the shell, the print engine and the START window, the system nouns and the printer
// control strings.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/config/runtime_config.h"
#include "core/config/serial_chars.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "core/values/standard_cells.h"
#include "platform/base/system_info.h"
#include "runtime/debugger/debugger_state.h"
#include "runtime/device/output_device.h"
#include "runtime/net/server_link.h"
#include "runtime/print/printer.h"
#include "shell/app/k5_app.h"
#include "shell/app/startup.h"

namespace {

constexpr const char* INIT_SECTION = "Initialization";
constexpr const char* GRAPHED_SECTION = "Graphed";
constexpr const char* START_SECTION = "START Window";
// The message whose text opens the warning about a settings value that cannot be used.
constexpr LONG MESSAGE_BAD_SETTING = 51006;

// The settings file of the application, read one key at a time.
class SettingsFile {
public:
    // The path is copied once, at construction, so the application's settings path must hold its
    // final value before an object is built.
    SettingsFile() : path_(K5App()->m_strSettingsPath) {}
    std::string Get(const char* key, const char* def) { return utilities_.GetKeyValue(key, def, path_); }

private:
    CUtilities utilities_;
    std::string path_;
};

// A registry section of the application.
class RegistrySection {
public:
    explicit RegistrySection(const char* section) : section_(section) {}
    int Int(const char* name, int def) { return utilities_.GetRegistryInt(section_, name, def); }
    // A non-zero value becomes 1, so a stored -1 reads as 1; Int passes the number on as it is.
    int Switch(const char* name, int def) { return Int(name, def) != 0 ? 1 : 0; }
    std::string Text(const char* name, const char* def) {
        return utilities_.GetRegistryString(section_, name, def);
    }

private:
    CUtilities utilities_;
    // The pointer is kept, not the text, so the name given must outlive the object, as a literal
    // does.
    const char* section_;
};

// A value that cannot be converted brings up message 51006 with the key on the next line, then the
// function returns normally and the start-up goes on to the next key. The message file has to be
// open by then, because the text comes from it.
void read_serial_char(SettingsFile& settings, const char* key, const char* def, SerialChar* target) {
    if (serial_char_from_setting(settings.Get(key, def), target)) return;
    CMessageFile messages;
    messages.ShowWarning(0, messages.LoadText(MESSAGE_BAD_SETTING) + "\r\n" + key);
}

void set_text_noun(int slot, const std::string& text) {
    value_set_text(standard_noun_cell(slot), text.data(), static_cast<DWORD>(text.size()));
}

std::string login_name() {
    char name[256] = {};
    DWORD size = sizeof name;
    // On input the size is the room in the buffer, 256 with the terminator. A failed call gives an
    // empty text, which leaves noun 38 empty.
    return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

// The name of the terminal the program was started from, without "/dev/"; "CON" when it has none.
std::string terminal_name() {
    // The three standard streams are tried in turn, so a program whose input is redirected still
    // finds its terminal through its output or error stream.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        const char* name = ttyname(fd);
        if (!name) continue;
        std::string text = name;
        // Searching backwards from position 0 can match at the very start only, so "/dev/pts/3"
        // becomes "pts/3" and a "/dev/" further on would stay.
        if (text.rfind("/dev/", 0) == 0) text.erase(0, 5);
        return text;
    }
    return "CON";
}

// The print engine's settings: the registry's pages and fonts, and what a start sets besides.
void read_print_settings() {
    CPrinter& printer = app_printer();
    // This comes first: the assignments below replace whatever it left in those fields, and the
    // header and footer are copies of the defaults as they stand after it.
    printer.ReadSettings();
    printer.copies = 1;
    printer.defaultSource = 1;
    printer.printableWidth = 0;
    printer.printableHeight = 0;
    printer.pointFactor = 4.3f;
    printer.header = printer.defaults;
    printer.footer = printer.defaults;
}

// These values are the source of ShellToolHost::GraphEditorSettings, which copies them into the
// settings it returns, so a field added here has to be added there as well.
void read_graphed_settings(CK5App* app) {
    RegistrySection graphed(GRAPHED_SECTION);
    app->m_nGridSize = graphed.Int("Grid Size", 6);
    app->m_nLeftMargin = graphed.Int("Left Margin", 12);
    app->m_nTopMargin = graphed.Int("Top Margin", 12);
    app->m_nRightMargin = graphed.Int("Right Margin", 12);
    app->m_nBottomMargin = graphed.Int("Bottom Margin", 12);
    app->m_bSnapPosition = graphed.Switch("Snap Position To Grid", 1);
    app->m_bSnapSize = graphed.Switch("Snap Size To Grid", 1);
    app->m_bShowGrid = graphed.Switch("Show Grid", 1);
    app->m_bPromptBeforeSave = graphed.Switch("Prompt Before Save", 1);
    app->m_nTrackerHandleSize = graphed.Int("Tracker Handle Size", 5);
    app->m_nTrackerStyle = graphed.Int("Tracker Style", 0);
}

// The colour of an index of the START window's table; an index outside it gives black.
COLORREF start_colour(const CK5App* app, int index) {
    // The check covers indexes that come straight from the registry: 7 gives the table's last
    // fixed colour, while -1 gives 0 without touching the array.
    return index >= 0 && index < START_WINDOW_COLOURS ? app->m_startColours[index] : 0;
}

void read_start_window_settings(CK5App* app) {
    RegistrySection start(START_SECTION);
    const char* names[] = {"Red Color",  "Green Color",   "Yellow Color",
                           "Blue Color", "Magenta Color", "Cyan Color"};
    // The defaults are COLORREF values with red in the lowest byte: 255 is full red, 65280 full
    // green, and 65535 their sum, yellow.
    const int defaults[] = {255, 65280, 65535, 16711680, 16711935, 16776960};
    app->m_startColours[0] = 0;
    // Names and defaults are paired by position and land one slot higher, because slot 0 is fixed
    // black and slot 7 fixed white. "Red Color" is slot 1, which ShellToolHost::RedColour reads,
    // so the order must not change.
    for (int i = 0; i < 6; ++i)
        app->m_startColours[i + 1] = static_cast<COLORREF>(start.Int(names[i], defaults[i]));
    app->m_startColours[7] = 16777215;
    // These four are indexes into the table above, not colours: the defaults give black (0) on
    // white (7), and for highlights white (7) on red (1).
    app->m_nStartForeground = start.Int("Start Foreground Color", 0);
    app->m_nStartBackground = start.Int("Start Background Color", 7);
    app->m_nStartHighForeground = start.Int("Start High Foreground Color", 7);
    app->m_nStartHighBackground = start.Int("Start High Background Color", 1);
    // The highlight indexes are turned into colours here, so the table must already be filled.
    // With the defaults the text becomes 16777215 and the background 255. A later change of the
    // table would not reach these two fields.
    app->m_startHighText = start_colour(app, app->m_nStartHighForeground);
    app->m_startHighBackground = start_colour(app, app->m_nStartHighBackground);
}

} // namespace

int CStartup::ReadSettingsFile() {
    CK5App* app = K5App();
    SettingsFile settings;
    CHelper helper;

    // The compare is exact: every value other than "US" selects the comma as decimal sign. One
    // thousand and a half is then 1.000,5 instead of 1,000.5.
    const bool us = settings.Get("DECIMAL", "US") == "US";
    g_runtime_config.decimal_char = us ? '.' : ',';
    g_runtime_config.thousands_char = us ? ',' : '.';
    app->m_bUSNumbers = us ? 1 : 0;

    // Both paths are held twice, in the application object and in the runtime configuration; code
    // that changes one copy must change the other.
    app->m_strInternalPath = settings.Get("INTERNAL FILE PATH", "").c_str();
    g_runtime_config.internal_file_path = static_cast<LPCSTR>(app->m_strInternalPath);
    app->m_strExternalPath = settings.Get("EXTERNAL FILE PATH", "").c_str();
    g_runtime_config.external_file_path = static_cast<LPCSTR>(app->m_strExternalPath);

    // Hosted mode must be decided before this call, since it determines whether the command line
    // or the settings file is asked.
    ReadStartMode();

    app->m_strHelpFileName = helper.StripExtension(settings.Get("HELP FILE NAME", "OSTAPPL")).c_str();
    // Any value other than exactly "HTML" selects WinHelp; a missing key gives HTML.
    app->m_nHelpKind = settings.Get("HELP SYSTEM", "HTML") == "HTML" ? HELP_KIND_HTML : HELP_KIND_WINHELP;
    // The flag is switched on here but not off, so "FALSE" leaves a flag set earlier as it was.
    if (settings.Get("DISPLAY DEBUG", "FALSE") == "TRUE") app->m_bTest = 1;

    OutputDeviceState& device = output_device_state();
    // Here everything except exactly "NO" turns the option on, the reverse of the test for DISPLAY
    // DEBUG.
    device.printZero = settings.Get("PRINT ZERO", "NO") != "NO" ? 1 : 0;
    // Conversion stops at the first character that is no digit: "66 lines" gives 66, and a text
    // without a leading number gives 0.
    device.printPageLines = std::atoi(settings.Get("PRINT LINES", "60").c_str());
    device.printPageColumns = std::atoi(settings.Get("PRINT COLS", "80").c_str());

    read_serial_char(settings, SEND_TERM_CHAR_KEY, SEND_TERM_CHAR_DEFAULT, &send_term_char);
    read_serial_char(settings, RECEIVE_PRECEED_CHAR_KEY, RECEIVE_PRECEED_CHAR_DEFAULT, &receive_preceed_char);
    read_serial_char(settings, RECEIVE_TERM_CHAR_KEY, RECEIVE_TERM_CHAR_DEFAULT, &receive_term_char);
    return 1;
}

// The start mode: a host chooses it by its fourth argument; otherwise "EDIT" as the first argument
// keeps development mode, and the settings keys "OSTRUN K4" and "OSTRUN" choose a run ("OSTRUN" wins).
void CStartup::ReadStartMode() {
    CK5App* app = K5App();
    // A hosted start returns without reading the settings keys, even when the fourth argument is
    // neither "1" nor "2"; mode, program and title then keep the values they had.
    if (app->m_bHosted) {
        const std::string mode = GetCommandLineToken(4);
        if (mode == "2") {
            app->m_nStartMode = START_MODE_CONSOLE;
            app->m_strProgramToRun = GetCommandLineToken(1).c_str();
            app->m_strRunningTitle = GetCommandLineToken(2).c_str();
        } else if (mode == "1") {
            app->m_nStartMode = START_MODE_RUN;
            app->m_strProgramToRun = GetCommandLineToken(1).c_str();
        }
        return;
    }
    CString first = GetCommandLineToken(1).c_str();
    // Upper case makes "edit" and "Edit" work too. The return below keeps OSTRUN keys in the
    // settings file from starting a program.
    first.MakeUpper();
    if (first == "EDIT") {
        app->m_nStartMode = START_MODE_DEVELOPMENT;
        return;
    }
    SettingsFile settings;
    const std::string console = settings.Get("OSTRUN K4", "");
    if (!console.empty()) {
        app->m_nStartMode = START_MODE_CONSOLE;
        app->m_strProgramToRun = console.c_str();
    }
    // The title is stored whether or not a console program was named, and it stays when "OSTRUN"
    // then replaces mode and program.
    const std::string header = settings.Get("OSTRUN K4 HEADER", "");
    if (!header.empty()) app->m_strRunningTitle = header.c_str();
    const std::string run = settings.Get("OSTRUN", "");
    if (!run.empty()) {
        app->m_nStartMode = START_MODE_RUN;
        app->m_strProgramToRun = run.c_str();
    }
}

int CStartup::ReadRegistrySettings() {
    CK5App* app = K5App();
    app->m_nListMaximum = 50000;

    RegistrySection init(INIT_SECTION);
    app->m_bUpperCase = init.Switch("Lower To Upper Case", 0);
    // The two parts are joined without a separator, so the working directory must be set already
    // and end with one.
    app->m_strLogPath =
        std::string(static_cast<LPCSTR>(app->m_strWorkingDir)) + init.Text("Log File Name", "ostrel.log");
    app->m_nWrapMode = init.Int("Wrap Mode", 1);
    app->m_nEditorRightClick = init.Int("Editor Right Click", 0);
    app->m_bErrorBeep = init.Int("Error Beep", 1);
    app->m_bBeepWithSound = init.Int("Beep With Sound", 1);
    // Switch reduces the value to 0 or 1 before the cast to a byte; a stored 256 would otherwise
    // turn into 0.
    debugger_state().enableStop = static_cast<BYTE>(RegistrySection("Debugger").Switch("Enable Stop", 0));
    app->m_strMirelHost = RegistrySection(SERVER_SECTION).Text(SERVER_HOST_VALUES[1], "");

    read_print_settings();
    read_graphed_settings(app);
    read_start_window_settings(app);
    return 1;
}

// The version name and the station number must be final before this runs, because the nouns take
// their values at this moment.
int CStartup::SetSystemNouns() {
    CK5App* app = K5App();
    RegistrySection start(START_SECTION);
    set_text_noun(38, login_name());
    // Noun 39 is fixed to "CON", whereas noun 42 gets the name of the real terminal and falls back
    // to "CON" without one.
    set_text_noun(39, "CON");
    value_set_int(standard_noun_cell(40), static_cast<LONG>(app->m_nStation));
    set_text_noun(41, m_version);
    set_text_noun(42, terminal_name());
    value_set_int(standard_noun_cell(43), start.Int("Window Rows", 25));
    value_set_int(standard_noun_cell(44), start.Int("Window Columns", 80));
    value_set_int(standard_noun_cell(45), 1);
    value_set_int(standard_noun_cell(46), 0);
    return 1;
}

int CStartup::LoadPrinterControls() {
    SettingsFile settings;
    const char* keys[PRINTER_CONTROL_COUNT] = {"PRINT _Y", "PRINT _X", "PRINT _T", "PRINT _R",
                                               "PRINT _Q", "PRINT _P", "PRINT _O", "PRINT _N"};
    // A key's position is its slot: "PRINT _Y" belongs to slot 0 and "PRINT _N" to slot 7. A
    // missing key still passes an empty string for its slot.
    for (int slot = PRINTER_CONTROL_COUNT - 1; slot >= 0; --slot)
        SetPrinterControl(settings.Get(keys[slot], ""), slot);
    return 1;
}

void CStartup::SetPrinterControl(const std::string& value, int slot) {
    device_set_printer_control(slot, value);
}
