// A program for the tests of starting programs: it appends its arguments, one per line after a line
// with their count, to the file named by OSTREL_ARGV_RECORD, and ends with the status named by
// OSTREL_ARGV_STATUS (0 without it).
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (const char* record = std::getenv("OSTREL_ARGV_RECORD")) {
        if (FILE* out = std::fopen(record, "a")) {
            std::fprintf(out, "%d\n", argc);
            for (int i = 0; i < argc; ++i)
                std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
        }
    }
    const char* status = std::getenv("OSTREL_ARGV_STATUS");
    return status ? std::atoi(status) : 0;
}
