// Help files in the Win32 manner: WinHelpA for ".HLP" files and HtmlHelpA for ".CHM" files, asked for their
// contents, a topic, a context number or a keyword, and told to close.
//
// Neither help system exists here: a help request starts a viewer program on the help file, with an argv and
// never through a shell. The viewer is a setting, the environment variable OSTREL_HELP_VIEWER: words
// separated by blanks (double quotes group a word), in which "%f" stands for the file to show and "%c" for
// the context number, keyword or topic asked for; without "%f" the file is added as the last word. By default
// the desktop's opener shows it ("xdg-open %f"). The file shown is the help file converted to HTML when there
// is such a conversion beside it (for "DIR\NAME.CHM": "DIR/NAME.html", "DIR/NAME.htm", "DIR/NAME/index.html"
// or "DIR/NAME/index.htm"), else the help file itself. Help file names are paths of the path layer, relative
// to the current directory; a bare name not found there is looked for in the folder HELP beside the program,
// where the setup installs the help files.
//
// A help file that is not there (nor its conversion) fails the request with the last error
// ERROR_FILE_NOT_FOUND, so that the caller can say so.
//
// On the headless display (and without a display) no viewer is started. Every request is recorded with its
// arguments, the file it would show and the argv it would start, so that tests can see what was asked.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// WinHelpA commands (the documented values).
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;

// HtmlHelpA commands.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_HELP_FINDER = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_KEYWORD_LOOKUP = 0x000D;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;

// The keyword look-up request of HH_KEYWORD_LOOKUP (the fields this layer reads: the size and the keywords,
// separated by ';').
struct HH_AKLINK {
    int cbStruct;
    BOOL fReserved;
    LPCSTR pszKeywords;
    LPCSTR pszUrl;
    LPCSTR pszMsgText;
    LPCSTR pszMsgTitle;
    LPCSTR pszWindow;
    BOOL fIndexOnFail;
};

// `data` is the context number (HELP_CONTEXT, HELP_CONTEXTPOPUP), a keyword (HELP_KEY, HELP_PARTIALKEY: an
// ANSI text) or unused. HELP_QUIT closes the viewers started. TRUE when the viewer was started (or would have
// been, on the headless display), FALSE when the help file does not exist or the viewer cannot start.
BOOL WinHelpA(HWND owner, LPCSTR file, UINT command, ULONG_PTR data);
#define WinHelp WinHelpA
// `data` is the context number (HH_HELP_CONTEXT), a topic text or null (HH_DISPLAY_TOPIC), an HH_AKLINK
// (HH_KEYWORD_LOOKUP) or unused. A file name may carry a topic after "::". HH_CLOSE_ALL closes the viewers
// started and returns null. Otherwise the desktop window when the viewer was started (or would have been),
// and null on failure: there is no help window of its own to return.
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
#define HtmlHelp HtmlHelpA

// One recorded request.
struct HelpRequest {
    bool html = false; // HtmlHelpA (else WinHelpA)
    std::string file;  // the help file as given
    UINT command = 0;
    ULONG_PTR context = 0;         // the context number, for the context commands
    std::string topic;             // the keyword or topic, when one was given
    std::string shown;             // the file the viewer shows (POSIX path), empty when there was none
    std::vector<std::string> argv; // what was started (or would have been)
    bool started = false;          // a viewer was started
    bool result = false;           // the call succeeded
};
// The requests since the start or the last clear, oldest first (the latest 256 are kept).
std::vector<HelpRequest> help_requests();
void help_requests_clear();
