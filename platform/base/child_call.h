// Work done in a child process of its own, for a library that cannot be trusted to finish in time or to give
// back the memory it takes (the metafile decoder keeps every picture it draws to the end of its process). The
// child is a fork of this process: it runs the work, which writes what it hands back into a pipe, and ends
// without running this process's exit handlers, so whatever the library kept goes back to the system with it.
// The parent reads the pipe until the child closes it, for a limited time of real time (the replaceable clock
// plays no part: the child's work is real); past it the child is killed. A child that dies, or ends saying
// its work failed, hands back nothing.
//
// The child has only the thread that forked it: work that takes a lock another thread of the parent held at
// the fork would wait for good, and is ended by the time limit. Libraries the work needs are best loaded
// before the call, so that the child does not load them itself.
#pragma once

#include <chrono>
#include <functional>
#include <string>

enum class ChildCallEnd {
    Finished, // the child ran the work to its end and it succeeded; the output is all it wrote
    TimedOut, // the child was still at work when the time ran out, and was killed
    Failed,   // no child could be started, or it died, or its work failed
};

struct ChildCallResult {
    ChildCallEnd end = ChildCallEnd::Failed;
    std::string output; // empty unless Finished
};

// Runs `work` in a child process and hands back what it wrote to the descriptor it is given. `work` returns
// false when it has nothing to hand back. The call returns within about `limit` of its start.
ChildCallResult call_in_child(const std::function<bool(int out)>& work, std::chrono::milliseconds limit);
