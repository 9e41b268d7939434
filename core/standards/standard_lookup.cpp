/*
 * Finds records of the standards file by number, short form or name, through one file handle and
 * record engine shared by the whole program. OpenStandardsFile fills that shared state; while no
 * file is open, lookups report not found. CStandardLookup tries the record of the current language
 * first and then the one without a language, and strips the language digit from what it hands out.
 * Number keys must be built while a BcdForm is alive, so the public entry points hold one around
 * the search.
 */
#include "core/standards/standard_lookup.h"

#include <cstdint>
#include <cstring>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/files/file_handle.h"
#include "core/messages/message_file.h"
#include "core/messages/program_file.h"
#include "core/messages/program_file_cache.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_fields.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "platform/base/paths.h"

namespace {

// A key cell on the stack whose buffer is freed with it.
struct KeyCell : ScopedCell {
    void number(LONG value, LONG language) { program_file_language_key(get(), value, language); }
    // A text key: the name in a zero-filled buffer of 32 bytes.
    void name(const std::string& text) {
        ValueCell* cell = get();
        cell->type = VALUE_TEXT;
        cell->length = STANDARD_NAME_MAX;
        value_fit_buffer(cell);
        std::memset(cell->buffer, 0, STANDARD_NAME_MAX);
        // A text of exactly 32 bytes fills the cell with no closing zero, so the key is read by
        // its length.
        std::memcpy(cell->buffer, text.data(),
                    text.size() < STANDARD_NAME_MAX ? text.size() : STANDARD_NAME_MAX);
    }
};

// Get equal on an index into a record buffer: the engine's status; a record that does not fit the
// buffer, or whose fields cannot be read, is a damaged file.
int get_equal(ValueCell* key, DWORD index, std::string* name, std::string* shortForm, LONG* number) {
    // Callers see only VDF_OK or VDF_NOT_FOUND: any other status, like a record that cannot be
    // read, ends the program here. The BCD form is not set here, so the caller must already hold
    // it.
    StandardsFileState& standards = standards_file_state();
    if (!standards.file) return VDF_NOT_FOUND;
    BYTE record[STANDARDS_RECORD_MAX];
    DWORD length = sizeof record;
    const int status = standards.records.GetEqual(standards.file, key, index, record, &length);
    if (status == VDF_NOT_FOUND) return status;
    if (status != VDF_OK || !standards_record_fields(record, length, name, shortForm, number))
        ExitProgramWithCode(STANDARDS_EXIT_CODE);
    return VDF_OK;
}

// Runs a lookup with the number form set to BCD, so that number keys are stored numbers.
struct BcdForm {
    // The member initializer runs before the constructor body, so this catches the setting before
    // it is overwritten; the destructor puts it back on every return path.
    BYTE saved = g_runtime_config.math_float;
    BcdForm() { g_runtime_config.math_float = 0; }
    ~BcdForm() { g_runtime_config.math_float = saved; }
};

} // namespace

StandardsFileState& standards_file_state() {
    static StandardsFileState state;
    return state;
}

// Returns 1 only when all three fields are read. The outputs are filled in order, so after a 0 the
// texts may already have changed.
int standards_record_fields(const BYTE* record, DWORD length, std::string* name, std::string* shortForm,
                            LONG* number) {
    // Both texts and the number, whole; a record cut short is no record of the file.
    VdfFieldCursor fields(record, length);
    VdfField field;
    std::string* texts[2] = {name, shortForm};
    for (std::string* text : texts) {
        if (!fields.Next(&field) || field.overrun || field.tag != VDF_TAG_TEXT) return 0;
        text->assign(reinterpret_cast<const char*>(field.bytes), field.length);
    }
    // The length is checked before bcd_to_long gets the bytes, so a short field is refused and not
    // read past its end.
    if (!fields.Next(&field) || field.overrun || field.tag != VDF_TAG_NUMBER || field.length != BCD_SIZE)
        return 0;
    *number = bcd_to_long(field.bytes);
    return 1;
}

// Unlike get_equal, this hands every failure back to the caller and gives VDF_INVALID for an
// unreadable record. It does not fall back to language 0, and the texts keep their language digit.
int standards_read_record(LONG number, LONG language, std::string* name, std::string* shortForm) {
    StandardsFileState& standards = standards_file_state();
    if (!standards.file) return VDF_NOT_FOUND;
    BcdForm bcd;
    KeyCell key;
    key.number(number, language);
    BYTE record[STANDARDS_RECORD_MAX];
    DWORD length = sizeof record;
    const int status =
        standards.records.GetEqual(standards.file, key.get(), STANDARDS_INDEX_NUMBER, record, &length);
    if (status != VDF_OK) return status;
    LONG stored = 0;
    return standards_record_fields(record, length, name, shortForm, &stored) ? VDF_OK : VDF_INVALID;
}

CStandardLookup::CStandardLookup()
    : m_number(0), m_kind(0), m_count(STANDARD_COUNT), m_language(g_app_settings.language) {}

// A missing file shows a message and returns false, leaving a file opened earlier in use; a file
// that exists but cannot be opened ends the program.
bool CStandardLookup::OpenStandardsFile() {
    const std::string path = path_join(g_app_settings.programDir, STANDARDS_FILE_NAME);
    m_language = g_app_settings.language;
    if (!file_exists(path.c_str())) {
        CMessageFile().ShowError(51002);
        return false;
    }
    // The shared state holds a single handle, so the old one is released before the new one
    // replaces it.
    CloseStandardsFile();
    FileHandle* handle = static_cast<FileHandle*>(mem_alloc(sizeof(FileHandle)));
    std::memset(handle, 0, sizeof *handle);
    if (!program_file_open_read_only(handle, path, STANDARDS_FILE_APPLICATION_BYTE,
                                     STANDARDS_FILE_APPLICATION_BYTE)) {
        mem_free(handle);
        ExitProgramWithCode(STANDARDS_EXIT_CODE);
    }
    standards_file_state().file = handle;
    return true;
}

// Can be called repeatedly: the handle is set to null after it is freed, and a null handle ends
// the call early.
void CStandardLookup::CloseStandardsFile() {
    StandardsFileState& standards = standards_file_state();
    standards.records.Clear();
    if (!standards.file) return;
    program_file_close(standards.file);
    mem_free(standards.file);
    standards.file = nullptr;
}

// Returns 1 with the cells filled, or 0 with them untouched; second may be null. Language 0 goes
// straight to the plain record.
int CStandardLookup::ReadStandard(LONG number, ValueCell* name, ValueCell* second, int language) {
    BcdForm bcd;
    std::string found, shortForm;
    LONG stored = 0;
    KeyCell key;
    int status = VDF_NOT_FOUND;
    bool variant = false;
    if (language) {
        key.number(number, language);
        status = get_equal(key.get(), STANDARDS_INDEX_NUMBER, &found, &shortForm, &stored);
        variant = status == VDF_OK;
    }
    // Reached without a language or when the language has no variant; variant then stays false, so
    // the plain record's text keeps its first character.
    if (status == VDF_NOT_FOUND) {
        key.number(number, 0);
        status = get_equal(key.get(), STANDARDS_INDEX_NUMBER, &found, &shortForm, &stored);
    }
    if (status != VDF_OK) return 0;
    // A language variant's texts begin with the language's digit.
    if (variant) {
        found.erase(0, found.empty() ? 0 : 1);
        shortForm.erase(0, shortForm.empty() ? 0 : 1);
    }
    value_set_text(name, found);
    if (second) value_set_text(second, shortForm);
    return 1;
}

// An empty result can mean either that no record was found or that its name is empty.
std::string CStandardLookup::GetStandardName(LONG number, int language) {
    ScopedCell cell;
    std::string name;
    if (ReadStandard(number, cell.get(), nullptr, language))
        name.assign(cell.get()->buffer, cell.get()->length);
    return name;
}

int CStandardLookup::Search(const std::string& name, int languagePrefix) {
    KeyCell key;
    std::string found, shortForm;
    LONG number = 0;
    int status = VDF_NOT_FOUND;
    // A longer name cannot be a short form, so only the name index is asked. A name that matches
    // in both indexes is answered by its short form.
    if (name.size() <= STANDARD_SHORT_MAX) {
        key.name(name);
        status = get_equal(key.get(), STANDARDS_INDEX_SHORT, &found, &shortForm, &number);
    }
    if (status == VDF_NOT_FOUND) {
        key.name(name);
        status = get_equal(key.get(), STANDARDS_INDEX_NAME, &found, &shortForm, &number);
    }
    if (status != VDF_OK) return 0;
    int64_t standard = number;
    if (languagePrefix) {
        // A variant is stored under its standard's number plus the language times the step: for
        // language 2, number 15 is stored as 2 * step + 15, and this gives 15 back. The 64-bit
        // type keeps the product from overflowing before the range check.
        standard -= int64_t(languagePrefix) * PROGRAM_FILE_LANGUAGE_STEP;
        found.erase(0, found.empty() ? 0 : 1);
    }
    // A number the table does not know is a damaged standards file.
    if (standard < 0 || standard >= STANDARD_COUNT) ExitProgramWithCode(STANDARDS_EXIT_CODE);
    m_number = LONG(standard);
    m_kind = LONG(StandardsTable[standard].kind);
    m_name = found;
    return 1;
}

// Returns true when the name is taken; the message stays "search OK" when it is free. With
// language 2, "Bolt" is searched as "2Bolt" first, then as "Bolt".
bool CStandardLookup::SearchByName(const std::string& name) {
    m_message = "search OK";
    if (name.size() > STANDARD_NAME_MAX) return false;
    BcdForm bcd;
    bool found = false;
    if (m_language) found = Search(std::to_string(m_language) + name, m_language);
    if (!found) found = Search(name, 0);
    if (!found) {
        m_name = name;
        return false;
    }
    m_message = "The item " + name + " already exists in the Vocab";
    return true;
}

// The lookup object is new for each call, so number and kind come back as 0 when nothing is found.
// A cell without a buffer is searched as an empty name.
bool standard_find_by_name(ValueCell* name, LONG* number, LONG* kind) {
    CStandardLookup lookup;
    const std::string text(name->buffer ? name->buffer : "", name->buffer ? name->length : 0);
    const bool found = lookup.SearchByName(text);
    *number = lookup.m_number;
    *kind = lookup.m_kind;
    value_set_text(name, lookup.m_name);
    return found;
}
