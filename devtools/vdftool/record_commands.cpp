// vdftool insert, list and get: records as lines of tab-separated fields.
//
// A field is shown as a number (a decimal text) or as a text in which a tab, a line end, a
// backslash and every byte outside printable ASCII is written as an escape (\t, \n, \r, \\,
// \xHH); binary fields are shown as hex after "0x". insert reads the same escapes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_fields.h"
#include "core/values/bcd.h"
#include "devtools/vdftool/vdftool.h"
#include "platform/base/exit_seam.h"
#include "platform/base/lowfile.h"

namespace {

// Whether a byte stands for itself in the tool's output.
bool plain(BYTE c) {
    return c >= 32 && c < 127 && c != '\\';
}

std::string escape(const BYTE* bytes, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // A run of plain bytes goes over in one piece.
        size_t end = i;
        while (end < length && plain(bytes[end]))
            ++end;
        out.append(reinterpret_cast<const char*>(bytes + i), end - i);
        if (end == length) break;
        i = end;
        const BYTE c = bytes[i];
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c < 32 || c >= 127) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(const std::string& text, std::vector<BYTE>* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out->push_back(BYTE(text[i]));
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case 't':
            out->push_back('\t');
            break;
        case 'n':
            out->push_back('\n');
            break;
        case 'r':
            out->push_back('\r');
            break;
        case '\\':
            out->push_back('\\');
            break;
        case 'x': {
            if (i + 2 >= text.size()) return false;
            const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return false;
            out->push_back(BYTE(high * 16 + low));
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

bool is_number_text(const std::string& text) {
    size_t i = 0, digits = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// The exact decimal text of a stored number.
std::string number_text(const BYTE* x) {
    std::string digits;
    for (int i = 1; i < 8; ++i) {
        digits += char('0' + (x[i] >> 4));
        digits += char('0' + (x[i] & 15));
    }
    const size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) return "0";
    int exponent = int(x[0] & 0x7F) - 32 - int(lead);
    digits = digits.substr(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int n = int(digits.size());
    std::string out = (x[0] & 0x80) ? "-" : "";
    if (exponent <= 0) return out + "0." + std::string(size_t(-exponent), '0') + digits;
    if (exponent >= n) return out + digits + std::string(size_t(exponent - n), '0');
    return out + digits.substr(0, size_t(exponent)) + "." + digits.substr(size_t(exponent));
}

// A number text written the way `number_text` writes its value: no sign on zero, no zeros
// before the first digit of the whole part or after the last of the fraction.
std::string canonical_number(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t point = text.find('.', i);
    std::string whole = text.substr(i, point == std::string::npos ? std::string::npos : point - i);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty() && fraction.empty()) return "0";
    return (negative ? "-" : "") + (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
}

// True when a number text keeps its value exactly in the stored form (14 digits, and an
// exponent inside its range).
bool stores_exactly(const std::string& text) {
    return number_text(text_to_bcd(text.c_str())) == canonical_number(text);
}

std::string record_text(const VdfHeader& h, const BYTE* r, size_t length) {
    if (!h.typed()) return escape(r, length);
    std::string out;
    VdfFieldCursor fields(r, DWORD(length));
    VdfField f;
    while (fields.Next(&f)) {
        if (f.start > 0) out += '\t';
        if (f.headerCut) return out + "<cut>";
        // A field cut short shows what there is of a text.
        if (f.overrun) return out + (f.tag == VDF_TAG_TEXT ? escape(f.bytes, f.held) : "") + "<cut>";
        if (f.tag == VDF_TAG_NUMBER && f.length == 8) {
            out += number_text(f.bytes);
        } else if (f.tag == VDF_TAG_BINARY) {
            out += "0x";
            for (size_t i = 0; i < f.length; ++i) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02X", f.bytes[i]);
                out += hex;
            }
        } else {
            out += escape(f.bytes, f.length);
        }
    }
    return out;
}

// One line of output; stdout is fully buffered (see vdftool_list).
void put_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// How a command opens its file: for writing, or (list and get) for writing where it may, else for
// reading only.
enum class Access { Write, ReadWhereNotWritable };

struct Open {
    CVdfEngine engine;
    VdfFileBlock* block = nullptr;
    explicit Open(const char* path, Access access = Access::Write) {
        if (!vdftool_size_fits(path)) return;
        int status = 0;
        block = engine.Open(path, false, &status);
        // A file this tool may not write (a program's own file installed for all users) is read as it
        // stands: nothing in it or beside it is written, and a journal a killed writer left stays.
        if (!block && status == VDF_CANNOT_OPEN && access == Access::ReadWhereNotWritable &&
            (errno == EACCES || errno == EROFS || errno == EPERM))
            block = engine.Open(path, false, &status, true);
        if (!block) std::fprintf(stderr, "vdftool: %s cannot be opened (status %d)\n", path, status);
        if (block && vdf_block_journal_pending(block))
            std::fprintf(
                stderr,
                "vdftool: %s cannot be written and is read as it stands: the journal beside it holds "
                "a change cut short, which is made when the file is next opened for writing\n",
                path);
    }
    ~Open() {
        if (block) engine.CloseBlock(block);
    }
};

bool index_number(const VdfFileBlock* block, const char* text, DWORD* index) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(text, &end, 10);
    if (!*text || *end || n >= vdf_block_header(block).indexCount()) {
        std::fprintf(stderr, "vdftool: no index %s\n", text);
        return false;
    }
    *index = DWORD(n);
    return true;
}

// Reads the record a get finds; grows the buffer when the record is longer.
// After a get that gave status 9 (the record does not fit `record`): the same record again, whole.
// Ends as get_record does.
int get_whole_record(Open& f, DWORD index, std::vector<BYTE>* found, std::vector<BYTE>* key,
                     std::vector<BYTE>* record) {
    const DWORD K = vdf_block_header(f.block).desc(index, VDF_D_KEY_LENGTH);
    record->resize(f.engine.ChainLength(f.block, vdf_block_current_record(f.block)));
    DWORD length = DWORD(record->size());
    found->resize(std::max<size_t>(found->size(), K));
    const int status =
        f.engine.Get(f.block, VDF_OP_GET_EQUAL, index, found->data(), record->data(), &length, found);
    if (status != VDF_OK) return status;
    record->resize(length);
    key->assign(found->begin(), found->begin() + K);
    return VDF_OK;
}

int get_record(Open& f, DWORD op, DWORD index, std::vector<BYTE>* key, std::vector<BYTE>* record) {
    const DWORD K = vdf_block_header(f.block).desc(index, VDF_D_KEY_LENGTH);
    key->resize(std::max<size_t>(key->size(), K));
    DWORD length = DWORD(record->size());
    std::vector<BYTE> found;
    const int status = f.engine.Get(f.block, op, index, key->data(), record->data(), &length, &found);
    if (status == VDF_TOO_LONG) return get_whole_record(f, index, &found, key, record);
    if (status != VDF_OK) return status;
    record->resize(length);
    key->assign(found.begin(), found.begin() + K);
    return VDF_OK;
}

// The bytes of a record chain from its first page, as far as the chain holds together; false when
// it breaks before the record's end.
bool readable_part(Open& f, DWORD first, std::vector<BYTE>* record) {
    record->clear();
    const VdfHeader& h = vdf_block_header(f.block);
    const DWORD D = h.dataBytes();
    std::vector<BYTE> unit(h.unitSize());
    std::vector<DWORD> reached;
    DWORD page = first, before = 0, expected = 0;
    for (;;) {
        if (std::find(reached.begin(), reached.end(), page) != reached.end() ||
            f.engine.PageOperation(f.block, VDF_PAGE_READ, page, VDF_KIND_DATA, unit.data(), nullptr, nullptr,
                                   0) != 0)
            return false;
        reached.push_back(page);
        const DWORD remaining = read_le32(&unit[VDF_P_REMAINING]);
        if (read_le32(&unit[VDF_P_PREV]) != before || (page != first && remaining != expected)) return false;
        record->insert(record->end(), &unit[VDF_DATA_PAGE_HEADER],
                       &unit[VDF_DATA_PAGE_HEADER] + std::min(remaining, D));
        const DWORD next = read_le32(&unit[VDF_P_NEXT]);
        if (remaining <= D) return next == 0;
        if (next == 0) return false;
        expected = remaining - D;
        before = page;
        page = next;
    }
}

// After a walk ran into damage: what of the record it was reading could still be read, and then
// what the engine found.
void report_damage(Open& f, int code, DWORD recordBefore) {
    const DWORD record = vdf_block_current_record(f.block);
    if (record != 0 && record != recordBefore) {
        std::vector<BYTE> part;
        const bool whole = readable_part(f, record, &part);
        std::string text = record_text(vdf_block_header(f.block), part.data(), part.size());
        if (!whole && (text.size() < 5 || text.compare(text.size() - 5, 5, "<cut>") != 0)) text += "\t<cut>";
        put_line(text);
    }
    const std::string& found = vdf_state().lastDamage;
    std::fflush(stdout);
    std::fprintf(stderr, "vdftool: damage found: %s (%s, code %d)\n",
                 found.empty() ? vdf_fatal_text(code) : found.c_str(), vdf_fatal_text(code), code);
}

} // namespace

int vdftool_list(const char* vdfPath, const char* indexText) {
    // The listing goes out in blocks of a megabyte, however it is sent on.
    // (The buffer is static: stdout is flushed at the exit, after every destructor has run.)
    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    Open f(vdfPath, Access::ReadWhereNotWritable);
    DWORD index = 0;
    if (!f.block || !index_number(f.block, indexText, &index)) return 1;
    std::vector<BYTE> key, record, found;
    int status = VDF_OK;
    DWORD recordBefore = vdf_block_current_record(f.block);
    auto print = [&](const BYTE* bytes, DWORD length) {
        put_line(record_text(vdf_block_header(f.block), bytes, length));
        recordBefore = vdf_block_current_record(f.block);
    };
    // Every record is printed as soon as it is read, so that what comes before damage is shown.
    const int code = run_guarded([&] {
        for (DWORD op = VDF_OP_GET_FIRST;; op = VDF_OP_GET_GREATER) {
            record.resize(4096);
            DWORD length = DWORD(record.size());
            status = f.engine.Scan(
                f.block, op, VDF_OP_GET_GREATER, index, &key, record.data(), &length, &found,
                [&](const BYTE* bytes, DWORD n, const std::vector<BYTE>&) {
                    print(bytes, n);
                    return true;
                },
                0);
            // A record longer than the buffer is read again by itself, whole.
            if (status == VDF_TOO_LONG) status = get_whole_record(f, index, &found, &key, &record);
            if (status != VDF_OK) return 0;
            print(record.data(), DWORD(record.size()));
        }
    });
    if (code != 0) {
        report_damage(f, code, recordBefore);
        return 1;
    }
    if (status == VDF_NOT_FOUND) return 0;
    std::fprintf(stderr, "vdftool: read failed (status %d)\n", status);
    return 1;
}

int vdftool_get(const char* vdfPath, const char* indexText, const char* keyText) {
    Open f(vdfPath, Access::ReadWhereNotWritable);
    DWORD index = 0;
    if (!f.block || !index_number(f.block, indexText, &index)) return 1;
    const VdfHeader& h = vdf_block_header(f.block);
    std::string text = keyText;
    std::vector<BYTE> key;
    if (h.typed() && is_number_text(text)) {
        key.push_back(VDF_TAG_NUMBER);
        const BYTE* number = text_to_bcd(text.c_str());
        key.insert(key.end(), number, number + 8);
    } else {
        if (h.typed() && text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        std::vector<BYTE> bytes;
        if (!unescape(text, &bytes)) {
            std::fprintf(stderr, "vdftool: bad escape in the key\n");
            return 2;
        }
        if (h.typed()) key.push_back(VDF_TAG_TEXT);
        key.insert(key.end(), bytes.begin(), bytes.end());
    }
    std::vector<BYTE> record(4096);
    int status = VDF_OK;
    const DWORD recordBefore = vdf_block_current_record(f.block);
    const int code = run_guarded([&] {
        status = get_record(f, VDF_OP_GET_EQUAL, index, &key, &record);
        return 0;
    });
    if (code != 0) {
        report_damage(f, code, recordBefore);
        return 1;
    }
    if (status != VDF_OK) {
        std::fprintf(stderr, "vdftool: %s (status %d)\n",
                     status == VDF_NOT_FOUND ? "not found" : "read failed", status);
        return 1;
    }
    put_line(record_text(h, record.data(), record.size()));
    return 0;
}

int vdftool_insert(const char* vdfPath, const char* format, const char* textPath) {
    for (const char* p = format; *p; ++p)
        if (*p != 'N' && *p != 'T' && *p != 'B') {
            std::fprintf(stderr, "vdftool: FORMAT is a row of N (number), T (text) and B (binary in hex)\n");
            return 2;
        }
    Open f(vdfPath);
    if (!f.block) return 1;
    if (!vdf_block_header(f.block).typed()) {
        std::fprintf(stderr, "vdftool: %s does not hold typed records\n", vdfPath);
        return 1;
    }
    FILE* in = textPath ? std::fopen(textPath, "rb") : stdin;
    if (!in) {
        std::fprintf(stderr, "vdftool: %s cannot be read\n", textPath);
        return 1;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> closer(in == stdin ? nullptr : in, &std::fclose);
    int failures = 0;
    std::string line;
    long number = 0;
    for (int c = 0; c != EOF;) {
        line.clear();
        while ((c = std::fgetc(in)) != EOF && c != '\n')
            line += char(c);
        if (c == EOF && line.empty()) break;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<BYTE> record;
        size_t start = 0;
        bool bad = false, inexact = false;
        for (size_t field = 0; !bad; ++field) {
            const size_t tab = line.find('\t', start);
            const std::string text =
                line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            const char kind = field < std::strlen(format) ? format[field] : 'T';
            std::vector<BYTE> bytes;
            if (kind == 'N') {
                bad = !is_number_text(text);
                if (!bad && !stores_exactly(text)) {
                    std::fprintf(stderr,
                                 "vdftool: line %ld: the number %s cannot be stored exactly (more than 14 "
                                 "digits or out of range)\n",
                                 number, text.c_str());
                    bad = true;
                    inexact = true;
                }
                if (!bad) {
                    const BYTE* n = text_to_bcd(text.c_str());
                    bytes.assign(n, n + 8);
                }
                record.insert(record.end(), {VDF_TAG_NUMBER, 0, 8});
            } else if (kind == 'B') {
                if (text.size() % 2) bad = true;
                for (size_t i = 0; !bad && i < text.size(); i += 2) {
                    const int high = hex_value(text[i]), low = hex_value(text[i + 1]);
                    if (high < 0 || low < 0) bad = true;
                    bytes.push_back(BYTE(high * 16 + low));
                }
                const size_t n = bytes.size();
                record.insert(record.end(),
                              {VDF_TAG_BINARY, BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n)});
            } else {
                bad = !unescape(text, &bytes) || bytes.size() > 0xFFFF;
                record.insert(record.end(), {VDF_TAG_TEXT, BYTE(bytes.size() >> 8), BYTE(bytes.size())});
            }
            record.insert(record.end(), bytes.begin(), bytes.end());
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (bad) {
            if (!inexact)
                std::fprintf(stderr, "vdftool: line %ld: a field does not match its kind\n", number);
            ++failures;
            continue;
        }
        const int status = f.engine.Insert(f.block, record.data(), DWORD(record.size()));
        if (status != VDF_OK) {
            std::fprintf(stderr, "vdftool: line %ld: %s (status %d)\n", number,
                         status == VDF_DUPLICATE ? "duplicate key" : "insert failed", status);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
