// Rows of the built-in verb table whose handlers belong to a library above the runtime (the forms, the
// files library's ODBC verbs). The runtime lists such rows once, each with its handler's parameters
// (`ServedRow`); the table's row calls `ServedVerb<...>::Call`, which takes those parameters and hands the
// operands on by row number, and the library gives each row's handler through `served_row`, which does not
// compile when the handler takes other operands than the row gives.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

#include "runtime/interp/builtin_table.h"

// A served row and its handler's parameters.
template <DWORD Row, typename... A> struct ServedRow {};

template <DWORD Row, typename... A> constexpr DWORD served_row_number(const ServedRow<Row, A...>*) {
    return Row;
}

namespace served_detail {

// The entry of `Row` in a std::tuple of ServedRow; a row that is not in the list has no entry and does not
// compile.
template <DWORD Row, typename List> struct Find;
template <DWORD Row, DWORD R, typename... A, typename... Rest>
struct Find<Row, std::tuple<ServedRow<R, A...>, Rest...>>
    : std::conditional_t<Row == R, std::type_identity<ServedRow<R, A...>>, Find<Row, std::tuple<Rest...>>> {};

template <int (*Forward)(DWORD, void* const*), typename Entry> struct Verb;
template <int (*Forward)(DWORD, void* const*), DWORD R, typename... A>
struct Verb<Forward, ServedRow<R, A...>> {
    static int Call(A... operands) {
        void* const list[] = {static_cast<void*>(operands)..., nullptr};
        return Forward(R, list);
    }
};

constexpr bool same_operands(const BuiltinHandler& a, const BuiltinHandler& b) {
    if (a.arity != b.arity) return false;
    for (std::size_t i = 0; i < a.arity; ++i)
        if (a.targets[i] != b.targets[i]) return false;
    return true;
}

} // namespace served_detail

// The table's handler of a served row: the row's parameters, handed on through `Forward(row, operands)`.
template <int (*Forward)(DWORD, void* const*), DWORD Row, typename List>
using ServedVerb = served_detail::Verb<Forward, typename served_detail::Find<Row, List>::type>;

// A library's handler of a served row, for its table of rows and handlers (row_handler_in).
template <int (*Forward)(DWORD, void* const*), DWORD Row, typename List, auto F>
constexpr std::pair<DWORD, const BuiltinHandler*> served_row() {
    static_assert(served_detail::same_operands(*builtin_handler<&ServedVerb<Forward, Row, List>::Call>,
                                               *builtin_handler<F>),
                  "the handler takes other operands than its row gives");
    return {Row, builtin_handler<F>};
}
