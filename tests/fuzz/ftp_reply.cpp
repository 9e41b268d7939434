// What an FTP server sends: the bytes up to the first NUL are the control connection (replies of one and
// of many lines, read by the FTP client between its option commands and by the server command protocol
// of both links), the bytes after it a directory listing on the data connection, read line by line and
// parsed in the form its first character chooses. Both connections are socket pairs whose server end
// has sent everything and closed its sending side, so every read ends. Each part is cut to 64 KiB,
// which a socket pair holds without a reader.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/net/ftp_client.h"
#include "runtime/net/server_link.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kPartLimit = 64 * 1024;

// A connected pair: the client's end goes into `socket`, the server's end has sent `bytes` and shut
// its sending side. Returns the server's end.
int serve(CSocketBase& socket, const std::string& bytes) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) fuzz_fail("no socket pair");
    socket.connectedSocket = ends[0];
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(ends[1], bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) fuzz_fail("a socket pair did not take the server's bytes");
        sent += size_t(n);
    }
    shutdown(ends[1], SHUT_WR);
    return ends[1];
}

// Drops what the client sent, so that its commands never fill the pair.
void discard_commands(int server) {
    char buffer[4096];
    while (recv(server, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

void check_reply(const CFtpClient& client, int code, const char* output, size_t size) {
    if (code < 0 || code > 999) fuzz_fail("a reply code beyond three digits");
    if (std::strlen(output) >= size) fuzz_fail("a reply text overran its buffer");
    if (std::strlen(client.lastReply) >= sizeof client.lastReply) fuzz_fail("the last reply is unterminated");
    if (client.replyLines.size() > FTP_MAX_REPLY_LINES) fuzz_fail("a multi-line reply beyond its limit");
}

// Replies as the client reads them after each kind of command, until the control connection has
// given every line (each read takes at least one line while any is left).
void read_replies(CFtpClient& client, int server, size_t lines) {
    for (size_t i = 0; i <= lines; ++i) {
        char output[16];
        int code = 0;
        switch (i % 4) {
        case 0:
            code = client.ReadReply(client.control, output, sizeof output);
            break;
        case 1:
            output[0] = '\0';
            client.SetType(int(i % 3));
            break;
        case 2: {
            const int link = 1 + int(i / 4 % 2);
            code = client.SendServerCommand(SERVER_HEADER_SYSTEM, "005", "data\r\nQUIT", link);
            if (server_link(link).answerLines.size() > FTP_MAX_REPLY_LINES)
                fuzz_fail("a server answer beyond the reply limit");
            code = 0;
            output[0] = '\0';
            break;
        }
        default:
            code = client.ReadServerReply(client.control, output, sizeof output, SERVER_MIREL);
            break;
        }
        check_reply(client, code, output, sizeof output);
        discard_commands(server);
    }
}

// The listing as the client reads it: lines of the data connection, blank ones skipped, each parsed
// in the MS-DOS form when it starts with a digit, else in the Unix form.
void read_listing(CFtpClient& client) {
    while (client.data.ReceiveLine(client.lineBuffer, FTP_LINE_SIZE, 0) > 0) {
        CSocketBase::TrimLineEnd(client.lineBuffer);
        if (!client.lineBuffer[0]) continue;
        FtpListEntry entry;
        if (std::isdigit(static_cast<unsigned char>(client.lineBuffer[0])))
            client.ParseListLine(&entry);
        else
            client.ParseUnixListLine(&entry);
        if (entry.name.size() >= FTP_LINE_SIZE) fuzz_fail("a listed name longer than its line");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    const std::string control = input.substr(0, std::min(split, kPartLimit));
    const std::string listing = split < input.size() ? input.substr(split + 1, kPartLimit) : std::string();

    int server = -1, dataServer = -1;
    {
        CFtpClient client;
        server = serve(client.control, control);
        dataServer = serve(client.data, listing);
        read_replies(client, server, size_t(std::count(control.begin(), control.end(), '\n')) + 1);
        read_listing(client);
    }
    server_links_reset();
    close(server);
    close(dataServer);
    return 0;
}
