// Shared libraries loaded the first time a part needs them rather than with the program, so that a start
// that never uses them pays nothing for loading and relocating them and the libraries they bring. A part
// lists the functions it calls in an X-macro, keeps them in a table of its own and defines the table's
// accessor with OSTREL_LOADED_LIBRARY:
//
//   #define OSTREL_FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   struct FooLibrary {
//       OSTREL_FOO_FUNCTIONS(OSTREL_LOADED_LIBRARY_MEMBER)
//   };
//   OSTREL_LOADED_LIBRARY(FooLibrary, OSTREL_FOO_FUNCTIONS, foo_library, "libfoo.so.1", "foo")
//
// defines `const FooLibrary* foo_library()`: the table, loaded on the first call (once per process), or null
// when the library cannot be loaded or lacks one of the functions (one line on standard error says which).
#pragma once

// Opens `soname` for the rest of the process; null, with a line on standard error naming `what`, when it
// cannot be loaded.
void* open_loaded_library(const char* soname, const char* what);
// The function `name` of `library`, or null.
void* loaded_library_function(void* library, const char* name);
// Writes the line that says `what` lacks a function.
void report_missing_function(const char* what);

template <typename F> bool find_loaded_function(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(loaded_library_function(library, name));
    return *out != nullptr;
}

// A member of a table: a pointer to the function `name`, of its own type.
#define OSTREL_LOADED_LIBRARY_MEMBER(name) decltype(&::name) name;

#define OSTREL_LOADED_LIBRARY_FIND(name) all = find_loaded_function(library, #name, &table.name) && all;

#define OSTREL_LOADED_LIBRARY(Table, FUNCTIONS, accessor, soname, what)                                      \
    const Table* accessor() {                                                                                \
        static const Table* loaded = []() -> const Table* {                                                  \
            void* library = open_loaded_library(soname, what);                                               \
            if (!library) return nullptr;                                                                    \
            static Table table;                                                                              \
            bool all = true;                                                                                 \
            FUNCTIONS(OSTREL_LOADED_LIBRARY_FIND)                                                            \
            if (!all) report_missing_function(what);                                                         \
            return all ? &table : nullptr;                                                                   \
        }();                                                                                                 \
        return loaded;                                                                                       \
    }
