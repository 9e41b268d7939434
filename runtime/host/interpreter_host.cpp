// The host and the vocab in force: what runtime_services() holds, else the stand-ins.
#include "core/vocab/vocab.h"
#include "runtime/host/interp_services.h"
#include "runtime/host/vocab_store_context.h"
#include "runtime/services/runtime_services.h"

InterpreterHost& interpreter_host() {
    static InterpreterHost stand_in;
    InterpreterHost* host = runtime_services().interpreterHost;
    return host ? *host : stand_in;
}

VocabContext* program_vocab_context() {
    if (VocabContext* context = runtime_services().programVocab) return context;
    // Without one set, runs read the program's vocab.
    static VocabStoreContext store(nullptr);
    store = VocabStoreContext(vocab_handle());
    return vocab_handle() ? &store : nullptr;
}
