// vdftool: the developer's and the build's utility over the record engine.
//
//   vdftool create FILE.DES FILE.VDF      create a record file from a description text
//   vdftool header FILE.VDF               every header field and index descriptor by name
//   vdftool units FILE.VDF                what each unit of the file holds
//   vdftool check FILE.VDF                a structural walk of the whole file
//   vdftool build-messages TEXT OLMSG.VDF the message file from the message catalogue
//   vdftool build-standards TEXT OLSTD.VDF the standards file from the standard-word table
//   vdftool empty-vocab OLVOCAB.VDF       a vocab without items
#include <cstdio>
#include <cstring>
#include <string>

#include "devtools/vdftool/vdftool.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: vdftool create FILE.DES FILE.VDF\n"
                         "       vdftool header FILE.VDF\n"
                         "       vdftool units FILE.VDF\n"
                         "       vdftool check FILE.VDF\n"
                         "       vdftool insert FILE.VDF FORMAT [TEXT]\n"
                         "       vdftool list FILE.VDF [INDEX]\n"
                         "       vdftool get FILE.VDF INDEX KEY\n"
                         "       vdftool build-messages MESSAGES.TXT OLMSG.VDF\n"
                         "       vdftool build-standards STANDARDS.TXT OLSTD.VDF\n"
                         "       vdftool empty-vocab OLVOCAB.VDF\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "create" && argc == 4) return vdftool_create(argv[2], argv[3]);
    if (command == "header" && argc == 3) return vdftool_header(argv[2]);
    if (command == "units" && argc == 3) return vdftool_units(argv[2]);
    if (command == "check" && argc == 3) return vdftool_check(argv[2]);
    if (command == "insert" && (argc == 4 || argc == 5))
        return vdftool_insert(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    if (command == "list" && (argc == 3 || argc == 4))
        return vdftool_list(argv[2], argc == 4 ? argv[3] : "0");
    if (command == "get" && argc == 5) return vdftool_get(argv[2], argv[3], argv[4]);
    if (command == "build-messages" && argc == 4) return vdftool_build_messages(argv[2], argv[3]);
    if (command == "build-standards" && argc == 4) return vdftool_build_standards(argv[2], argv[3]);
    if (command == "empty-vocab" && argc == 3) return vdftool_empty_vocab(argv[2]);
    return usage();
}
