// What the file dialogs share: reading and setting control texts, showing groups of controls, and the
// file-open dialog of their browse buttons.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/types.h"

class CBitmap;
class CWnd;

// The window text of a control of `dialog` (ANSI), "" when there is no such control.
std::string control_text(const CWnd* dialog, int id);
// Sets a control's text to a message text (converted to ANSI).
void set_message_text(CWnd* dialog, int id, LONG message);
// Shows or hides the controls.
void show_controls(CWnd* dialog, std::initializer_list<int> ids, bool show);
// Limits the text of an edit control to `chars` characters.
void limit_edit(CWnd* dialog, int id, int chars);
// Puts the bitmap resource `resource`, loaded into `picture` (which keeps it for the button), on a button.
void set_button_picture(CWnd* dialog, int id, CBitmap* picture, UINT resource);

// The program's pictures that the file tools' buttons show, and the picture the backup dialog paints.
constexpr UINT PICTURE_EXIT = 257;
constexpr UINT PICTURE_PRINT = 261;
constexpr UINT PICTURE_VALIDATE_FILE = 269;
constexpr UINT PICTURE_VALIDATE_FORM = 270;
constexpr UINT PICTURE_VALIDATE_VOCAB = 272;
constexpr UINT PICTURE_BACKUP = 284;
constexpr UINT PICTURE_BACKUP_OK = 288;
constexpr UINT PICTURE_BROWSE = 299;

// The pictures of a dialog's buttons, kept as long as the dialog shows them.
class ButtonPictures {
public:
    ButtonPictures();
    ~ButtonPictures();
    // Puts each picture (a bitmap resource) on its button: pairs of control id and resource.
    void Put(CWnd* dialog, std::initializer_list<std::pair<int, UINT>> buttons);

private:
    std::vector<std::unique_ptr<CBitmap>> pictures_;
};

// Enables or disables a control.
void enable_control(CWnd* dialog, int id, bool enable);
// A control's text read as the C library's atoi reads it: blanks, a sign and digits; 0 without digits.
int control_int(const CWnd* dialog, int id);
// A text read as the C library's atoi reads it.
int text_to_int(const std::string& text);

// The file-open dialog of a browse button: initial directory ".", the file name and filter given, a hidden
// read-only box, the path must exist, the current directory stays. The full path chosen, "" for none.
std::string browse_for_file(CWnd* parent, const char* fileName, const char* filter, const std::string& title);
