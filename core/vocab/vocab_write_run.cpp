/*
 * Enter takes the hold, Leave counts finished items towards Release, and held_ turns a repeated
 * Release, the destructor's included, into a no-op.
 */
#include "core/vocab/vocab_write_run.h"

#include "core/records/vdf_engine.h"
#include "core/vocab/vocab_store_internal.h"

void VocabWriteRun::Enter() {
    if (held_ || !vocab_) return;
    held_ = vocab_begin_write_run(vocab_) == VDF_OK;
    done_ = 0;
}

void VocabWriteRun::Leave() {
    if (held_ && ++done_ >= items_) Release();
}

void VocabWriteRun::Release() {
    if (!held_) return;
    held_ = false;
    vocab_end_write_run(vocab_);
}
