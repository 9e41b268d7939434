// vdftool: the developer's and the build's utility over the record engine.
//
//   vdftool create [--force] FILE.DES FILE.VDF  create a record file from a description text
//   vdftool header FILE.VDF                     every header field and index descriptor by name
//   vdftool units FILE.VDF                      what each unit of the file holds
//   vdftool check [--reclaim] FILE.VDF          a structural walk of the whole file (status 0 sound,
//                                               1 only leftovers of operations cut short, 2 damaged);
//                                               --reclaim frees leaked pages and sets the header's
//                                               counters of a file without damage, then walks it again
//   vdftool insert FILE.VDF FORMAT [TEXT]       records from lines of tab-separated fields
//   vdftool list FILE.VDF [INDEX]               every record in the order of an index
//   vdftool get FILE.VDF INDEX KEY              the record of one key
//   vdftool build-messages TEXT OLMSG.VDF       the message file from the message catalogue
//   vdftool build-standards TEXT OLSTD.VDF      the standards file from the standard-word table
//   vdftool empty-vocab [--force] OLVOCAB.VDF   a vocab without items
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "devtools/vdftool/vdftool.h"

namespace {

const char* const kUsage = "usage: vdftool create [--force] FILE.DES FILE.VDF\n"
                           "       vdftool header FILE.VDF\n"
                           "       vdftool units FILE.VDF\n"
                           "       vdftool check [--reclaim] FILE.VDF\n"
                           "       vdftool insert FILE.VDF FORMAT [TEXT]\n"
                           "       vdftool list FILE.VDF [INDEX]\n"
                           "       vdftool get FILE.VDF INDEX KEY\n"
                           "       vdftool build-messages MESSAGES.TXT OLMSG.VDF\n"
                           "       vdftool build-standards STANDARDS.TXT OLSTD.VDF\n"
                           "       vdftool empty-vocab [--force] OLVOCAB.VDF\n"
                           "create and empty-vocab refuse an existing file unless given --force.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    if (args.empty()) return usage();
    const std::string command = args[0];
    args.erase(args.begin());
    // --force and --reclaim, where a command takes them, stand before the file names.
    bool force = false, reclaim = false;
    if ((command == "create" || command == "empty-vocab") && !args.empty() && args[0] == "--force") {
        force = true;
        args.erase(args.begin());
    }
    if (command == "check" && !args.empty() && args[0] == "--reclaim") {
        reclaim = true;
        args.erase(args.begin());
    }
    const size_t n = args.size();
    auto arg = [&](size_t i) { return args[i].c_str(); };
    if (command == "create" && n == 2) return vdftool_create(arg(0), arg(1), force);
    if (command == "header" && n == 1) return vdftool_header(arg(0));
    if (command == "units" && n == 1) return vdftool_units(arg(0));
    if (command == "check" && n == 1) return vdftool_check(arg(0), reclaim);
    if (command == "insert" && (n == 2 || n == 3))
        return vdftool_insert(arg(0), arg(1), n == 3 ? arg(2) : nullptr);
    if (command == "list" && (n == 1 || n == 2)) return vdftool_list(arg(0), n == 2 ? arg(1) : "0");
    if (command == "get" && n == 3) return vdftool_get(arg(0), arg(1), arg(2));
    if (command == "build-messages" && n == 2) return vdftool_build_messages(arg(0), arg(1));
    if (command == "build-standards" && n == 2) return vdftool_build_standards(arg(0), arg(1));
    if (command == "empty-vocab" && n == 1) return vdftool_empty_vocab(arg(0), force);
    return usage();
}
