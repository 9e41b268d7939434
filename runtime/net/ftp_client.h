// CFtpClient: a small FTP client over two CSocketBase objects, the control connection and the data
// connection. It logs in (USER, PASS, ACCT), sets the transfer type, mode and structure, reads
// single- and multi-line replies, lists a directory in active mode (PORT) or passive mode (PASV),
// parsing MS-DOS-style and Unix-style listing lines, and transfers files both ways. The
// application's two server links (server_link.h) each own one; their control connections carry the
// server command protocol, whose operations are members of this class too.
//
// Data connections go only to and come only from the host of the control connection: passive mode
// connects to the control connection's peer whatever address the PASV reply names, and active mode
// offers the control socket's own address and accepts a connection only from the control peer.
// Results are small integers (0 success); the client shows nothing and writes no log.
#pragma once

#include <string>
#include <vector>

#include "runtime/net/socket_base.h"

constexpr int FTP_LINE_SIZE = 256;
constexpr int FTP_LAST_REPLY_SIZE = 261;
// A multi-line reply of more lines than this is not read to its end (it counts as no reply).
constexpr size_t FTP_MAX_REPLY_LINES = 1000;
// A transfer takes at most this many preliminary (1xx) replies; a server that sends more breaks it off.
constexpr int FTP_MAX_PRELIMINARY_REPLIES = 16;
// A listing is read up to this many entries; the data connection is closed after them.
constexpr size_t FTP_MAX_LISTING_ENTRIES = 100000;
// Active mode tries this many local ports for the data connection.
constexpr int FTP_ACTIVE_PORT_TRIES = 128;

// Transfer types, modes and structures.
constexpr int FTP_TYPE_ASCII = 0, FTP_TYPE_IMAGE = 1;
constexpr int FTP_MODE_STREAM = 0, FTP_MODE_BLOCK = 1, FTP_MODE_COMPRESSED = 2;
constexpr int FTP_STRUCTURE_FILE = 0, FTP_STRUCTURE_RECORD = 1, FTP_STRUCTURE_PAGE = 2;

// Where the anonymous login's password is kept: HKEY_CURRENT_USER, "Vastorn", "Anonymous Password",
// an e-mail-form text.
constexpr const char* FTP_ANONYMOUS_PASSWORD_VALUE = "Anonymous Password";
constexpr const char* FTP_ANONYMOUS_PASSWORD_DEFAULT = "ostrel-user@example.com";

// One entry of a directory listing.
struct FtpListEntry {
    std::string name;
    int size = 0;
    int day = 1;
    int month = 1;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int isDirectory = 0;
};

// One reply as read from a connection.
struct FtpReply {
    // At least one line arrived.
    bool received = false;
    // The code: the value of the first three characters; 0 when no line arrived or a multi-line
    // reply broke off before its last line.
    int code = 0;
    bool multiLine = false;
    // Every line of a multi-line reply (as far as it came), without line ends.
    std::vector<std::string> lines;
    // The last line read, without its line end.
    std::string lastLine;
};

class CFtpClient {
public:
    CFtpClient();
    virtual ~CFtpClient();
    CFtpClient(const CFtpClient&) = delete;
    CFtpClient& operator=(const CFtpClient&) = delete;

    // Listings: 0, or the failure codes of the two modes (see ftp_client.cpp).
    virtual int ListPassive();
    // Fill an entry from lineBuffer.
    virtual void ParseUnixListLine(FtpListEntry* entry);
    virtual void ParseListLine(FtpListEntry* entry);
    virtual int ListActive();

    // Login with user "anonymous" and the configured anonymous password.
    int LoginAnonymous(const char* host);
    // 0 logged in; 1 host unknown; 2 no connection; 3 no greeting; 4 greeting refused; 5 no reply to
    // USER; 6 USER refused; 7 no reply to PASS; 8 PASS refused; 9 no reply to ACCT; 10 ACCT refused.
    int Login(const char* host, const char* user, const char* password, const char* account);
    // Sends "Quit" and closes both connections.
    void Quit();

    // 0; 1 bad value (nothing sent); 2 no reply; 3 refused.
    int SetType(int type);
    int SetMode(int mode);
    int SetStructure(int structure);

    // Reads one reply from `socket`: its code, 0 when no line arrived or a multi-line reply broke
    // off. With an output, its text (from the fifth character of the last line), cut to size - 1.
    int ReadReply(CSocketBase& socket, char* output = nullptr, int size = 0);

    // Transfers a file in the current type: 0; 1 the local file cannot be opened; 2 the data
    // connection could not be made; 3 the command was refused; 4 the transfer did not end with a
    // 2xx reply; 5 the remote name holds a line break; 6 the local file could not be written or
    // read completely, or a download's local file is open in another program. A download replaces
    // the local file only when it is complete.
    int Retrieve(const char* remoteName, const char* localPath, bool passive);
    int Store(const char* localPath, const char* remoteName, bool passive);

    void ClearReplyLines();
    void AddReplyLine(const char* text);
    void ClearListing();

    // Server command protocol (server_commands.cpp): `server` is 1 (Vastorn) or 2 (Mirel).
    int ConnectServer1();
    int ConnectServer2();
    int SendServerCommand(const char* header, const char* code, const char* data, int server);
    int ReadServerReply(CSocketBase& socket, char* output, int size, int server);
    int OpenServer1();
    int CloseServer1();
    int OpenServer2();
    int CloseServer2();

    CSocketBase control;
    CSocketBase data;
    char lastReply[FTP_LAST_REPLY_SIZE];
    int transferType;
    int transferMode;
    int fileStructure;
    int dataPortBase;
    std::vector<std::string> replyLines;
    std::vector<FtpListEntry> listing;
    int listingCount;
    char lineBuffer[FTP_LINE_SIZE];
    int controlPort;

private:
    // Reads one reply into `reply` through lineBuffer; then lastReply := its last line, and the
    // output (when given) its text from the fifth character on, cut to size - 1.
    void ReceiveReply(CSocketBase& socket, FtpReply* reply, char* output, int size);
    // Reads one line of a reply into lineBuffer: false when none came, or only the start of one
    // before the reply's deadline.
    bool ReceiveReplyLine(CSocketBase& socket);
    // Sends a command line made of `format` and `argument`; false when it could not be sent.
    bool SendCommand(const char* format, const char* argument = nullptr);
    // Sends a command and reads its reply: the code, 0 when none came.
    int Command(const char* format, const char* argument = nullptr, char* output = nullptr, int size = 0);
    int SetOption(int value, int* field, const char* const commands[3]);
    // Opens the data connection for `command` (LIST, RETR name, STOR name) and sends it: 0, or the
    // failure code of the mode. Active mode leaves the accepted connection in `data`.
    int OpenActive(const char* command);
    int OpenPassive(const char* command);
    int OpenData(const char* command, bool passive);
    // Reads a reply on the control connection during a transfer; the first one is the reply to
    // the command.
    int ReadTransferReply();
    // Waits until the data connection has bytes or has ended, reading the replies that come on
    // the control connection meanwhile: false when the server refused or broke off the transfer,
    // sent too many preliminary replies, or no data came within the receive time-out (which the
    // replies do not extend).
    bool WaitForData();
    // Reads the listing lines of the open data connection into `listing`.
    void ReadListing();
    // Closes the data connection and reads the reply that ends the transfer: 0 for 2xx, else 4.
    int FinishTransfer();
    // The result of a file transfer from FinishTransfer's: 3 when the command was refused.
    int TransferResult(int finished);
    int ConnectServer(int server);
    // Logs in afresh and sends the open command with the identification data, or the close
    // command.
    int OpenServer(int server, const std::string& identification);
    int CloseServer(int server);
    // Records a failed login of a server link (status 5 or 6 and its text); returns `result`.
    int ServerLinkFailure(int server, int status, int result);

    // Of the transfer under way: the reply to its command (0 until one came), and the reply that
    // ended it when it came before the data connection was closed (0 none yet, -1 none will come).
    int commandReply = 0;
    int transferEnd = 0;
    // The preliminary replies of the transfer so far; the size a preliminary reply announced
    // ("(N bytes)"), -1 when none did; and whether the data connection lost its lines (a listing
    // line past the longest a line may be), which fails the transfer.
    int preliminaryReplies = 0;
    long long announcedSize = -1;
    bool dataBroken = false;
};

// The anonymous password in force (the setting, or its default).
std::string ftp_anonymous_password();
