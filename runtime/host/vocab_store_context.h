// The vocab context of the vocab store: items read from and rewritten in an open vocab file.
#pragma once

#include "runtime/host/interp_services.h"

struct FileHandle;

class VocabStoreContext : public VocabContext {
public:
    explicit VocabStoreContext(FileHandle* handle) : handle_(handle) {}
    bool ReadItemRecord(DWORD key, std::vector<BYTE>* record) override;
    bool RewriteItemRecord(DWORD key, const BYTE* record, size_t length) override;
    bool SearchItem(const OemText& name, DWORD* key, DWORD* kindWord) override;
    bool TellsItemHeaders() const override { return handle_ != nullptr; }
    bool ReadItemHeader(DWORD key, BYTE header[ITEM_HEADER_SIZE]) override;

private:
    FileHandle* handle_;
};
