/*
 * Turns the cells of a server command into a header, a code and a text, and lets the client of the
 * chosen link carry it out. Both verbs share one function and differ in the server number alone.
 * Each branch leaves its outcome in the link, from which the error nouns and the result cell are
 * then filled, so the client's return values are not looked at.
 */
#include "runtime/net/server_verbs.h"

#include <cctype>
#include <cstdio>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "runtime/net/server_link.h"

namespace {

int server_command(ValueCell* headerCell, ValueCell* codeCell, ValueCell* dataCell, ValueCell* result,
                   int server) {
    CConvert convert;
    const std::string header = ascii_upper(convert.ValueToText(headerCell));
    const int code = convert.ValueToInt(codeCell);
    const std::string data = convert.ValueToText(dataCell);
    char codeText[16];
    std::snprintf(codeText, sizeof codeText, "%03i", code);

    ServerLink& link = server_link(server);
    CFtpClient& client = link.client;
    const bool system = header == SERVER_HEADER_SYSTEM;
    // Open and close are tested before the general send, which would put code 5 or 6 on the line
    // as it is. The data argument is not used for them.
    if (system && code == SERVER_VERB_OPEN) {
        server == SERVER_MIREL ? client.OpenServer2() : client.OpenServer1();
    } else if (system && code == SERVER_VERB_CLOSE) {
        server == SERVER_MIREL ? client.CloseServer2() : client.CloseServer1();
    } else if (system || header == SERVER_HEADER_CUSTOM || header == SERVER_HEADER_MIREL) {
        client.SendServerCommand(header.c_str(), codeText, data.c_str(), server);
    } else {
        link.status = SERVER_STATUS_BAD_HEADER;
        link.statusText = "The control header is not recognized.";
    }

    CMessageFile().ErrorText(link.status, ERROR_CLASS_SERVER);
    std::string text;
    if (link.status == SERVER_STATUS_OK) {
        // Lines "a" and "b" give "a\r\nb\r\n".
        for (const std::string& line : link.answerLines)
            text += line + "\r\n";
    } else {
        text = link.statusText;
    }
    convert.TextToValue(result, text);
    return 0;
}

} // namespace

int verb_server_command(ValueCell* header, ValueCell* code, ValueCell* data, ValueCell* result) {
    return server_command(header, code, data, result, SERVER_VASTORN);
}

int verb_server_command2(ValueCell* header, ValueCell* code, ValueCell* data, ValueCell* result) {
    return server_command(header, code, data, result, SERVER_MIREL);
}
