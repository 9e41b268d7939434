/*
 * Encodes values as typed fields, joins the fields into records and loads those into a new record
 * file. The builders that start from text parse first and return before touching a file if they
 * found a fault; otherwise they hand their records to the direct builders, which differ only in
 * key description and application byte. Both fill a scratch file inside the callback given to
 * vdf_replace_file and return what that function reports.
 */
#include "devtools/datafiles/data_builders.h"

#include <cstring>

#include "core/files/file_handle.h"
#include "core/messages/message_file.h"
#include "core/messages/program_file.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_replace.h"
#include "core/standards/standard_lookup.h"
#include "core/values/bcd.h"
#include "devtools/datafiles/data_files.h"
#include "platform/base/paths.h"

namespace datafiles {
namespace {

// The message file: typed records keyed on their first field, the number.
const char* const kMessageDescription = "page=1024\r\nkey=1\r\nposition=0\r\nlength=8\r\nsegment=n\r\n";

// The standards file: typed records keyed on the name, the short form and the number.
const char* const kStandardsDescription = "page=512\r\nkey=3\r\n"
                                          "position=0\r\nlength=32\r\nsegment=n\r\n"
                                          "position=0\r\nlength=8\r\nsegment=n\r\n"
                                          "position=0\r\nlength=8\r\nsegment=n\r\n";

// Three header bytes precede the text: the tag, then the length with its high byte first. 300
// characters give 0x01 0x2C, so a text has to stay below 65536 bytes for its length to fit.
void append_text_field(RecordBytes* record, const std::string& text) {
    record->push_back(VDF_TAG_TEXT);
    record->push_back(BYTE(text.size() >> 8));
    record->push_back(BYTE(text.size()));
    record->insert(record->end(), text.begin(), text.end());
}

void append_number_field(RecordBytes* record, LONG number) {
    record->push_back(VDF_TAG_NUMBER);
    record->push_back(0);
    record->push_back(BCD_SIZE);
    const BYTE* bcd = long_to_bcd(number);
    record->insert(record->end(), bcd, bcd + BCD_SIZE);
}

bool build_record_file(const std::string& path, const std::string& description, DWORD applicationByte,
                       const std::vector<RecordBytes>& records, std::string* error) {
    std::string refusal;
    const bool made = vdf_replace_file(
        path,
        [&](const std::string& scratch) {
            if (!program_file_create(scratch, description, applicationByte)) return false;
            FileHandle handle;
            std::memset(&handle, 0, sizeof handle);
            int status = program_file_open(&handle, scratch, applicationByte, applicationByte, false)
                             ? VDF_OK
                             : VDF_INVALID;
            size_t inserted = 0;
            // The increment runs before status is tested again, so after a refused insert the
            // count is the one-based position: a refused first record is reported as record 1.
            for (; status == VDF_OK && inserted < records.size(); ++inserted) {
                DWORD length = DWORD(records[inserted].size());
                CVdfEngine engine;
                status = engine.Execute(&handle, nullptr, VDF_OP_INSERT, 0,
                                        const_cast<BYTE*>(records[inserted].data()), &length, 0);
            }
            // The close stands first in the condition so that it also happens after a failed
            // insert; an earlier status is kept, as it names the original cause.
            if (!program_file_close(&handle) && status == VDF_OK) status = VDF_INVALID;
            if (status != VDF_OK)
                refusal =
                    "record " + std::to_string(inserted) + " refused with status " + std::to_string(status);
            return status == VDF_OK;
        },
        error);
    // The callback can only return false, so the reason leaves it through refusal. If creating the
    // scratch file failed, refusal is empty and *error stays as vdf_replace_file left it.
    if (!made && !refusal.empty()) *error = refusal;
    return made;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

// The number has to come first, since the key description puts the key at position 0. A text of 5
// characters gives 3 + 8 + 3 + 5 = 19 bytes.
RecordBytes message_record(LONG key, const std::string& text) {
    RecordBytes record;
    append_number_field(&record, key);
    append_text_field(&record, text);
    return record;
}

RecordBytes standard_record(const std::string& name, const std::string& shortForm, LONG number) {
    RecordBytes record;
    append_text_field(&record, name);
    append_text_field(&record, shortForm);
    append_number_field(&record, number);
    return record;
}

bool build_message_file(const std::string& path, const std::vector<RecordBytes>& records,
                        std::string* error) {
    return build_record_file(path, kMessageDescription, MESSAGE_FILE_APPLICATION_BYTE, records, error);
}

bool build_standards_file(const std::string& path, const std::vector<RecordBytes>& records,
                          std::string* error) {
    return build_record_file(path, kStandardsDescription, STANDARDS_FILE_APPLICATION_BYTE, records, error);
}

bool build_message_file_from_text(const std::string& content, const std::string& path, std::string* error) {
    const MessageCatalogue catalogue = parse_messages(content);
    if (!catalogue.errors.empty()) {
        *error = joined(catalogue.errors);
        return false;
    }
    // The catalogue's texts are a map, so records are inserted in ascending message number,
    // whatever the order of the source lines.
    std::vector<RecordBytes> records;
    for (const auto& [number, text] : catalogue.texts)
        records.push_back(message_record(number, text));
    return build_message_file(path, records, error);
}

bool build_standards_file_from_text(const std::string& content, const std::string& path, std::string* error) {
    const StandardsList list = parse_standards(content);
    // Starting from the parser's errors lets the size faults join them, so one failed build lists
    // both kinds.
    std::vector<std::string> faults = list.errors;
    std::vector<RecordBytes> records;
    for (const Standard& s : list.standards) {
        records.push_back(standard_record(s.name, s.shortForm, s.number));
        // Field headers and number take 17 bytes, so a name of 20 and a short form of 5 characters
        // make 42.
        if (records.back().size() > STANDARDS_RECORD_MAX)
            faults.push_back("standard " + std::to_string(s.number) + " does not fit a record");
    }
    if (!faults.empty()) {
        *error = joined(faults);
        return false;
    }
    return build_standards_file(path, records, error);
}

} // namespace datafiles
