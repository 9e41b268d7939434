// The run loop's steps that hold whole numbers in 64 bits, against the general ways of the built-ins they
// stand for: sequences of copies, sums and comparisons over a few cells (random cells of every kind, whole
// numbers at the edges, the sum cell among them), taken once through the held steps, with the held
// numbers' digits written at random moments, and once through the general ways. Wherever the held digits
// are written, every cell is the same byte for byte, and every comparison answers the same.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/builtins/arith_verbs.h"
#include "core/builtins/text_verbs.h"
#include "core/values/held_whole.h"
#include "core/values/standard_cells.h"
#include "runtime/interp/held_steps.h"
#include "tests/core/values/random_cells.h"
#include "tests/support/scoped_settings.h"

namespace {

// The cells of a sequence: kPool cells of their own, then the sum cell.
constexpr int kPool = 5;
constexpr int kCells = kPool + 1;

enum StepKind { kCopy, kAdd, kCompare };

struct Step {
    StepKind kind;
    int x, y;
    // The operator of a comparison: a text of its own, or (-1 .. -kCells) a cell of the sequence.
    int relation;
    // Whether the held digits are written after the step (and the cells looked at).
    bool settle;
};

const char* const kRelations[] = {"=", "<>", "^", "<", ">", "<=", ">=", ""};

// One way of running a sequence: its cells, the sum cell's own state, and what it saw.
struct Way {
    TestCell cells[kPool];
    TestCell sum;
    std::vector<std::vector<CellState>> seen;
    std::vector<int> answers;
};

ValueCell* cell_of(Way& way, int index) {
    return index < kPool ? way.cells[index].get() : sum_cell;
}

std::vector<CellState> states(Way& way) {
    std::vector<CellState> all;
    for (int i = 0; i < kCells; ++i)
        all.push_back(state_of(cell_of(way, i)));
    return all;
}

int held_step(Way& way, const Step& step, ValueCell* op) {
    ValueCell* x = cell_of(way, step.x);
    ValueCell* y = cell_of(way, step.y);
    switch (step.kind) {
    case kCopy:
        if (!held_copy(x, y)) {
            value_settle_held();
            value_copy(x, y);
        }
        return 0;
    case kAdd:
        if (!held_add(x, y)) {
            value_settle_held();
            verb_add(x, y);
        }
        return 0;
    default: {
        const int holds = held_compare(x, op, y);
        if (holds >= 0) return holds;
        value_settle_held();
        return value_compare_by_operator(x, op, y);
    }
    }
}

int general_step(Way& way, const Step& step, ValueCell* op) {
    ValueCell* x = cell_of(way, step.x);
    ValueCell* y = cell_of(way, step.y);
    switch (step.kind) {
    case kCopy:
        return value_copy_fitted(x, y);
    case kAdd:
        return verb_add_general(x, y);
    default:
        return value_compare_by_operator_general(x, op, y);
    }
}

// Runs the steps on cells of the given states; `held`: through the held steps. Counts the steps after
// which some number was held in `heldSteps`.
void run_way(Way& way, const std::vector<CellState>& start, const std::vector<Step>& steps, bool held,
             int* heldSteps) {
    for (int i = 0; i < kPool; ++i)
        way.cells[i].Assign(start[static_cast<size_t>(i)]);
    way.sum.Assign(start[kPool]);
    const ValueCell savedSum = *sum_cell;
    *sum_cell = *way.sum.get();
    Cell relation;
    for (const Step& step : steps) {
        ValueCell* op = relation;
        if (step.relation >= 0)
            relation.set(kRelations[step.relation]);
        else
            op = cell_of(way, -1 - step.relation);
        way.answers.push_back(held ? held_step(way, step, op) : general_step(way, step, op));
        if (held && g_held_wholes.count > 0) ++*heldSteps;
        if (step.settle) {
            if (held) value_settle_held();
            way.seen.push_back(states(way));
        }
    }
    value_settle_held();
    way.seen.push_back(states(way));
    *way.sum.get() = *sum_cell;
    *sum_cell = savedSum;
}

std::string described(const std::vector<CellState>& cells) {
    std::string s;
    for (const CellState& c : cells)
        s += describe(c) + "\n";
    return s;
}

void expect_same_ways(const std::vector<CellState>& start, const std::vector<Step>& steps, int* heldSteps) {
    Way ways[2];
    run_way(ways[0], start, steps, true, heldSteps);
    run_way(ways[1], start, steps, false, heldSteps);
    ASSERT_EQ(ways[0].answers, ways[1].answers);
    ASSERT_EQ(ways[0].seen.size(), ways[1].seen.size());
    for (size_t i = 0; i < ways[0].seen.size(); ++i)
        ASSERT_EQ(ways[0].seen[i], ways[1].seen[i]) << "looked at " << i << ":\n"
                                                    << described(ways[0].seen[i]) << "and\n"
                                                    << described(ways[1].seen[i]);
}

// A whole number of the edges as a cell: an int32 where it is one and `asInt`, else a BCD number, now and
// then marked as not integral.
CellState edge_cell(Generator& g, const char* text, bool asInt) {
    Cell c;
    set_edge_number(c, text, asInt);
    if (g.Below(4) == 0) c->flags |= VALUE_FLAG_NOT_INTEGRAL;
    return state_of(c);
}

TEST(HeldSteps, SequencesLeaveTheCellsTheGeneralWaysLeave) {
    ScopedSettings guard;
    Generator g(1414213);
    int heldSteps = 0;
    for (int sequence = 0; sequence < 2000; ++sequence) {
        SCOPED_TRACE(sequence);
        g_runtime_config.math_float = g.Below(8) == 0 ? 1 : 0;
        std::vector<CellState> start;
        for (int i = 0; i < kCells; ++i) {
            const int pick = g.Below(3);
            if (pick == 0)
                start.push_back(g.RandomCell(true));
            else
                start.push_back(
                    edge_cell(g, kWholeEdgeNumbers[g.Below(static_cast<int>(std::size(kWholeEdgeNumbers)))],
                              pick == 1));
        }
        std::vector<Step> steps;
        for (int i = 0; i < 30; ++i) {
            Step step{};
            const int pick = g.Below(10);
            if (pick < 4) {
                // A loop's sum and its copy into a cell.
                step = {kAdd, g.Below(kCells), g.Below(kCells), 0, false};
            } else if (pick < 8) {
                step = {kCopy, g.Below(2) ? kPool : g.Below(kCells), g.Below(kCells), 0, false};
            } else {
                step = {kCompare, g.Below(kCells), g.Below(kCells),
                        g.Below(8) == 0 ? -1 - g.Below(kCells)
                                        : g.Below(static_cast<int>(std::size(kRelations))),
                        false};
            }
            step.settle = g.Below(4) == 0;
            steps.push_back(step);
        }
        expect_same_ways(start, steps, &heldSteps);
        if (HasFatalFailure()) return;
    }
    // Most sequences hold a number for some of their steps.
    EXPECT_GT(heldSteps, 2000 * 5);
}

// A loop's running sum and counter, s = s + i and i = i + step, from every whole number at the edges (as a
// BCD number and, where it is one, an int32), crossing the integer window, zero and 14 digits either way:
// held round after round, their digits written every 50 rounds as the pump writes them, they are what the
// general ways make of them, byte for byte.
TEST(HeldSteps, RunningSumsFromTheEdgesLeaveTheGeneralWaysCells) {
    ScopedSettings guard;
    g_runtime_config.math_float = 0;
    Generator g(2718281);
    int heldSteps = 0;
    const int steps[] = {1, -1, 3, -1000, 9999999};
    for (const char* start : kWholeEdgeNumbers) {
        for (int asInt = 0; asInt < 2; ++asInt) {
            for (int step : steps) {
                SCOPED_TRACE(std::string(start) + (asInt ? " as an int32" : " as BCD") + " step " +
                             std::to_string(step));
                // Cells: 0 the sum s, 1 the counter i, 2 the step, 3 the limit; 4 is unused.
                std::vector<CellState> cells = {edge_cell(g, start, asInt), edge_cell(g, "-3", true),
                                                edge_cell(g, std::to_string(step).c_str(), true),
                                                edge_cell(g, "100", false), edge_cell(g, "0", true)};
                cells.push_back(edge_cell(g, "0", false));
                std::vector<Step> rounds;
                for (int round = 1; round <= 150; ++round) {
                    rounds.push_back({kAdd, 0, 1, 0, false});
                    rounds.push_back({kCopy, kPool, 0, 0, false});
                    rounds.push_back({kAdd, 1, 2, 0, false});
                    rounds.push_back({kCopy, kPool, 1, 0, false});
                    rounds.push_back({kCompare, 1, 3, 3, round % 50 == 0});
                }
                expect_same_ways(cells, rounds, &heldSteps);
                if (HasFatalFailure()) return;
            }
        }
    }
    EXPECT_GT(heldSteps, 10000);
}

} // namespace
