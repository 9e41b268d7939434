// A runtime error that nobody answers (no Debug dialog in force, or a scripted service without an answer)
// ends the program with the error's number, through the exit helper as the Debug dialog's Stop does.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/runtime_error.h"
#include "platform/base/exit_seam.h"
#include "tests/support/recorded_exits.h"
#include "tests/support/scoped_services.h"

TEST(RuntimeError, AnErrorNobodyAnswersEndsTheProgramThroughTheExitHelper) {
    RecordedExits exits;
    ScriptedRuntimeErrorService unanswered;
    ScopedCoreServices services;
    for (RuntimeErrorService* service :
         {static_cast<RuntimeErrorService*>(nullptr), static_cast<RuntimeErrorService*>(&unanswered)}) {
        services.RuntimeErrors(service);
        EXPECT_EQ(run_guarded([] {
                      runtime_error_raise(RUNTIME_ERROR_NOT_A_NUMBER, nullptr);
                      return 0;
                  }),
                  RUNTIME_ERROR_NOT_A_NUMBER);
        EXPECT_EQ(run_guarded([] {
                      runtime_error_raise_file(RUNTIME_ERROR_FILE, nullptr);
                      return 0;
                  }),
                  RUNTIME_ERROR_FILE);
    }
    EXPECT_EQ(exits.codes, (std::vector<int>{RUNTIME_ERROR_NOT_A_NUMBER, RUNTIME_ERROR_FILE,
                                             RUNTIME_ERROR_NOT_A_NUMBER, RUNTIME_ERROR_FILE}));
}
