/*
 * Routes a raised runtime error to the service in force, looked up again at each call, with a
 * fallback that ends the program when none is set.
 */
#include "core/base/runtime_error.h"

#include "core/base/core_services.h"
#include "core/base/exit_program.h"

void FatalRuntimeErrorService::Raise(int number, ValueCell*) {
    ExitProgramWithCode(number);
}

void ScriptedRuntimeErrorService::Raise(int number, ValueCell* cell) {
    raised.push_back({number, cell});
    // This exit must not return: calling the empty answer on the next line would throw
    // std::bad_function_call.
    if (!answer) ExitProgramWithCode(number);
    answer(number, cell);
}

void ScriptedRuntimeErrorService::RaiseFile(int number, FileHandle* file) {
    raised.push_back({number, nullptr, file});
    if (!answer) ExitProgramWithCode(number);
    answer(number, nullptr);
}

RuntimeErrorService& runtime_error_service() {
    static FatalRuntimeErrorService fatal;
    RuntimeErrorService* service = core_services().runtimeErrors;
    return service ? *service : fatal;
}

void runtime_error_raise(int number, ValueCell* cell) {
    runtime_error_service().Raise(number, cell);
}

void runtime_error_raise_file(int number, FileHandle* file) {
    runtime_error_service().RaiseFile(number, file);
}
