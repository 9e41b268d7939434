// Entry point of k5. The start-up sequence grows here as the shell is built; for now the
// program reports what it is and ends through the exit seam.
#include <cstdio>

#include "forms/dialogs/verb_dialogs.h"
#include "platform/base/exit_seam.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    install_verb_dialogs();
    int code = run_guarded([] {
        std::printf("k5: Ostrel 5 for Linux. The program's windows are not built yet.\n");
        return 0;
    });
    return exit_status_of(code);
}
