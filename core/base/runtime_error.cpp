#include "core/base/runtime_error.h"

#include "platform/base/exit_seam.h"

namespace {

FatalRuntimeErrorService g_fatal;
RuntimeErrorService* g_service = &g_fatal;

} // namespace

void FatalRuntimeErrorService::Raise(int number, ValueCell*) {
    exit_unwind(number);
}

void ScriptedRuntimeErrorService::Raise(int number, ValueCell* cell) {
    raised.push_back({number, cell});
    if (!answer) exit_unwind(number);
    answer(number, cell);
}

void ScriptedRuntimeErrorService::RaiseFile(int number, FileHandle* file) {
    raised.push_back({number, nullptr, file});
    if (!answer) exit_unwind(number);
    answer(number, nullptr);
}

RuntimeErrorService& runtime_error_service() {
    return *g_service;
}

void set_runtime_error_service(RuntimeErrorService* service) {
    g_service = service ? service : &g_fatal;
}

void runtime_error_raise(int number, ValueCell* cell) {
    g_service->Raise(number, cell);
}

void runtime_error_raise_file(int number, FileHandle* file) {
    g_service->RaiseFile(number, file);
}
