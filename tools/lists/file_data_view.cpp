/*
 * Answers each request with one information message, reading no records.
 */
#include "tools/lists/file_data_view.h"

#include "core/messages/message_file.h"

void view_file_data(const FileDataViewRequest& request) {
    (void)request;
    CMessageFile().ShowInformation(0, DATA_VIEW_NOT_AVAILABLE_TEXT);
}
