/*
 * Turns a description text into a finished record file by way of the record engine. The engine
 * first parses the text into a header block, then creates a file from that block at a scratch
 * path, and replace_files puts the result in place. One entry point does this silently for an
 * existing description and returns a status; the other also generates the description from a vocab
 * item, talks to the user, and puts both files in place as one set.
 */
#include "files/definitions/record_file_creation.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_format.h"
#include "core/records/vdf_handle.h"
#include "core/values/scoped_cell.h"
#include "core/values/value_cell.h"
#include "files/definitions/des_text.h"
#include "files/definitions/file_replacement.h"
#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

std::string short_name_refused_text(const std::string& shortName) {
    return "The short name \"" + to_ansi(OemText(shortName)).Bytes() +
           "\" is no plain file name: the file manager would not open it.  No file was created.";
}

int read_des_header(const std::string& desPath, std::vector<BYTE>* block) {
    DWORD size = DWORD(block->size());
    VdfHandle handle;
    std::memset(&handle, 0, sizeof handle);
    ScopedCell path;
    value_set_text(path.get(), desPath);
    return CVdfEngine().Execute(&handle, path.get(), VDF_OP_DESCRIPTION, 0, block->data(), &size, 0);
}

int create_reserved_record_file(std::vector<BYTE>* block, ReplacementFile* record) {
    if (!record->Reserve()) return VDF_INVALID;
    VdfHandle handle;
    std::memset(&handle, 0, sizeof handle);
    ScopedCell path;
    value_set_text(path.get(), record->Path());
    return CVdfEngine().Execute(&handle, path.get(), VDF_OP_CREATE, 0, block->data(), nullptr, 0);
}

bool record_file_open_by_another(const std::string& path) {
    return file_open_by_another(map_path(path));
}

int CreateRecordFileFromDes(const std::string& desPath, const std::string& recordPath) {
    // This early test spares the work when the target is already in use. Another program may still
    // open it later, so replace_files tests again, and its EBUSY gives the same VDF_LOCKED.
    if (record_file_open_by_another(recordPath)) return VDF_LOCKED;
    std::vector<BYTE> block(DES_HEADER_BLOCK_SIZE);
    int status = read_des_header(desPath, &block);
    if (status != VDF_OK) return status;
    ReplacementFile record(recordPath);
    status = create_reserved_record_file(&block, &record);
    if (status != VDF_OK) return status;
    const int err = replace_files({&record});
    return err == 0 ? VDF_OK : err == EBUSY ? VDF_LOCKED : VDF_INVALID;
}

bool CreateRecordFileForItem(FileHandle* vocab, const std::string& directory, const OemText& itemName) {
    CMessageFile messages;
    std::string shortName;
    const std::string text = BuildDesTextForItem(vocab, itemName, &shortName);
    // BuildDesTextForItem has already shown its warning, so nothing more is reported here.
    if (text.empty()) return false;
    if (!file_short_name_is_plain(shortName)) {
        messages.ShowWarning(0, short_name_refused_text(shortName));
        return false;
    }
    const std::string name = to_ansi(OemText(shortName)).Bytes();
    ReplacementFile des(directory + name + DES_FILE_EXTENSION);
    ReplacementFile record(directory + name + RECORD_FILE_EXTENSION);
    // One question covers both files, and it is asked when at least one of them exists.
    if ((des.TargetExists() || record.TargetExists()) &&
        messages.AskYesNo(REPLACE_BOTH_FILES_QUESTION) != BOX_RESULT_YES)
        return false;
    for (const ReplacementFile* file : {&des, &record})
        if (record_file_open_by_another(file->Target())) {
            messages.ShowWarning(0, replacement_refused_text(file->Target(), EBUSY));
            return false;
        }
    if (!des.Reserve() || !des.Write(text)) {
        messages.ShowWarning(DES_WRITE_FAILED_MESSAGE);
        return false;
    }
    // Room for the header of the largest unit a description may give: the item's page size is its own.
    std::vector<BYTE> block(VDF_PREFIX_SIZE + VDF_MAX_UNIT_SIZE);
    // The header is read back from the scratch description, so a text the engine refuses is found
    // before either target changes. On this and the later failures the destructors of `des` and
    // `record` remove the scratch files.
    if (read_des_header(des.Path(), &block) != VDF_OK) {
        messages.ShowWarning(DES_BAD_KEYS_MESSAGE);
        return false;
    }
    if (create_reserved_record_file(&block, &record) != VDF_OK) {
        messages.ShowWarning(RECORD_FILE_NOT_CREATED_MESSAGE);
        return false;
    }
    std::string failed;
    const int err = replace_files({&des, &record}, &failed);
    if (err == EBUSY) {
        messages.ShowWarning(0, replacement_refused_text(failed, err));
        return false;
    }
    if (err != 0) {
        messages.ShowWarning(failed == des.Target() ? DES_WRITE_FAILED_MESSAGE
                                                    : RECORD_FILE_NOT_CREATED_MESSAGE);
        return false;
    }
    return true;
}
