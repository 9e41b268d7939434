// The block rule of verb code: DO leads to its ELSE, ELSE to its ENDIF, and the ENDIF leads back to its IF
// statement, which for the three-argument IF statements is the sum of both distances and 7.
#include "core/vocab/verb_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kArg = KindNoun;

struct Code {
    std::vector<VerbInstruction> in;
    VerbBlockFault Check(uint64_t doAt, VerbBlock* block) const {
        return verb_block_check(
            doAt, in.size(), [&](uint64_t at) { return instruction_kind(in[at]); },
            [&](uint64_t at) { return in[at].operand; }, block);
    }
};

// An IF statement with its three arguments at 0, DO at 4, `then` operands, ELSE, `otherwise` operands, ENDIF.
Code block_of(DWORD then, DWORD otherwise) {
    Code c;
    c.in = {{KindTest, 82}, {kArg, 1}, {kArg, 2}, {kArg, 3}, {KindIf, then}};
    for (DWORD i = 0; i < then; ++i)
        c.in.push_back({KindBuiltin, 14});
    c.in.push_back({KindElse, otherwise});
    for (DWORD i = 0; i < otherwise; ++i)
        c.in.push_back({KindBuiltin, 14});
    c.in.push_back({KindEndIf, DWORD(verb_endif_operand(0, c.in.size()))});
    return c;
}

} // namespace

TEST(VerbBlocks, TheEndIfCarriesBothDistancesPlusSeven) {
    static_assert(verb_endif_operand_of(0, 0) == 7);
    for (const DWORD then : {0u, 1u, 5u}) {
        for (const DWORD otherwise : {0u, 2u}) {
            SCOPED_TRACE(std::to_string(then) + " then, " + std::to_string(otherwise) + " else");
            const Code c = block_of(then, otherwise);
            const VerbInstruction endIf = c.in.back();
            EXPECT_EQ(endIf.operand, then + otherwise + 7);
            EXPECT_EQ(verb_endif_operand_of(then, otherwise), endIf.operand);
            // The ENDIF leads back to its IF statement.
            EXPECT_EQ(verb_endif_statement_at(c.in.size() - 1, endIf.operand), 0u);
            VerbBlock block;
            EXPECT_EQ(c.Check(4, &block), VerbBlockFault::None);
            EXPECT_EQ(block.doAt, 4u);
            EXPECT_EQ(block.elseAt, 5u + then);
            EXPECT_EQ(block.endIfAt, c.in.size() - 1);
        }
    }
}

TEST(VerbBlocks, TheCheckerNamesWhatIsNotWhereTheOperandsSay) {
    struct Case {
        const char* what;
        void (*damage)(Code*);
        uint64_t doAt;
        VerbBlockFault fault;
    };
    const Case cases[] = {
        {"sound", [](Code*) {}, 4, VerbBlockFault::None},
        {"no DO there", [](Code*) {}, 3, VerbBlockFault::NoDo},
        {"DO beyond the code", [](Code*) {}, 99, VerbBlockFault::NoDo},
        {"DO too short", [](Code* c) { --c->in[4].operand; }, 4, VerbBlockFault::NoElse},
        {"DO leading beyond the code", [](Code* c) { c->in[4].operand = 0xFFFFFFFF; }, 4,
         VerbBlockFault::NoElse},
        {"ELSE too long", [](Code* c) { ++c->in[6].operand; }, 4, VerbBlockFault::NoEndIf},
        {"ELSE leading beyond the code", [](Code* c) { c->in[6].operand = 0xFFFFFFFF; }, 4,
         VerbBlockFault::NoEndIf},
        {"ENDIF without the sum", [](Code* c) { ++c->in.back().operand; }, 4, VerbBlockFault::NoEndIf},
        {"no ENDIF at the end", [](Code* c) { c->in.back().kind = KindBuiltin; }, 4, VerbBlockFault::NoEndIf},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Code c = block_of(1, 1);
        k.damage(&c);
        VerbBlock block;
        EXPECT_EQ(c.Check(k.doAt, &block), k.fault);
    }
}
