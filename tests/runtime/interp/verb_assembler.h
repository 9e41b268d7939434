// A small assembler for compiled verbs: tests and benchmarks write verbs instruction by instruction
// and get the packed verb record the vocab stores (item header, counts, instructions, literal cell
// images and literal data), plus records of nouns.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/values/bcd.h"
#include "core/values/value_cell.h"
#include "core/vocab/verb_code.h"

class VerbAssembler {
public:
    explicit VerbAssembler(std::string name = "VERB", DWORD objects = 0)
        : name_(std::move(name)), objects_(objects) {}

    // The index the next instruction gets.
    DWORD Here() const { return static_cast<DWORD>(code_.size()); }

    // A statement: its kind word gets the statement-start bit.
    VerbAssembler& Statement(DWORD kind, DWORD operand) {
        code_.push_back({kind | INSTRUCTION_STATEMENT, operand});
        return *this;
    }
    // An operand of the statement before.
    VerbAssembler& Operand(DWORD kind, DWORD operand) {
        code_.push_back({kind, operand});
        return *this;
    }
    // Sets extra bits (the stop bit, the pass-arguments bit) in the kind word of the last instruction.
    VerbAssembler& Flag(DWORD bits) {
        code_.back().kind |= bits;
        return *this;
    }

    // Literal operands; each literal belongs to exactly one operand.
    VerbAssembler& Text(const std::string& text) {
        return Operand(KindLiteral, AddLiteral(VALUE_TEXT, text));
    }
    VerbAssembler& Number(LONG value) {
        std::string bytes(reinterpret_cast<const char*>(long_to_bcd(value)), BCD_SIZE);
        return Operand(KindLiteral, AddLiteral(VALUE_BCD, bytes));
    }
    VerbAssembler& Double(double value) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &value, 8);
        return Operand(KindLiteral, AddLiteral(VALUE_DOUBLE, bytes));
    }
    VerbAssembler& Binary(const std::string& bytes) {
        return Operand(KindLiteral, AddLiteral(VALUE_BINARY, bytes));
    }
    // A BCD number literal given as its text (12.5), stored in BCD form as every number literal is.
    VerbAssembler& NumberText(const char* text) {
        std::string bytes(reinterpret_cast<const char*>(text_to_bcd(text)), BCD_SIZE);
        return Operand(KindLiteral, AddLiteral(VALUE_BCD, bytes));
    }

    // Statement shorthands.
    VerbAssembler& Builtin(DWORD standard) { return Statement(KindBuiltin, standard); }
    VerbAssembler& Test(DWORD standard) { return Statement(KindTest, standard); }
    VerbAssembler& TestReturn(DWORD standard) { return Statement(KindTestReturn, standard); }
    VerbAssembler& Call(DWORD key) { return Statement(KindVerb, key); }
    VerbAssembler& Jump(DWORD target) { return Statement(KindJump, target); }
    VerbAssembler& Noun(DWORD key) { return Operand(KindNoun, key); }
    VerbAssembler& StandardNoun(DWORD standard) { return Operand(KindStandardNoun, standard); }
    VerbAssembler& Argument(DWORD index) { return Operand(KindArgument, index); }

    // A conditional block after a test statement: If() opens it, Else() ends the then-part, EndIf()
    // ends the else-part and fills in both lengths.
    VerbAssembler& If() {
        blocks_.push_back({Here(), 0});
        return Statement(KindIf, 0);
    }
    VerbAssembler& Else() {
        blocks_.back().elseAt = Here();
        return Statement(KindElse, 0);
    }
    VerbAssembler& EndIf() {
        Block b = blocks_.back();
        blocks_.pop_back();
        DWORD c = b.elseAt - b.ifAt - 1;
        DWORD e = Here() - b.elseAt - 1;
        code_[b.ifAt].operand = c;
        code_[b.elseAt].operand = e;
        return Statement(KindEndIf, c + e + 7);
    }

    // The packed record of the verb.
    std::vector<BYTE> Record() const {
        // Literal data: a text follows the one before without padding, any other value starts at a
        // multiple of 8; the total is rounded up to 4.
        std::vector<BYTE> data;
        std::vector<DWORD> offsets;
        for (const Literal& l : literals_) {
            if (l.type != VALUE_TEXT)
                while (data.size() % 8)
                    data.push_back(0);
            offsets.push_back(static_cast<DWORD>(data.size()));
            data.insert(data.end(), l.bytes.begin(), l.bytes.end());
            if (l.type == VALUE_TEXT) data.push_back(0);
        }
        while (data.size() % 4)
            data.push_back(0);

        std::vector<BYTE> r;
        Put(r, KindVerb);
        std::string name = name_;
        name.resize(32, '\0');
        r.insert(r.end(), name.begin(), name.end());
        DWORD header[10] = {Here(),
                            static_cast<DWORD>(data.size()),
                            static_cast<DWORD>(literals_.size()),
                            0,
                            0,
                            0,
                            0,
                            objects_,
                            0,
                            0};
        for (DWORD w : header)
            Put(r, w);
        for (const VerbInstruction& i : code_) {
            Put(r, i.kind);
            Put(r, i.operand);
        }
        for (size_t i = 0; i < literals_.size(); ++i) {
            const Literal& l = literals_[i];
            DWORD length = static_cast<DWORD>(l.bytes.size());
            DWORD capacity = length + (l.type == VALUE_TEXT ? 1 : 0);
            r.push_back(1);
            r.push_back(l.type);
            r.push_back(0);
            r.push_back(0);
            Put(r, capacity);
            Put(r, length);
            Put(r, offsets[i]);
        }
        r.insert(r.end(), data.begin(), data.end());
        return r;
    }

    static void Put(std::vector<BYTE>& r, DWORD w) {
        for (int i = 0; i < 4; ++i)
            r.push_back(static_cast<BYTE>(w >> (8 * i)));
    }

    // The record of a noun holding a text, or a BCD number.
    static std::vector<BYTE> TextNoun(const std::string& name, const std::string& text) {
        return NounRecord(name, VALUE_TEXT, text);
    }
    static std::vector<BYTE> NumberNoun(const std::string& name, LONG value) {
        return NounRecord(name, VALUE_BCD,
                          std::string(reinterpret_cast<const char*>(long_to_bcd(value)), BCD_SIZE));
    }
    static std::vector<BYTE> NounRecord(const std::string& name, BYTE type, const std::string& bytes) {
        std::vector<BYTE> r;
        Put(r, KindNoun);
        std::string n = name;
        n.resize(32, '\0');
        r.insert(r.end(), n.begin(), n.end());
        DWORD length = static_cast<DWORD>(bytes.size());
        r.push_back(0);
        r.push_back(type);
        r.push_back(0);
        r.push_back(0);
        Put(r, length + (type == VALUE_TEXT ? 1 : 0));
        Put(r, length);
        Put(r, 0);
        r.insert(r.end(), bytes.begin(), bytes.end());
        if (type == VALUE_TEXT) r.push_back(0);
        return r;
    }

private:
    struct Literal {
        BYTE type;
        std::string bytes;
    };
    struct Block {
        DWORD ifAt, elseAt;
    };
    DWORD AddLiteral(BYTE type, const std::string& bytes) {
        literals_.push_back({type, bytes});
        return static_cast<DWORD>(literals_.size() - 1);
    }

    std::string name_;
    DWORD objects_;
    std::vector<VerbInstruction> code_;
    std::vector<Literal> literals_;
    std::vector<Block> blocks_;
};
