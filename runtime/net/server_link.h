// The application's two links to the maker's server products, Vastorn (server 1) and Mirel
// (server 2). Each link has the FTP client whose control connection carries the server command
// protocol, a connected flag and the outcome of the last command: its status, the status text and
// the answer lines. The server verbs and the server window send commands through them. A link's
// host is a setting with its home among the application's settings (server_host): the start-up
// reads it, the options change it, and the link reads it each time it connects.
//
// A command line is a control header ("D5OV", "R5UV" or "MIRL"), a three-digit command code, the
// three-digit station number and data, ended by CR LF; the reply is a multi-line FTP-style reply
// whose middle lines are the answer, the first of them beginning with "OK." on success.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/net/ftp_client.h"

constexpr int SERVER_VASTORN = 1;
constexpr int SERVER_MIREL = 2;

// Statuses of a command (the texts of the server-link error class go with the same numbers).
constexpr int SERVER_STATUS_BUSY = -1;
constexpr int SERVER_STATUS_OK = 0;
constexpr int SERVER_STATUS_NOT_OK = 1;
constexpr int SERVER_STATUS_FAILED = 3;
constexpr int SERVER_STATUS_BAD_HEADER = 4;
constexpr int SERVER_STATUS_NO_CONNECT = 5;
constexpr int SERVER_STATUS_NO_RETURN = 6;
constexpr int SERVER_STATUS_NOT_CONNECTED = 7;
constexpr int SERVER_STATUS_NO_RESPONSE = 8;
constexpr int SERVER_STATUS_SHORT_REPLY = 9;

// Control headers.
constexpr const char* SERVER_HEADER_SYSTEM = "D5OV";
constexpr const char* SERVER_HEADER_CUSTOM = "R5UV";
constexpr const char* SERVER_HEADER_MIREL = "MIRL";
// Command codes the client sends itself: open the link (with the identification data) and close it.
constexpr int SERVER_CODE_OPEN = 12;
constexpr int SERVER_CODE_CLOSE = 13;
// Codes of the verbs and the server window that open and close the link.
constexpr int SERVER_VERB_OPEN = 5;
constexpr int SERVER_VERB_CLOSE = 6;

// Where the command ports are kept (HKEY_LOCAL_MACHINE, section "Vastorn", default 21) and the
// hosts (HKEY_CURRENT_USER, section "Vastorn", default empty).
constexpr const char* SERVER_SECTION = "Vastorn";
constexpr const char* SERVER_PORT_VALUES[2] = {"Command Port", "Mirel Port"};
constexpr const char* SERVER_HOST_VALUES[2] = {"FTPHost", "MIRLHost"};
constexpr int SERVER_DEFAULT_PORT = 21;

struct ServerLink {
    CFtpClient client;
    BYTE connected = 0;
    int status = SERVER_STATUS_OK;
    std::string statusText;
    std::vector<std::string> answerLines;
};

// The link of server 1 or 2 (any other number is taken as 1).
ServerLink& server_link(int server);
// The host of server 1 or 2 (any other number is taken as 1), in its home among the application's
// settings (AppSettings::vastornHost and mirelHost).
std::string& server_host(int server);
// Reads both hosts from the registry into that home.
void server_links_read_hosts();
// Ends both links and forgets their state: their connections are closed and new clients, made with
// the waits in force now, take their place (the shutdown, and tests). The hosts are settings and
// stay as they are.
void server_links_reset();

// The name of a server product in texts: "Vastorn" or "Mirel".
const char* server_product_name(int server);
