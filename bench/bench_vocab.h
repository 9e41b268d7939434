// The vocab of the benchmarks' verbs: item records in memory by key, keys growing as record addresses do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/host/interp_services.h"

class BenchVocab : public VocabContext {
public:
    DWORD Add(const std::vector<BYTE>& record) {
        DWORD key = next_;
        next_ += 0x100;
        records_[key] = record;
        return key;
    }
    bool ReadItemRecord(DWORD key, std::vector<BYTE>* record) override {
        auto it = records_.find(key);
        if (it == records_.end()) return false;
        *record = it->second;
        return true;
    }
    bool RewriteItemRecord(DWORD, const BYTE*, size_t) override { return false; }
    bool SearchItem(const OemText&, DWORD*, DWORD*) override { return false; }

private:
    std::map<DWORD, std::vector<BYTE>> records_;
    DWORD next_ = 0x400;
};
