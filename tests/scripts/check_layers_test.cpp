// scripts/check-layers on small source trees of its own: the libraries' one order holds for includes and for
// links, so that no two libraries can come to need each other, the files of one folder include one another
// one way, and after a build the folders call one another one way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/captured_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

struct Check {
    int status = -1;
    std::string report;
};

// Runs the checker with `arguments`, its report (standard output) with its status.
Check check_layers(const std::vector<std::string>& arguments) {
    const std::string script = test_source_dir() + "/scripts/check-layers";
    TempDir io;
    // The report goes to standard error, which the run captures.
    const char* const command = "exec \"$0\" \"$@\" 1>&2";
    std::vector<const char*> argv = {"/bin/sh", "-c", command, script.c_str()};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    Check check;
    check.status = run_with_errors_captured(argv.data(), io / "report", &check.report);
    return check;
}

// The check of the tree at `root`.
Check check_layers(const TempDir& root) {
    return check_layers(std::vector<std::string>{root.path()});
}

// One tree holds every way to offend beside edges that keep the order (one run of the checker: it starts a
// Python each time): exactly the offending edges are reported.
TEST(CheckLayersTest, IncludesAndLinksGoDownTheOneOrder) {
    const std::pair<const char*, const char*> files[] = {
        // Each library on those below it.
        {"runtime/interp/a.h", "#include \"core/base/b.h\"\n"},
        {"forms/runtime/a.h", "#include \"runtime/interp/a.h\"\n"},
        {"tools/host/a.h", "#include \"forms/runtime/a.h\"\n"},
        {"files/odbc/a.cpp", "#include \"tools/host/a.h\"\n#include \"forms/runtime/a.h\"\n"},
        {"shell/app/a.cpp", "#include \"files/odbc/a.h\"\n"},
        {"files/CMakeLists.txt", "ostrel_library(ostrel_files ostrel_tools ostrel_forms)\n"},
        {"shell/CMakeLists.txt", "target_link_libraries(ostrel_shell PUBLIC ostrel_files ostrel_tools)\n"},
        // A cycle between the tools and the files library.
        {"tools/editor/a.cpp", "#include \"files/dialogs/b.h\"\n"},
        {"files/dialogs/b.h", "#include \"tools/host/c.h\"\n"},
        {"tools/host/c.h", "#include \"tools/editor/a.h\"\n"},
        // The forms on the tools, setup on the runtime.
        {"forms/creator/a.cpp", "#include \"tools/host/b.h\"\n"},
        {"setup/main/a.cpp", "#include \"runtime/interp/b.h\"\n"},
        // The tools linking the files library (a link in a comment does not count), the runtime the forms.
        {"tools/CMakeLists.txt", "# ostrel_library(ostrel_tools ostrel_shell)\n"
                                 "ostrel_library(ostrel_tools ostrel_forms\n  ostrel_files)\n"},
        {"runtime/CMakeLists.txt", "ostrel_library(ostrel_runtime ostrel_core)\n"
                                   "target_link_libraries(ostrel_runtime PRIVATE ostrel_forms)\n"},
    };
    TempDir root;
    for (const auto& [name, text] : files)
        root.write(name, text);
    const Check check = check_layers(root);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.report,
              "upward include: forms/creator -> tools/host (forms/creator/a.cpp: tools/host/b.h)\n"
              "upward include: setup/main -> runtime/interp (setup/main/a.cpp: runtime/interp/b.h)\n"
              "upward include: tools/editor -> files/dialogs (tools/editor/a.cpp: files/dialogs/b.h)\n"
              "upward link: runtime -> forms (runtime/CMakeLists.txt: ostrel_forms)\n"
              "upward link: tools -> files (tools/CMakeLists.txt: ostrel_files)\n"
              "include loop: files/dialogs, tools/editor, tools/host\n"
              "    files/dialogs -> tools/host (files/dialogs/b.h: tools/host/c.h)\n"
              "    tools/editor -> files/dialogs (tools/editor/a.cpp: files/dialogs/b.h)\n"
              "    tools/host -> tools/editor (tools/host/c.h: tools/editor/a.h)\n");
}

// A header and its source are one unit: the loop is seen through a source's include as well as a header's.
TEST(CheckLayersTest, FilesOfOneFolderIncludeOneAnotherOneWay) {
    const std::pair<const char*, const char*> files[] = {
        // One way: a unit's own header, and headers included by headers and sources below them.
        {"core/util/a.h", "#include \"core/util/b.h\"\n"},
        {"core/util/a.cpp", "#include \"core/util/a.h\"\n#include \"core/util/c.h\"\n"},
        {"core/util/b.cpp", "#include \"core/util/b.h\"\n#include \"core/util/c.h\"\n"},
        // A loop through a source: b.cpp includes d.h, d.h includes b.h (d.h is a unit with d.cpp).
        {"core/records/b.h", ""},
        {"core/records/b.cpp", "#include \"core/records/b.h\"\n#include \"core/records/d.h\"\n"},
        {"core/records/d.h", "#include \"core/records/b.h\"\n"},
        // A loop of three units through sources only.
        {"forms/runtime/x.cpp", "#include \"forms/runtime/y.h\"\n"},
        {"forms/runtime/y.cpp", "#include \"forms/runtime/z.h\"\n"},
        {"forms/runtime/z.cpp", "#include \"forms/runtime/x.h\"\n"},
        // A header including another, whose source includes the first.
        {"shell/app/p.h", "#include \"shell/app/q.h\"\n"},
        {"shell/app/q.cpp", "#include \"shell/app/p.h\"\n"},
    };
    TempDir root;
    for (const auto& [name, text] : files)
        root.write(name, text);
    const Check check = check_layers(root);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.report, "include loop in core/records: b, d\n"
                            "    b -> d (core/records/b.cpp: core/records/d.h)\n"
                            "    d -> b (core/records/d.h: core/records/b.h)\n"
                            "include loop in forms/runtime: x, y, z\n"
                            "    x -> y (forms/runtime/x.cpp: forms/runtime/y.h)\n"
                            "    y -> z (forms/runtime/y.cpp: forms/runtime/z.h)\n"
                            "    z -> x (forms/runtime/z.cpp: forms/runtime/x.h)\n"
                            "include loop in shell/app: p, q\n"
                            "    p -> q (shell/app/p.h: shell/app/q.h)\n"
                            "    q -> p (shell/app/q.cpp: shell/app/p.h)\n");
}

// The record engine's insides beneath its face are its own: the files of its folder and its tests include
// them, and an include from anywhere else (another folder of the same library, a higher library, the tests
// of another area, a tool, a benchmark) is reported.
TEST(CheckLayersTest, AFoldersOwnHeaderIsIncludedByThatFolderAndItsTestsOnly) {
    const char* const internal = "#include \"core/records/vdf_engine_internal.h\"\n";
    const std::pair<const char*, const char*> files[] = {
        {"core/records/vdf_engine_internal.h", "#include \"core/records/vdf_engine.h\"\n"},
        {"core/records/vdf_units.cpp", internal},
        {"tests/core/records/vdf_pages_test.cpp", internal},
        {"core/files/file_execute.cpp", "#include \"core/records/vdf_engine.h\"\n"},
        {"core/vocab/vocab_store.cpp", internal},
        {"files/recovery/recovery_copy.cpp", internal},
        {"tests/core/files/file_layer_test.cpp", internal},
        {"devtools/vdftool/record_commands.cpp", internal},
        {"bench/vdf_bench.cpp", internal},
    };
    TempDir root;
    for (const auto& [name, text] : files)
        root.write(name, text);
    const Check check = check_layers(root);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(
        check.report,
        "include of a folder's own header: bench/vdf_bench.cpp: core/records/vdf_engine_internal.h\n"
        "include of a folder's own header: core/vocab/vocab_store.cpp: core/records/vdf_engine_internal.h\n"
        "include of a folder's own header: devtools/vdftool/record_commands.cpp: "
        "core/records/vdf_engine_internal.h\n"
        "include of a folder's own header: files/recovery/recovery_copy.cpp: "
        "core/records/vdf_engine_internal.h\n"
        "include of a folder's own header: tests/core/files/file_layer_test.cpp: "
        "core/records/vdf_engine_internal.h\n");
}

// The objects of a build, compiled here from sources of their own: a folder calls another when one of its
// objects refers to what the other's define; a class's vtable belongs to the folder of its out-of-line
// virtual function, inline code of a header to no folder; an include counts as an edge of a loop too; and an
// object whose source is gone is left out.
TEST(CheckLayersTest, CallsBetweenFoldersGoOneWay) {
    const std::pair<const char*, const char*> files[] = {
        // A loop of two calls.
        {"runtime/interp/run.cpp", "void terminal_check();\nvoid grid_old();\n"
                                   "void interp_run() { terminal_check(); grid_old(); }\n"},
        {"runtime/terminal/check.cpp", "void interp_run();\nvoid terminal_check() { interp_run(); }\n"},
        // A loop through a vtable: constructing the class refers to its vtable, which lies beside its key
        // function; an inline function of a header used in two folders belongs to neither.
        {"runtime/services/shared.h", "inline int shared_helper() { return 1; }\n"},
        {"runtime/services/s.cpp",
         "#include \"runtime/services/shared.h\"\nint s() { return shared_helper(); }\n"},
        {"runtime/host/host.h",
         "struct Host {\n    virtual ~Host() = default;\n    virtual void Step();\n};\n"},
        {"runtime/host/host.cpp", "#include \"runtime/host/host.h\"\nvoid device_step();\n"
                                  "void Host::Step() { device_step(); }\n"},
        {"runtime/device/d.cpp", "#include \"runtime/host/host.h\"\n#include \"runtime/services/shared.h\"\n"
                                 "void device_step() {}\nint use() { Host h; return shared_helper(); }\n"},
        // A loop of an include and a call.
        {"runtime/print/p.h", "int print_page();\n"},
        {"runtime/print/p.cpp", "int input_key();\nint print_page() { return input_key(); }\n"},
        {"runtime/input/i.cpp", "#include \"runtime/print/p.h\"\nint input_key() { return 0; }\n"},
        // The core calling the runtime.
        {"core/base/low.cpp", "void verbs_high();\nvoid core_low() { verbs_high(); }\n"},
        {"runtime/verbs/high.cpp", "void verbs_high() {}\n"},
        // Its source removed, this object would call the interpreter and be called by it.
        {"runtime/grid/old.cpp", "void interp_run();\nvoid grid_old() { interp_run(); }\n"},
    };
    TempDir root;
    TempDir build;
    std::string compile = "set -e; cd \"$0\"";
    for (const auto& [name, text] : files) {
        root.write(name, text);
        const std::string path = name;
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cpp") != 0) continue;
        const std::string library = path.substr(0, path.find('/'));
        const std::string object = build.path() + "/" + library + "/CMakeFiles/ostrel_" + library + ".dir/" +
                                   path.substr(library.size() + 1) + ".o";
        compile +=
            "; mkdir -p \"$(dirname '" + object + "')\"; c++ -O0 -I. -c '" + path + "' -o '" + object + "'";
    }
    compile += "; rm runtime/grid/old.cpp 1>&2";
    const char* const argv[] = {"/bin/sh", "-c", compile.c_str(), root.path().c_str(), nullptr};
    TempDir io;
    std::string errors;
    ASSERT_EQ(run_with_errors_captured(argv, io / "compile", &errors), 0) << errors;

    const Check check = check_layers({"--calls", build.path(), root.path()});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.report,
              "upward call: core/base -> runtime/verbs (core/base/low.cpp calls verbs_high())\n"
              "call loop: runtime/device, runtime/host\n"
              "    runtime/device -> runtime/host (runtime/device/d.cpp calls vtable for Host)\n"
              "    runtime/host -> runtime/device (runtime/host/host.cpp calls device_step())\n"
              "call loop: runtime/input, runtime/print\n"
              "    runtime/input -> runtime/print (runtime/input/i.cpp includes runtime/print/p.h)\n"
              "    runtime/print -> runtime/input (runtime/print/p.cpp calls input_key())\n"
              "call loop: runtime/interp, runtime/terminal\n"
              "    runtime/interp -> runtime/terminal (runtime/interp/run.cpp calls terminal_check())\n"
              "    runtime/terminal -> runtime/interp (runtime/terminal/check.cpp calls interp_run())\n");
}

} // namespace
