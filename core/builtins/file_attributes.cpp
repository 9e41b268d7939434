#include "core/builtins/file_attributes.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <string>

#include "core/files/btrieve_binding.h"
#include "core/files/file_handle.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "platform/base/paths.h"

namespace {

void set_text(ValueCell* cell, const std::string& text) {
    cell->type = VALUE_TEXT;
    cell->length = static_cast<DWORD>(text.size());
    value_fit_buffer(cell);
    if (!text.empty()) std::memcpy(cell->buffer, text.data(), text.size());
}

void set_number(ValueCell* cell, long long value) {
    if (value >= INT_MIN && value <= INT_MAX)
        value_set_int(cell, static_cast<LONG>(value));
    else
        value_set_double(cell, static_cast<double>(value));
}

// A header word of the record file at `path`, or minus the status of a failed open.
long long header_word(const std::string& path, DWORD word) {
    FileHandle handle;
    std::memset(&handle, 0, sizeof handle);
    value_init(&handle.keyCell);
    set_text(&handle.keyCell, path);
    long long result;
    const int status = vdf_execute(&handle, &handle.keyCell, VDF_OP_OPEN_UNCHECKED, 0, nullptr, nullptr);
    if (status != VDF_OK) {
        result = -status;
    } else {
        result = static_cast<const VdfFileBlock*>(handle.engineBlock)->header.at(word);
        vdf_execute(&handle, &handle.keyCell, VDF_OP_CLOSE, 0, nullptr, nullptr);
    }
    value_free_buffer(&handle.keyCell);
    return result;
}

bool stat_of(const std::string& name, struct stat* st) {
    const std::string path = map_path(name);
    return !path.empty() && stat(path.c_str(), st) == 0;
}

} // namespace

int verb_get_file_attributes(ValueCell* selector, ValueCell* name, ValueCell* result) {
    if (!selector || !name || !result) return 0;
    CConvert convert;
    const int which = convert.ValueToInt(selector);
    const std::string file = convert.ValueToText(name);
    struct stat st;
    switch (which) {
    case FILE_ATTRIBUTE_RECORD_COUNT: set_number(result, header_word(file, VDF_H_RECORD_COUNT)); break;
    case FILE_ATTRIBUTE_INDEX_COUNT: set_number(result, header_word(file, VDF_H_INDEX_COUNT)); break;
    case FILE_ATTRIBUTE_UNIT_SIZE: set_number(result, header_word(file, VDF_H_UNIT_SIZE)); break;
    case FILE_ATTRIBUTE_KEYED_RECORD_COUNT:
    case FILE_ATTRIBUTE_KEYED_KEY_COUNT:
    case FILE_ATTRIBUTE_KEYED_PAGE_SIZE: set_number(result, btrieve_file_statistic(file, which)); break;
    case FILE_ATTRIBUTE_SIZE: set_number(result, stat_of(file, &st) ? static_cast<long long>(st.st_size) : 0); break;
    case FILE_ATTRIBUTE_TIME:
        if (stat_of(file, &st)) {
            struct tm local;
            const time_t when = st.st_mtime;
            localtime_r(&when, &local);
            char text[32];
            std::strftime(text, sizeof text, "%Y %m %d %H %M %S", &local);
            set_text(result, text);
        } else {
            set_number(result, 0);
        }
        break;
    default: set_text(result, std::string()); break;
    }
    return 0;
}
