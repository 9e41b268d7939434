// Number arithmetic and number texts: BCD numbers beside plain doubles.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"

namespace {

// Times one addition and one multiplication per iteration on a fixed pair of operands, in BCD and
// in doubles written with the same decimal values, so the rates compare directly. The text runs
// share one loop that takes a number text through a cell and back. They differ only in
// g_runtime_config.math_float, a process-wide setting that the loop's function puts to 0 when it
// ends.
struct Operands {
    BcdNumber a, b;
    Operands() {
        std::memcpy(a.bytes, text_to_bcd("12345.678901234"), BCD_SIZE);
        std::memcpy(b.bytes, text_to_bcd("-0.98765432109876"), BCD_SIZE);
    }
};

void BM_BcdAdd(benchmark::State& state) {
    Operands o;
    BcdNumber r;
    for (auto _ : state) {
        bcd_add(o.a.bytes, o.b.bytes, r.bytes);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DoubleAdd(benchmark::State& state) {
    double a = 12345.678901234, b = -0.98765432109876;
    for (auto _ : state) {
        // Makes the compiler treat a as changed on each pass; otherwise the sum of two known
        // values could be computed once, ahead of the loop.
        benchmark::DoNotOptimize(a);
        double r = a + b;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BcdMultiply(benchmark::State& state) {
    Operands o;
    BcdNumber r;
    for (auto _ : state) {
        bcd_multiply(o.a.bytes, o.b.bytes, r.bytes);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DoubleMultiply(benchmark::State& state) {
    double a = 12345.678901234, b = -0.98765432109876;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        double r = a * b;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

// A number text read into a cell and written back as text, in the given number form.
void text_round_trip(benchmark::State& state, BYTE form) {
    g_runtime_config.math_float = form;
    ValueCell* cell = value_new();
    for (auto _ : state) {
        // The conversions below rewrite the cell, so each pass sets type, length and text again.
        cell->type = VALUE_TEXT;
        // Sign, four digits, point and nine decimals: 1 + 4 + 1 + 9 = 15, without a terminating
        // zero.
        cell->length = 15;
        value_fit_buffer(cell);
        std::memcpy(cell->buffer, "-1234.567890123", 15);
        value_as_number(cell, 0);
        value_as_text(cell, 0);
        benchmark::DoNotOptimize(cell->buffer);
    }
    value_delete(cell);
    g_runtime_config.math_float = 0;
    // One item is a whole round trip, including the refill of the cell.
    state.SetItemsProcessed(state.iterations());
}

void BM_TextBcdText(benchmark::State& state) {
    text_round_trip(state, 0);
}
void BM_TextDoubleText(benchmark::State& state) {
    text_round_trip(state, 1);
}

} // namespace

BENCHMARK(BM_BcdAdd);
BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_BcdMultiply);
BENCHMARK(BM_DoubleMultiply);
BENCHMARK(BM_TextBcdText);
BENCHMARK(BM_TextDoubleText);
