/*
 * Reads the slot on each call, so a replaced implementation serves from the next call.
 */
#include "tools/host/user_file_dialogs.h"

#include "tools/host/tool_services.h"

UserFileDialogs& user_file_dialogs() {
    static UserFileDialogs standIn;
    UserFileDialogs* dialogs = tool_services().userFileDialogs;
    return dialogs != nullptr ? *dialogs : standIn;
}
