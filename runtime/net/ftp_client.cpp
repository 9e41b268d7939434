// The FTP client's control connection: login, replies and the transfer options.
#include "runtime/net/ftp_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/util/utilities.h"
#include "platform/base/clock.h"

namespace {

constexpr int DATA_PORT_FIRST = 10000;
constexpr int DATA_PORT_SPREAD = 20000;
constexpr int DATA_PORT_LAST = 32000;

bool is_positive(int code) {
    return code >= 200 && code <= 299;
}
bool is_intermediate(int code) {
    return code >= 300 && code <= 399;
}

} // namespace

std::string ftp_anonymous_password() {
    return CUtilities().GetRegistryString("Vastorn", FTP_ANONYMOUS_PASSWORD_VALUE,
                                          FTP_ANONYMOUS_PASSWORD_DEFAULT);
}

CFtpClient::CFtpClient()
    : lastReply{}, transferType(FTP_TYPE_ASCII), transferMode(FTP_MODE_STREAM),
      fileStructure(FTP_STRUCTURE_FILE), dataPortBase(0), listingCount(0), lineBuffer{}, controlPort(21) {
    dataPortBase = static_cast<int>(GetTickCount() % DATA_PORT_SPREAD) + DATA_PORT_FIRST;
    if (dataPortBase > DATA_PORT_LAST || dataPortBase < 0) dataPortBase = DATA_PORT_FIRST;
}

CFtpClient::~CFtpClient() {
    ClearReplyLines();
    ClearListing();
    Quit();
}

void CFtpClient::ClearReplyLines() {
    replyLines.clear();
}

void CFtpClient::AddReplyLine(const char* text) {
    replyLines.emplace_back(text ? text : "");
}

void CFtpClient::ClearListing() {
    listing.clear();
    listingCount = 0;
}

bool CFtpClient::SendCommand(const char* format, const char* argument) {
    std::string line = format;
    const size_t at = line.find("%s");
    if (at != std::string::npos) line.replace(at, 2, argument ? argument : "");
    return control.SendText(line.c_str()) == static_cast<int>(line.size());
}

int CFtpClient::Command(const char* format, const char* argument, char* output, int size) {
    // A command that could not be sent still has its reply read: a lost connection then shows up
    // as no reply, as everywhere else.
    SendCommand(format, argument);
    return ReadReply(control, output, size);
}

bool CFtpClient::ReceiveReplyLine(CSocketBase& socket) {
    const int length = socket.ReceiveLine(lineBuffer, FTP_LINE_SIZE, 0);
    if (length <= 0) return false;
    // The start of a line that the reply's deadline cut off is no line.
    const bool ended = lineBuffer[length - 1] == '\n' || lineBuffer[length - 1] == '\r';
    return ended || !socket.ReadDeadlinePassed();
}

void CFtpClient::ReceiveReply(CSocketBase& socket, FtpReply* reply, char* output, int size) {
    if (output && size > 0) output[0] = '\0';
    // The whole reply, every line of it, comes within one deadline.
    CSocketBase::ReadDeadline bounded(socket, net_waits().reply_ms);
    if (!ReceiveReplyLine(socket)) return;
    CSocketBase::TrimLineEnd(lineBuffer);
    reply->received = true;
    char codeText[4] = {};
    for (int k = 0; k < 3 && lineBuffer[k] != '\0'; ++k)
        codeText[k] = lineBuffer[k];
    reply->code = std::atoi(codeText);
    // A line that starts with a sign ("-15...") carries no reply code: it counts as none, like other text.
    if (reply->code < 0) reply->code = 0;
    if (std::strlen(lineBuffer) >= 4 && lineBuffer[3] == '-') {
        // A multi-line reply ends at the line that starts with the same code and a blank.
        reply->multiLine = true;
        const std::string marker = std::string(codeText) + " ";
        bool ended = false;
        for (;;) {
            reply->lines.emplace_back(lineBuffer);
            if (ended) break;
            if (reply->lines.size() >= FTP_MAX_REPLY_LINES || !ReceiveReplyLine(socket)) {
                // The reply broke off: the connection ended, fell silent or sent no end.
                reply->code = 0;
                break;
            }
            CSocketBase::TrimLineEnd(lineBuffer);
            ended = std::strncmp(lineBuffer, marker.c_str(), marker.size()) == 0;
        }
    }
    // A line that had no end within the longest a line may be: the connection has lost its
    // lines, and what came is no reply.
    if (socket.LineOverflowed()) reply->code = 0;
    reply->lastLine = lineBuffer;
    std::snprintf(lastReply, sizeof lastReply, "%s", lineBuffer);
    if (output && size > 0) {
        const char* text = reply->lastLine.size() > 4 ? reply->lastLine.c_str() + 4 : "";
        std::snprintf(output, static_cast<size_t>(size), "%s", text);
    }
}

int CFtpClient::ReadReply(CSocketBase& socket, char* output, int size) {
    FtpReply reply;
    ReceiveReply(socket, &reply, output, size);
    if (reply.multiLine) replyLines = std::move(reply.lines);
    return reply.code;
}

int CFtpClient::LoginAnonymous(const char* host) {
    const std::string password = ftp_anonymous_password();
    return Login(host, "anonymous", password.c_str(), "");
}

int CFtpClient::Login(const char* host, const char* user, const char* password, const char* account) {
    Quit();
    ClearReplyLines();
    char address[NET_ADDRESS_TEXT_SIZE] = {};
    if (host && CSocketBase::IsDottedAddress(host)) {
        std::snprintf(address, sizeof address, "%s", host);
    } else if (CSocketBase::ResolveHost(host, address, sizeof address) != 0) {
        return 1;
    }
    if (control.Connect(controlPort, address) != 0) return 2;

    int code = ReadReply(control);
    if (code == 0) return 3;
    if (code < 200 || code > 399) return 4;

    code = Command("USER %s\r\n", user);
    if (code == 0) return 5;
    if (!is_positive(code)) {
        if (!is_intermediate(code)) return 6;
        code = Command("PASS %s\r\n", password);
        if (code == 0) return 7;
        // Any intermediate reply to the password (332, "need account") asks for the account: it is
        // no login yet.
        if (is_intermediate(code)) {
            code = Command("ACCT %s\r\n", account);
            if (code == 0) return 9;
            if (code < 200 || code > 399) return 10;
        } else if (!is_positive(code)) {
            return 8;
        }
    }
    SetType(FTP_TYPE_ASCII);
    SetMode(FTP_MODE_STREAM);
    SetStructure(FTP_STRUCTURE_FILE);
    return 0;
}

void CFtpClient::Quit() {
    if (control.IsConnected()) control.SendText("Quit\r\n");
    control.Close();
    data.Close();
}

int CFtpClient::SetOption(int value, int* field, const char* const commands[3]) {
    if (value < 0 || value > 2) return 1;
    *field = value;
    const int code = Command(commands[value]);
    if (code == 0) return 2;
    return is_positive(code) ? 0 : 3;
}

int CFtpClient::SetType(int type) {
    // Only ASCII and image are offered.
    static const char* const commands[3] = {"TYPE A\r\n", "TYPE I\r\n", nullptr};
    if (type == 2) return 1;
    return SetOption(type, &transferType, commands);
}

int CFtpClient::SetMode(int mode) {
    static const char* const commands[3] = {"MODE S\r\n", "MODE B\r\n", "MODE C\r\n"};
    return SetOption(mode, &transferMode, commands);
}

int CFtpClient::SetStructure(int structure) {
    static const char* const commands[3] = {"STRU F\r\n", "STRU R\r\n", "STRU P\r\n"};
    return SetOption(structure, &fileStructure, commands);
}
