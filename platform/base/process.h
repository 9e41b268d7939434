// Starting programs: an argv, never a shell, unless a shell command is asked for by name (run_shell_command).
//
// Texts are ANSI and reach the program in UTF-8. A program name with a separator or a drive letter is a path
// and goes through the path mapping; a bare name is looked up in PATH (process_start) or in the current
// directory
// (_spawnv, _spawnl). Exit statuses are 0-255; a program ended by a signal gives 128 + the signal's number.
#pragma once

#include <sys/types.h>

#include <cstdint>

// Modes of the spawn calls: wait for the program's end, or return its handle at once. The other modes of the
// C run time (overlay, detach) are refused with EINVAL.
constexpr int _P_WAIT = 0;
constexpr int _P_NOWAIT = 1;
constexpr int _WAIT_CHILD = 0;

// Starts the program `argv[0]` with the null-terminated `argv` and returns its process id, or -1 with errno
// (ENOENT when there is no such program).
pid_t process_start(const char* const argv[]);
// Waits until the program ends; its exit status, or -1 with errno.
int process_wait(pid_t pid);
// 1 with the exit status in `*status` when the program has ended, 0 while it runs, -1 with errno.
int process_poll(pid_t pid, int* status);

// _P_WAIT: the program's exit status; _P_NOWAIT: its handle for _cwait. -1 with errno on failure.
intptr_t _spawnv(int mode, const char* path, const char* const argv[]);
// As _spawnv with the arguments listed, ended by a null pointer.
intptr_t _spawnl(int mode, const char* path, const char* arg0, ...);
// Waits for a program started with _P_NOWAIT: returns its handle and puts its exit status in `*termstat`.
intptr_t _cwait(int* termstat, intptr_t handle, int action);

// Runs `command` with /bin/sh -c and returns its exit status (-1 with errno when the shell cannot start). A
// null command asks whether a shell is there: non-zero when it is.
int run_shell_command(const char* command);
