// The FTP client's data connections: directory listings and file transfers in active and passive
// mode. A data connection is only ever made with the host of the control connection.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/base/file_replace.h"
#include "platform/base/lowfile.h"
#include "runtime/net/ftp_client.h"

namespace {

constexpr int DATA_PORT_FIRST = 10000;
constexpr int DATA_PORT_LAST = 32000;
constexpr int TRANSFER_CHUNK = 8192;

int next_data_port(int port) {
    ++port;
    return (port > DATA_PORT_LAST || port < 0) ? DATA_PORT_FIRST : port;
}

bool has_line_break(const char* text) {
    return !text || std::strpbrk(text, "\r\n") != nullptr;
}

int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool is_preliminary(int code) {
    return code >= 100 && code <= 199;
}

bool is_completion(int code) {
    return code >= 200 && code <= 299;
}

// The size a preliminary reply announces as "(N bytes)", -1 when it names none.
long long announced_size(const char* reply) {
    for (const char* open = std::strchr(reply, '('); open; open = std::strchr(open + 1, '(')) {
        char* end = nullptr;
        errno = 0;
        const long long size = std::strtoll(open + 1, &end, 10);
        if (end == open + 1 || errno != 0 || size < 0 || !std::isdigit(static_cast<unsigned char>(open[1])))
            continue;
        if (::strncasecmp(end, " bytes)", 7) == 0) return size;
    }
    return -1;
}

} // namespace

int CFtpClient::ReadTransferReply() {
    const int code = ReadReply(control);
    if (commandReply == 0) commandReply = code;
    if (is_preliminary(code)) {
        ++preliminaryReplies;
        const long long size = announced_size(lastReply);
        if (size >= 0) announcedSize = size;
    }
    return code;
}

int CFtpClient::OpenActive(const char* command) {
    // The data connection is offered on the control socket's own address, which is the address
    // the server reaches this machine by; PORT can only name an IPv4 address.
    char address[NET_ADDRESS_TEXT_SIZE] = {};
    if (control.GetLocalAddress(address, sizeof address, true) != 0) return 1;
    if (!CSocketBase::IsDottedAddress(address)) return 2;

    int port = -1;
    for (int attempt = 0; attempt < FTP_ACTIVE_PORT_TRIES; ++attempt) {
        if (data.Listen(dataPortBase, 1, address) == 0) {
            port = dataPortBase;
            break;
        }
        data.Close();
        dataPortBase = next_data_port(dataPortBase);
    }
    if (port < 0) return 1;

    char portCommand[96];
    std::string commas = address;
    for (char& c : commas)
        if (c == '.') c = ',';
    std::snprintf(portCommand, sizeof portCommand, "PORT %s,%d,%d\r\n", commas.c_str(), port >> 8,
                  port & 0xFF);
    dataPortBase = next_data_port(port);
    if (!is_completion(Command(portCommand))) {
        data.Close();
        return 2;
    }

    SendCommand(command);
    sockaddr_storage peer{};
    control.GetPeerAddress(&peer);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(net_waits().data_connection_ms);
    for (;;) {
        // Replies may come on the control connection before the data connection does: a
        // preliminary one or the end of the transfer (the server connected before it sent the
        // data) let the wait go on, anything else refuses the transfer.
        const bool watchControl = transferEnd == 0;
        const SOCKET waited[2] = {data.listenSocket, watchControl ? control.connectedSocket : INVALID_SOCKET};
        const bool replyWaiting = watchControl && control.HasPendingData();
        int ready = socket_wait_any(waited, 2, replyWaiting ? 0 : milliseconds_left(deadline));
        if (ready == 0 && replyWaiting) ready = 2;
        if (ready == 2) {
            const int reply = ReadTransferReply();
            // Preliminary replies do not stretch the wait, nor may they come without end.
            if (is_preliminary(reply)) {
                if (preliminaryReplies > FTP_MAX_PRELIMINARY_REPLIES || milliseconds_left(deadline) == 0)
                    break;
                continue;
            }
            transferEnd = reply ? reply : -1;
            if (is_completion(reply)) continue;
            break;
        }
        if (ready != 1 || data.Accept() != 0) break;
        if (net_same_host(reinterpret_cast<const sockaddr*>(&data.listenAddress),
                          reinterpret_cast<const sockaddr*>(&peer)))
            return 0;
        // Only the server may connect.
        data.DropConnection();
    }
    data.Close();
    control.DrainInput();
    return 3;
}

int CFtpClient::OpenPassive(const char* command) {
    char text[100] = {};
    if (!is_completion(Command("PASV\r\n", nullptr, text, sizeof text))) return 2;
    const char* open = std::strchr(text, '(');
    if (!open) return 3;

    // "(h1,h2,h3,h4,p1,p2)". Over IPv6 the address part is not an IPv4 address (servers write
    // their own forms there); it is not used either way, so only the port is read, from the last
    // two numbers.
    sockaddr_storage peer{};
    if (!control.GetPeerAddress(&peer)) return 6;
    const std::string inside(open + 1, std::strcspn(open + 1, ")"));
    std::vector<std::string> parts;
    char part[64];
    while (parts.size() < 16 && CSocketBase::GetToken(inside.c_str(), ",\r\n", static_cast<int>(parts.size()),
                                                      part, sizeof part) == 0)
        parts.emplace_back(part);
    int high = 0, low = 0;
    if (peer.ss_family == AF_INET) {
        std::string address;
        for (size_t i = 0; i < 4; ++i) {
            if (i >= parts.size()) return 4;
            address += (i ? "." : "") + parts[i];
        }
        if (!CSocketBase::IsDottedAddress(address.c_str())) return 4;
        if (parts.size() > 4) high = std::atoi(parts[4].c_str());
        if (parts.size() > 5) low = std::atoi(parts[5].c_str());
    } else if (parts.size() >= 2) {
        high = std::atoi(parts[parts.size() - 2].c_str());
        low = std::atoi(parts.back().c_str());
    }
    const long port = static_cast<long>(high) * 256 + low;
    if (port < 1 || port > 65535) return 5;

    // The data connection goes to the server of the control connection, whatever address the
    // reply names: a reply must not send the client elsewhere. It is made before the command is
    // sent, so that a failed connection leaves no reply of the command behind.
    const std::string peerText = net_address_text(reinterpret_cast<const sockaddr*>(&peer));
    if (data.Connect(static_cast<int>(port), peerText.c_str()) != 0) {
        data.Close();
        return 6;
    }
    SendCommand(command);
    const int code = ReadTransferReply();
    if (code < 100 || code >= 300) {
        data.Close();
        return 3;
    }
    if (is_completion(code)) transferEnd = code;
    return 0;
}

int CFtpClient::OpenData(const char* command, bool passive) {
    commandReply = 0;
    transferEnd = 0;
    preliminaryReplies = 0;
    announcedSize = -1;
    dataBroken = false;
    return passive ? OpenPassive(command) : OpenActive(command);
}

bool CFtpClient::WaitForData() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(data.receiveTimeout, 0));
    for (;;) {
        // Once the transfer's end was replied, the data connection is read to its end alone.
        if (transferEnd != 0) return is_completion(transferEnd);
        if (data.HasPendingData()) return true;
        const SOCKET waited[2] = {data.connectedSocket, control.connectedSocket};
        int ready = socket_wait_any(waited, 2, control.HasPendingData() ? 0 : milliseconds_left(deadline));
        if (ready == 0 && control.HasPendingData()) ready = 2;
        if (ready == 1) return true;
        if (ready != 2) return false;
        const int reply = ReadTransferReply();
        if (!is_preliminary(reply)) {
            transferEnd = reply ? reply : -1;
        } else if (preliminaryReplies > FTP_MAX_PRELIMINARY_REPLIES || milliseconds_left(deadline) == 0) {
            return false;
        }
    }
}

int CFtpClient::FinishTransfer() {
    data.Close();
    int code = transferEnd != 0 ? transferEnd : ReadTransferReply();
    if (is_preliminary(code)) code = ReadTransferReply();
    transferEnd = 0;
    return is_completion(code) && !dataBroken ? 0 : 4;
}

int CFtpClient::TransferResult(int finished) {
    const int reply = commandReply;
    commandReply = 0;
    if (reply >= 300 || (reply > 0 && reply < 100)) return 3;
    return finished;
}

void CFtpClient::ReadListing() {
    ClearListing();
    bool totalSkipped = false;
    while (WaitForData() && data.ReceiveLine(lineBuffer, FTP_LINE_SIZE, 0) > 0) {
        // A line without end: what follows is no listing any more.
        if (data.LineOverflowed()) {
            dataBroken = true;
            break;
        }
        CSocketBase::TrimLineEnd(lineBuffer);
        if (!totalSkipped && ::strncasecmp(lineBuffer, "total", 5) == 0) {
            totalSkipped = true;
            continue;
        }
        if (!lineBuffer[0]) continue;
        // A listing without end is cut off here; the transfer then ends as the server reports.
        if (listing.size() >= FTP_MAX_LISTING_ENTRIES) break;
        FtpListEntry entry;
        if (std::isdigit(static_cast<unsigned char>(lineBuffer[0])))
            ParseListLine(&entry);
        else
            ParseUnixListLine(&entry);
        listing.push_back(std::move(entry));
        ++listingCount;
    }
}

int CFtpClient::ListActive() {
    const int opened = OpenData("LIST\r\n", false);
    if (opened != 0) return opened;
    ReadListing();
    return FinishTransfer();
}

int CFtpClient::ListPassive() {
    const int opened = OpenData("LIST\r\n", true);
    if (opened != 0) return opened;
    ReadListing();
    return FinishTransfer();
}

int CFtpClient::Retrieve(const char* remoteName, const char* localPath, bool passive) {
    if (has_line_break(remoteName)) return 5;
    if (!localPath || !*localPath) return 1;
    // The download is made whole beside the target, which it replaces only when it is complete and no
    // other program has the target open.
    FileReplacement download(localPath);
    if (download.Begin() != 0) return 1;
    const std::string command = "RETR " + std::string(remoteName) + "\r\n";
    if (OpenData(command.c_str(), passive) != 0) return TransferResult(2);
    bool written = true, complete = true;
    long long received = 0;
    char chunk[TRANSFER_CHUNK];
    for (;;) {
        if (!WaitForData()) {
            complete = false;
            break;
        }
        const int n = data.Receive(chunk, sizeof chunk, 0);
        if (n == 0) break;
        if (n < 0) {
            complete = false;
            break;
        }
        received += n;
        if (write_all(download.Fd(), chunk, size_t(n)) != 0) {
            written = false;
            break;
        }
    }
    // A file shorter than the server announced was cut off, whatever the server replies at the end.
    if (announcedSize >= 0 && received < announcedSize) complete = false;
    const int finished = TransferResult(FinishTransfer());
    if (finished == 0 && complete && written && download.Commit() == 0) return 0;
    if (finished != 0) return finished;
    if (!complete) return 4;
    // Not written, or the complete file could not be put in place.
    return 6;
}

int CFtpClient::Store(const char* localPath, const char* remoteName, bool passive) {
    if (has_line_break(remoteName)) return 5;
    if (!localPath || !*localPath) return 1;
    const int file = _open(localPath, _O_RDONLY | _O_BINARY);
    if (file < 0) return 1;
    const std::string command = "STOR " + std::string(remoteName) + "\r\n";
    if (OpenData(command.c_str(), passive) != 0) {
        _close(file);
        return TransferResult(2);
    }
    bool read = true, sent = true;
    char chunk[TRANSFER_CHUNK];
    for (;;) {
        const int n = _read(file, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            read = false;
            break;
        }
        if (data.Send(chunk, n) != n) {
            sent = false;
            break;
        }
    }
    _close(file);
    // Closing the data connection ends the file for the server; a file not read to its end is
    // not complete there either, whatever the server answers.
    const int finished = TransferResult(FinishTransfer());
    if (finished != 0) return finished;
    if (!read) return 6;
    return sent ? 0 : 4;
}
