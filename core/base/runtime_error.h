// The runtime-error service: where the core reports a runtime error that concerns a value cell
// (a text that is not a number, binary data where a text is needed). The debugger's error dialog
// serves it in the program; it lets the user edit the cell and either ends the program with the
// error number as exit code or returns, after which the failing check tries again.
#pragma once

#include <functional>
#include <vector>

struct FileHandle;
struct ValueCell;

constexpr int RUNTIME_ERROR_NOT_A_NUMBER = 3;
constexpr int RUNTIME_ERROR_FILE = 5;
constexpr int RUNTIME_ERROR_BINARY_DATA = 29;

class RuntimeErrorService {
public:
    virtual ~RuntimeErrorService() = default;
    // Reports error `number` about `cell`. Returns only when the caller is to try again.
    virtual void Raise(int number, ValueCell* cell) = 0;
    // Reports error `number` about a user file (error 5: a record operation failed); `file` is null
    // when the failing operation named no file. Returns only when the caller is to go on with the
    // failed operation's status.
    virtual void RaiseFile(int number, FileHandle* file) {
        (void)file;
        Raise(number, nullptr);
    }
};

// In force while no other service is (CoreServices::runtimeErrors): ends the program with the error number as
// exit code.
class FatalRuntimeErrorService : public RuntimeErrorService {
public:
    void Raise(int number, ValueCell* cell) override;
};

// Records every error and hands it to `answer`, which may edit the cell and return, or end the
// program; without an answer it ends the program like the fatal service.
class ScriptedRuntimeErrorService : public RuntimeErrorService {
public:
    struct Raised {
        int number;
        ValueCell* cell;
        FileHandle* file = nullptr;
    };
    std::vector<Raised> raised;
    std::function<void(int number, ValueCell* cell)> answer;
    void Raise(int number, ValueCell* cell) override;
    // Recorded with the file; the answer is given a null cell.
    void RaiseFile(int number, FileHandle* file) override;
};

// The service in force (core/base/core_services.h).
RuntimeErrorService& runtime_error_service();

// Reports error `number` about `cell` through the service in force.
void runtime_error_raise(int number, ValueCell* cell);
// Reports error `number` about a user file through the service in force.
void runtime_error_raise_file(int number, FileHandle* file);
