#include "tools/host/user_file_dialogs.h"

#include "runtime/interp/runtime_services.h"

UserFileDialogs& user_file_dialogs() {
    static UserFileDialogs standIn;
    UserFileDialogs* dialogs = runtime_services().userFileDialogs;
    return dialogs != nullptr ? *dialogs : standIn;
}
