// The server command protocol on the control connection of a server link's FTP client.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/config/app_settings.h"
#include "core/records/vdf_engine.h"
#include "core/util/utilities.h"
#include "platform/base/system_info.h"
#include "runtime/net/server_link.h"

namespace {

// Both links are held in one object, server 1 at index 0 and server 2 at index 1, so that one
// reset of its holder ends them together.
struct ServerLinks {
    ServerLink links[2];
};

// The holder starts empty and is filled by the first server_link call, so the clients are not
// constructed before a link is asked for.
std::unique_ptr<ServerLinks>& links_holder() {
    static std::unique_ptr<ServerLinks> links;
    return links;
}

// Three is the least width, not a limit: 5 gives "005" and 1234 stays "1234".
std::string three_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03i", value);
    return text;
}

// Data that is left out of a command line: "0", empty or one blank.
bool is_no_data(const std::string& data) {
    return data.empty() || data == "0" || data == " ";
}

// Who this station is: the computer's name, ", " and the user's name.
std::string computer_and_user() {
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof computer;
    if (!GetComputerNameA(computer, &size)) computer[0] = '\0';
    char user[256] = {};
    // The call above replaced size by the length of the computer's name, so it is set again to the
    // room in user.
    size = sizeof user;
    if (!GetUserNameA(user, &size)) user[0] = '\0';
    return std::string(computer) + ", " + user;
}

std::string volume_label_of_c() {
    char label[40] = {};
    if (!GetVolumeInformationA("C:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) return "";
    return label;
}

} // namespace

// A reference from here stays good until server_links_reset destroys the pair; the next call then
// builds a new one, so do not keep references across a reset.
ServerLink& server_link(int server) {
    std::unique_ptr<ServerLinks>& links = links_holder();
    if (!links) links = std::make_unique<ServerLinks>();
    return links->links[server == SERVER_MIREL ? 1 : 0];
}

std::string& server_host(int server) {
    return server == SERVER_MIREL ? g_app_settings.mirelHost : g_app_settings.vastornHost;
}

void server_links_read_hosts() {
    CUtilities utilities;
    for (int server : {SERVER_VASTORN, SERVER_MIREL})
        server_host(server) = utilities.GetRegistryString(SERVER_SECTION, SERVER_HOST_VALUES[server - 1], "");
}

void server_links_reset() {
    links_holder().reset();
}

const char* server_product_name(int server) {
    return server == SERVER_MIREL ? "Mirel" : "Vastorn";
}

// Has to run on the client of this same server's link: the port and the login go to this object,
// while the connected flag goes to the link found by number. The flag is set on success and left
// as it was on failure.
int CFtpClient::ConnectServer(int server) {
    ServerLink& link = server_link(server);
    controlPort = CUtilities().GetMachineRegistryInt(SERVER_SECTION, SERVER_PORT_VALUES[server - 1],
                                                     SERVER_DEFAULT_PORT);
    const int result = LoginAnonymous(server_host(server).c_str());
    if (result == 0) link.connected = 1;
    return result;
}

int CFtpClient::ConnectServer1() {
    return ConnectServer(SERVER_VASTORN);
}

int CFtpClient::ConnectServer2() {
    return ConnectServer(SERVER_MIREL);
}

int CFtpClient::ServerLinkFailure(int server, int status, int result) {
    ServerLink& link = server_link(server);
    link.status = status;
    link.statusText = std::string("Unable to connect to ") + server_product_name(server);
    if (status == SERVER_STATUS_NO_RETURN) link.statusText += " to return the connection";
    return result;
}

int CFtpClient::OpenServer(int server, const std::string& identification) {
    const int login = ConnectServer(server);
    if (login != 0) return ServerLinkFailure(server, SERVER_STATUS_NO_CONNECT, login);
    return SendServerCommand(SERVER_HEADER_SYSTEM, three_digits(SERVER_CODE_OPEN).c_str(),
                             identification.c_str(), server);
}

// A failed login returns 0 here, where OpenServer returns the login's code, so this failure shows
// in link.status and not in the result.
int CFtpClient::CloseServer(int server) {
    if (ConnectServer(server) != 0) return ServerLinkFailure(server, SERVER_STATUS_NO_RETURN, 0);
    return SendServerCommand(SERVER_HEADER_SYSTEM, three_digits(SERVER_CODE_CLOSE).c_str(), "", server);
}

int CFtpClient::OpenServer1() {
    return OpenServer(SERVER_VASTORN, computer_and_user());
}

int CFtpClient::CloseServer1() {
    return CloseServer(SERVER_VASTORN);
}

int CFtpClient::OpenServer2() {
    return OpenServer(SERVER_MIREL, volume_label_of_c());
}

int CFtpClient::CloseServer2() {
    return CloseServer(SERVER_MIREL);
}

int CFtpClient::SendServerCommand(const char* header, const char* code, const char* data, int server) {
    ServerLink& link = server_link(server);
    link.status = SERVER_STATUS_BUSY;
    link.statusText.clear();
    link.answerLines.clear();

    // Header "D5OV", code "002" and station 7 make "D5OV002007".
    const std::string command = std::string(header ? header : "") + (code ? code : "") +
                                three_digits(static_cast<int>(vdf_station()));
    // One command is one line: data that holds a line break is cut there, so that it cannot add
    // commands of its own.
    std::string dataText = data ? data : "";
    // find_first_of gives npos when there is no break, and the smaller value is then the full
    // size; "ab\r\ncd" gives 2 and leaves "ab".
    dataText.resize(std::min(dataText.size(), dataText.find_first_of("\r\n")));
    const std::string line = command + (is_no_data(dataText) ? std::string() : dataText) + "\r\n";
    control.SendText(line.c_str());

    const int reply = ReadServerReply(control, nullptr, 0, server);
    int status;
    if (reply == 0) {
        status = SERVER_STATUS_NO_RESPONSE;
        link.statusText = "No response back from server";
    } else if (reply < 100) {
        status = SERVER_STATUS_FAILED;
        link.statusText = "The " + command + " command failed";
    } else if (link.answerLines.size() < 3) {
        // A one-line reply leaves answerLines empty and ends up here even with a code of 100 or
        // more. Three lines are the least that leave an answer between the first and the last,
        // which front() below relies on.
        status = SERVER_STATUS_SHORT_REPLY;
        link.statusText = "The transaction is OK, but the command failed";
    } else {
        link.answerLines.erase(link.answerLines.begin());
        link.answerLines.pop_back();
        std::string& first = link.answerLines.front();
        // An answer "OK.12" becomes "12"; a first line shorter than three characters simply fails
        // to match.
        if (first.compare(0, 3, "OK.") == 0) {
            first.erase(0, 3);
            status = SERVER_STATUS_OK;
            link.statusText = "Success";
        } else {
            status = SERVER_STATUS_NOT_OK;
            link.statusText = first;
        }
    }
    // ReadServerReply left the raw reply code in link.status, so the outcome worked out above has
    // to replace it.
    link.status = status;
    return status;
}

// Stores a nonzero reply code itself as the status, with the text "Success" whatever the code;
// SendServerCommand then judges code and lines. A result of 0 means that no reply came.
int CFtpClient::ReadServerReply(CSocketBase& socket, char* output, int size, int server) {
    ServerLink& link = server_link(server);
    FtpReply reply;
    ReceiveReply(socket, &reply, output, size);
    link.answerLines.clear();
    if (reply.code == 0) {
        link.status = SERVER_STATUS_NOT_OK;
        link.statusText = "No response back from server";
        return 0;
    }
    if (reply.multiLine) link.answerLines = std::move(reply.lines);
    link.status = reply.code;
    link.statusText = "Success";
    return reply.code;
}
