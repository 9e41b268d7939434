// The built-in verb table: one row per built-in standard word (rows 0 to BUILTIN_ROW_COUNT - 1, in
// the order of their standard numbers), with the handler the interpreter calls, the number of
// arguments, the message number of each argument's label and each argument's kind. The editor's
// checks and the verb code walker read the counts, kinds and labels; the interpreter calls the
// handler with the operands present.
//
// A handler is a plain function of 0 to 6 pointers (value cells, file handles, element records or,
// for other operands, the operand word itself) in operand order, returning an int that is nonzero
// for true. It is reached through a BuiltinHandler, which knows the function's parameter types, so
// that an operand of the wrong sort is refused instead of handed over.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/standards/standards_table.h"
#include "core/values/value_cell.h"
#include "platform/base/types.h"
#include "runtime/interp/code_item.h"

struct FileHandle;
struct ElementRecord;

constexpr int BUILTIN_MAX_ARGUMENTS = 6;

// The standards table's row of a standard number, or nullptr for a number outside 0 to
// STANDARD_COUNT - 1.
inline const StandardsTableRow* standards_table_row(DWORD number) {
    return number < static_cast<DWORD>(STANDARD_COUNT) ? &StandardsTable[number] : nullptr;
}

// Argument kinds.
constexpr DWORD ARGUMENT_LABEL = 1;          // the label of a jump
constexpr DWORD ARGUMENT_FILE = 3;           // a user file
constexpr DWORD ARGUMENT_VALUE = 4;          // a value the handler reads
constexpr DWORD ARGUMENT_RESULT = 5;         // a value cell the handler writes
constexpr DWORD ARGUMENT_COMMENT = 6;        // the text of a comment
constexpr DWORD ARGUMENT_OPERATOR = 7;       // a relational operator as text
constexpr DWORD ARGUMENT_NEW_LABEL = 12;     // the name of a new label
constexpr DWORD ARGUMENT_ELEMENT = 15;       // an element of the current form
constexpr DWORD ARGUMENT_LIST_BOX = 17;      // a list box element
constexpr DWORD ARGUMENT_LIST_OR_COMBO = 18; // a list box or combo box element

struct BuiltinHandler {
    // Calls the function with operands[0 .. arity - 1].
    int (*call)(void* const* operands);
    BYTE arity;
    // What each parameter takes (TARGET_NONE: any operand).
    BYTE targets[BUILTIN_MAX_ARGUMENTS];
};

struct BuiltinEntry {
    // The handler; nullptr for the rows of statement and command words, BUILTIN_NOT_BUILT for a
    // built-in whose handler this version does not have.
    const BuiltinHandler* handler;
    DWORD argumentCount;
    DWORD argumentNounIds[BUILTIN_MAX_ARGUMENTS];
    DWORD argumentKinds[BUILTIN_MAX_ARGUMENTS];
};

namespace builtin_detail {
inline int not_built(void* const*) {
    return 0;
}
inline constexpr BuiltinHandler kNotBuilt{&not_built, 0, {}};
} // namespace builtin_detail

// Marks a row whose built-in is not in this version: calling it stops the run with an error that
// names the standard word.
inline constexpr const BuiltinHandler* BUILTIN_NOT_BUILT = &builtin_detail::kNotBuilt;

// The rows, BUILTIN_ROW_COUNT of them (the count comes from data/standards.txt). The table is
// defined above the handlers' areas (runtime/builtins), which stand on the interpreter; the
// interpreter reads the rows the program puts in place (RuntimeServices::builtinVerbs), and the
// lookups below find nothing before.
extern const std::array<BuiltinEntry, BUILTIN_ROW_COUNT> BuiltinVerbTable;

// The handler in force for a row (the table's, unless a test has put another in place).
const BuiltinHandler* builtin_row_handler(DWORD row);

// The handler of the row that standard number `number` names, for kinds 7, 8 and 9; nullptr for a
// number outside 0 to STANDARD_COUNT - 1, a standard of another kind or a row without a handler.
const BuiltinHandler* LookupBuiltinHandler(DWORD number);
// The standard noun cell of a standard number of kind 10; nullptr otherwise.
ValueCell* LookupStandardNoun(DWORD number);

// The handler and argument count of the row that a standard number's table row names (any kind);
// nullptr and 0 outside 0 to STANDARD_COUNT - 1.
const BuiltinHandler* builtin_handler_of_standard(DWORD number);
DWORD builtin_argument_count_of_standard(DWORD number);
// The row itself, or nullptr outside 0 to STANDARD_COUNT - 1 and for standard nouns.
const BuiltinEntry* builtin_entry_of_standard(DWORD number);

// Puts another handler into a row for the lifetime of this object (tests and benchmarks watch
// calls or stand in for handlers with it); nullptr puts the table's own handler back. Operands
// resolved before it takes effect keep the handler they were resolved to.
class ScopedBuiltinHandler {
public:
    ScopedBuiltinHandler(DWORD row, const BuiltinHandler* handler);
    ~ScopedBuiltinHandler();
    ScopedBuiltinHandler(const ScopedBuiltinHandler&) = delete;
    ScopedBuiltinHandler& operator=(const ScopedBuiltinHandler&) = delete;

private:
    DWORD row_;
    const BuiltinHandler* previous_;
};

// The handler of `row` in a table of rows and handlers that a library above the runtime gives for the rows
// it serves; nullptr for a row that is not in it.
template <std::size_t N>
const BuiltinHandler* row_handler_in(const std::pair<DWORD, const BuiltinHandler*> (&rows)[N], DWORD row) {
    for (const auto& [number, handler] : rows)
        if (number == row) return handler;
    return nullptr;
}

// The BuiltinHandler of a function, made at compile time: builtin_handler<&verb_add>.
namespace builtin_detail {

template <typename T> constexpr BYTE operand_target_of() {
    using U = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_pointer_v<T>, "built-in parameters are pointers");
    if constexpr (std::is_same_v<U, ValueCell>)
        return TARGET_CELL;
    else if constexpr (std::is_same_v<U, FileHandle>)
        return TARGET_FILE;
    else if constexpr (std::is_same_v<U, ElementRecord>)
        return TARGET_ELEMENT;
    else if constexpr (std::is_same_v<U, DWORD>)
        return TARGET_WORD;
    else {
        static_assert(std::is_same_v<U, void>, "unknown built-in parameter type");
        return TARGET_NONE;
    }
}

template <auto F> struct Thunk;

template <typename R, typename... A, R (*F)(A...)> struct Thunk<F> {
    static_assert(sizeof...(A) <= BUILTIN_MAX_ARGUMENTS);
    template <std::size_t... I> static int invoke(void* const* operands, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            F(static_cast<A>(operands[I])...);
            return 0;
        } else {
            return static_cast<int>(F(static_cast<A>(operands[I])...));
        }
    }
    static int call(void* const* operands) {
        (void)operands;
        return invoke(operands, std::index_sequence_for<A...>{});
    }
    static constexpr BuiltinHandler handler{
        &call, static_cast<BYTE>(sizeof...(A)), {operand_target_of<A>()...}};
};

} // namespace builtin_detail

template <auto F> inline constexpr const BuiltinHandler* builtin_handler = &builtin_detail::Thunk<F>::handler;
