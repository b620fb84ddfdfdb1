/*
 * Evaluates the numeric expression at the shared command line position by operator precedence with
 * two stacks. Reading turns the text into one item at a time, trying a source line or label first
 * and then a token that is an operator, a register or a number. Arriving items wait on the
 * operator stack, operands included, until one of lower precedence or the end of the expression
 * releases them to the value stack. The item reader and the stacks meet in one short-lived object,
 * whose flag for the previous operand decides whether a minus negates and where an expression
 * ends.
 */
#include "debugger/expression.h"

#include <cctype>
#include <string_view>

#include "config/tokenizer.h"
#include "console/value_stack.h"
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/keyword_table.h"
#include "debugger/register_snapshot.h"

namespace a2 {

namespace {

// Bit 7 a separator; bits 0-3 an operator; bit 6 a radix suffix whose radix
// bits 4-5 select; otherwise bits 4-5 are the character's class.
constexpr DelimiterEntry kExpressionDelimiters[] = {
    {' ', 0x80}, {';', 0x80}, {',', 0x80},
    {'\'', 0x10}, {'"', 0x10},
    {'=', 0x20},
    {'l', 0x30}, {'L', 0x30},
    {'z', 0x40}, {'Z', 0x40},
    {'o', 0x50}, {'O', 0x50},
    {'t', 0x60}, {'T', 0x60},
    {'h', 0x70}, {'H', 0x70},
    {'&', 0x01}, {'|', 0x02}, {'!', 0x03}, {'>', 0x04}, {'<', 0x05}, {'%', 0x06}, {'+', 0x07},
    {'-', 0x08}, {'*', 0x09}, {'/', 0x0A}, {'^', 0x0B}, {'(', 0x0D}, {')', 0x0E},
    {0, 0},
};
constexpr uint8_t kSeparatorCode = 0x80;
constexpr uint8_t kSuffixCode = 0x40;
// Indexed by bits 4-5 of a suffix's code: H is 0x70, so (0x70 >> 4) & 3 = 3 selects 16.
constexpr unsigned kSuffixRadix[4] = {2, 8, 10, 16};

// The numbers are the low four bits of the delimiter codes and also the index into kPrecedence, so
// all three change together. Negation has no character code of its own: ReadItem turns a
// subtraction into it.
enum Operator : uint8_t {
    kAnd = 1, kOr, kXor, kShiftRight, kShiftLeft, kRemainder, kAdd, kSubtract, kMultiply, kDivide,
    kComplement, kNegate, kOpen, kClose,
};

// An item is pushed while its arriving precedence exceeds that of the stack's top. The value on
// the stack is one higher for operands and for operators other than parentheses, which makes equal
// operators group from the left: in 8-4-2 the second minus arrives with 5 against 6, so 8-4 is
// computed first and the result is 2.
struct Precedence {
    uint8_t arriving;
    uint8_t onStack;
};
// Indexed by operator number; 0 stands for an operand.
constexpr Precedence kPrecedence[] = {
    /* operand */ {11, 12},
    /* &  */ {1, 2},  /* |  */ {1, 2},  /* !  */ {1, 2},
    /* >  */ {3, 4},  /* <  */ {3, 4},  /* %  */ {3, 4},
    /* +  */ {5, 6},  /* -  */ {5, 6},
    /* *  */ {7, 8},  /* /  */ {7, 8},
    /* ^  */ {9, 10}, /* negate */ {9, 10},
    /* (  */ {13, 0}, /* )  */ {0, 0},
};

// The index that the keyword lookup returns is used as this number, so the order must be that of
// kRegisterWords.
enum RegisterWord : int { kRegisterSp, kRegisterPc, kRegisterAcc, kRegisterX, kRegisterY, kRegisterFlags };
constexpr KeywordEntry kRegisterWords[] = {
    {2, "SP"}, {2, "PC"}, {1, "ACC"}, {1, "X"}, {1, "Y"}, {1, "FL"},
};
constexpr auto kRegisterTable = BuildKeywordTable<3>(kRegisterWords);

// The whole word is one of the register words (A, AC, ACC, X, Y, F, FL, SP, PC).
bool IsRegisterWord(std::string_view word) {
    // Three letters and the closing zero are all that upper holds.
    if (word.size() > 3) return false;
    char upper[4] = {};
    for (size_t i = 0; i < word.size(); ++i) upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
    return LookupKeyword(kRegisterTable.data(), upper, static_cast<unsigned>(word.size())).has_value();
}

// Makes an 8-bit register a signed offset: FF becomes FFFF, so 2000 + X with X = FF gives 1FFF in
// hexadecimal.
uint16_t SignExtend(uint8_t v) { return static_cast<uint16_t>(static_cast<int8_t>(v)); }

uint16_t RegisterValue(const RegisterSnapshot& r, int word) {
    switch (word) {
        case kRegisterSp: return StackAddress(r);
        case kRegisterPc: return SnapshotPc(r);
        case kRegisterAcc: return SignExtend(r.a);
        case kRegisterX: return SignExtend(r.x);
        case kRegisterY: return SignExtend(r.y);
        default: return ArchitecturalStatus(r);
    }
}

// Results are cut to 16 bits, so 1-2 is FFFF. No result means the whole expression is an error.
std::optional<uint16_t> Compute(uint8_t op, uint16_t left, uint16_t right) {
    auto w = [](unsigned v) { return static_cast<uint16_t>(v); };
    switch (op) {
        case kAnd: return w(left & right);
        case kOr: return w(left | right);
        case kXor: return w(left ^ right);
        // The count is taken modulo 32, and from 16 on nothing is left: a count of 20 gives 0, one
        // of 33 shifts by 1.
        case kShiftRight: return w((right % 32) >= 16 ? 0 : left >> (right % 32));
        case kShiftLeft: return w((right % 32) >= 16 ? 0 : left << (right % 32));
        case kAdd: return w(left + right);
        case kSubtract: return w(left - right);
        // Without the unsigned operand both factors would be promoted to int, which FFFF * FFFF
        // overflows.
        case kMultiply: return w(unsigned{left} * right);
        case kRemainder:
        case kDivide:
            // No result is defined for a zero divisor: it is a malformed expression.
            if (right == 0) return std::nullopt;
            return w(op == kDivide ? left / right : left % right);
        default: return std::nullopt;
    }
}

// One item of the expression: an operand, an operator, a stop or an error.
struct Item {
    enum Kind : uint8_t { Operand, Operator, Stop, Error } kind;
    uint16_t value = 0;  // the operand's value or the operator's number
    StopPlace stop = StopPlace::EndOfLine;
    uint8_t stopClass = 0;
};

// Operator stack entries: the low word an operand's value or an operator
// number, the high word marks an operand.
constexpr uint32_t kOperandMark = 0x10000;

class Evaluator {
public:
    explicit Evaluator(Machine& m) : m_(m), line_(m.debugger.line) {
        // The stacks point into this object's own storage, so a copy of the evaluator would go on
        // working in the first one's bytes.
        operators_ = ValueStack{kStackCapacity, 0, storage_};
        operands_ = ValueStack{kStackCapacity, 0, storage_ + kStackCapacity};
    }

    // A stop before any item is None and carries its place; after an item it completes the value
    // and the place is dropped. For "5," the comma is put back after the number, then consumed as
    // the stop, and the result is 5.
    ExpressionResult Run() {
        bool read = false;
        for (;;) {
            Item item = ReadItem();
            if (item.kind == Item::Error) return Failure();
            if (item.kind == Item::Stop) {
                if (!read) return {ExpressionResult::None, 0, item.stop, item.stopClass};
                return Finish();
            }
            read = true;
            if (!Arrive(item)) return Failure();
        }
    }

private:
    static constexpr uint16_t kStackCapacity = 256;

    static ExpressionResult Failure() { return {ExpressionResult::Error}; }

    // An operand that names an address, or none.
    Item NamedOperand(uint16_t end, std::optional<uint16_t> address) {
        // The position has not moved yet, so the second name stays unread for the caller's next
        // argument.
        if (lastWasOperand_) return Item{Item::Stop, 0, StopPlace::Character};  // two operands in a row
        if (!address) return Item{Item::Error};
        line_.position = end;
        lastWasOperand_ = true;
        return Item{Item::Operand, *address};
    }

    // FILE:LINE, the first address of a source line of the debug files; the
    // line is decimal whatever the radix, as editors count lines.
    std::optional<Item> ReadSourceLine(uint16_t begin) {
        // Digits past this limit are still consumed but no longer added, so the number stays below
        // 100000000 and cannot overflow.
        static constexpr uint32_t kMostLines = 10000000;  // a larger number names no line either
        const auto& text = line_.text;
        auto fileCharacter = [](uint8_t c) { return std::isalnum(c) || c == '_' || c == '.' || c == '/' || c == '-' || c == '@' || c == '~'; };
        uint16_t colon = begin;
        while (colon < text.size() && fileCharacter(text[colon])) ++colon;
        // The scan also accepts "-" and "/", which are operators elsewhere. Only a colon followed
        // by a digit settles that this is a source line; otherwise nothing has been consumed and
        // the text is read again as a label or token.
        if (colon == begin || colon + 1 >= static_cast<int>(text.size()) || text[colon] != ':' || !std::isdigit(text[colon + 1]))
            return std::nullopt;
        uint16_t end = static_cast<uint16_t>(colon + 1);
        uint32_t number = 0;
        for (; end < text.size() && std::isdigit(text[end]); ++end)
            if (number < kMostLines) number = number * 10 + static_cast<uint32_t>(text[end] - '0');
        std::string_view file(reinterpret_cast<const char*>(&text[begin]), colon - begin);
        SourceLines::AddressLookup found = m_.debugger.sources.Find(file, number);
        std::optional<uint16_t> address;
        // Any other result leaves the address empty, which NamedOperand turns into an error: text
        // of this form is not tried as a label or number.
        if (found.result == SourceLines::Lookup::Found) address = found.address;
        return NamedOperand(end, address);
    }

    // A label of the symbol table, matched on the whole word: the suffix and
    // class letters that end a number's word do not end a name.
    std::optional<Item> ReadLabel(uint16_t start) {
        const auto& text = line_.text;
        uint16_t begin = start;
        while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
        // Comes before the test for an empty symbol table, since source lines do not depend on
        // symbols.
        if (std::optional<Item> line = ReadSourceLine(begin)) return line;
        const SymbolTable& symbols = m_.debugger.symbols;
        if (symbols.Empty()) return std::nullopt;
        uint16_t end = begin;
        auto nameCharacter = [](uint8_t c) { return std::isalnum(c) || c == '_' || c == '@'; };
        while (end < text.size() && nameCharacter(text[end])) ++end;
        // A word beginning with a digit is left to the number reader. One beginning with a letter,
        // such as BEEF, is the label if there is one and a number otherwise.
        if (end == begin || std::isdigit(text[begin])) return std::nullopt;
        std::string_view name(reinterpret_cast<const char*>(&text[begin]), end - begin);
        // Register words win over labels of the same name.
        if (IsRegisterWord(name)) return std::nullopt;
        SymbolTable::NameLookup found = symbols.Find(name);
        if (found.result == SymbolTable::Lookup::Unknown) return std::nullopt;
        std::optional<uint16_t> address;
        if (found.result == SymbolTable::Lookup::Found) address = found.address;
        return NamedOperand(end, address);
    }

    Item ReadItem() {
        uint16_t start = line_.position;
        if (std::optional<Item> label = ReadLabel(start)) return *label;
        Token t = ReadLineToken(m_, kExpressionDelimiters);
        if (t.endOfText) return {Item::Stop, 0, StopPlace::EndOfLine};
        uint8_t code = t.delimiterClass;
        if (t.length == 0) {
            if (code & kSeparatorCode) return {Item::Stop, 0, StopPlace::Separator};
            // Neither separator nor operator: the character is put back for the caller, which
            // tells by its class what follows. L has code 0x30 and gives class 3.
            if ((code & 0x0F) == 0) {
                --line_.position;
                return {Item::Stop, 0, StopPlace::Character, static_cast<uint8_t>((code >> 4) & 3)};
            }
            uint8_t op = code & 0x0F;
            // A minus with no operand before it negates, as in 3*-5. A closing parenthesis leaves
            // the flag alone, so in (5)-3 the minus still subtracts.
            if (op == kSubtract && !lastWasOperand_) op = kNegate;
            if (op != kClose) lastWasOperand_ = false;
            return {Item::Operator, op};
        }
        if (lastWasOperand_) {
            // Two operands in a row: the expression ends before the second.
            line_.position = start;
            return {Item::Stop, 0, StopPlace::Character};
        }
        lastWasOperand_ = true;
        char* word = line_.token.data();
        UppercaseToken(word, t.length);
        // Registers are tried before numbers, so A is the accumulator even in radix 16, where ten
        // has to be written 0A.
        if (std::optional<int> reg = LookupKeyword(kRegisterTable.data(), word, t.length)) {
            if (code != 0) --line_.position;
            return {Item::Operand, RegisterValue(m_.debugger.snapshot, *reg)};
        }
        unsigned radix = m_.debugger.defaultRadix;
        // Only a radix suffix is consumed with its number. Any other delimiter is put back to be
        // read as the next item, and code 0 means there was none to put back.
        if ((code & 0xCF) == kSuffixCode)
            radix = kSuffixRadix[(code >> 4) & 3];
        else if (code != 0)
            --line_.position;
        std::optional<uint16_t> value = ParseNumber(word, radix);
        if (!value) return {Item::Error};
        return {Item::Operand, *value};
    }

    static uint8_t StackPrecedence(uint32_t entry) {
        return kPrecedence[entry & kOperandMark ? 0 : entry & 0xFFFF].onStack;
    }

    // Adds an item after applying everything on the stack that binds tighter. In 2+3*4 the
    // multiplication arrives with 7, releases the 3 but not the plus at 6, and is pushed above it,
    // so Finish computes 12 first and then 14. A ")" has precedence 0 and unwinds down to its "(";
    // if the stack runs empty first, the expression fails.
    bool Arrive(const Item& item) {
        uint32_t entry = item.kind == Item::Operand ? kOperandMark | item.value : item.value;
        uint8_t p = kPrecedence[item.kind == Item::Operand ? 0 : item.value].arriving;
        for (;;) {
            std::optional<uint32_t> top = StackPeekDword(operators_);
            uint8_t q = top ? StackPrecedence(*top) : 0;
            if (p > q) return !StackPushDword(operators_, entry);
            if (!StackPopDword(operators_)) return false;
            if (p == q) return true;  // a ")" meeting its "("
            if (!Apply(*top)) return false;
        }
    }

    bool Apply(uint32_t entry) {
        if (entry & kOperandMark) {
            ++operandCount_;
            return operandCount_ != 0 && !StackPushWord(operands_, static_cast<uint16_t>(entry));
        }
        uint8_t op = static_cast<uint8_t>(entry);
        // Reached when Finish finds a "(" that was never closed.
        if (op == kOpen || op == kClose) return false;
        bool unary = op == kComplement || op == kNegate;
        // A binary operator replaces two values by one. For "5+" the count falls from 1 to 0,
        // which shows that an operand is missing.
        if (!unary) --operandCount_;
        if (operandCount_ == 0) return false;
        // The right operand was pushed last and comes off first; the order matters to subtraction,
        // division and shifts.
        std::optional<uint16_t> right = StackPopWord(operands_);
        if (!right) return false;
        std::optional<uint16_t> result;
        if (unary) {
            result = static_cast<uint16_t>(op == kComplement ? ~*right : 0u - *right);
        } else {
            std::optional<uint16_t> left = StackPopWord(operands_);
            if (!left) return false;
            result = Compute(op, *left, *right);
        }
        return result && !StackPushWord(operands_, *result);
    }

    ExpressionResult Finish() {
        while (std::optional<uint32_t> entry = StackPopDword(operators_))
            if (!Apply(*entry)) return Failure();
        // Exactly one value must remain: "()" leaves none and "5(3)" leaves two.
        if (operandCount_ != 1) return Failure();
        std::optional<uint16_t> value = StackPopWord(operands_);
        if (!value) return Failure();
        return {ExpressionResult::Value, *value};
    }

    Machine& m_;
    CommandLine& line_;
    uint8_t storage_[2 * kStackCapacity] = {};  // the two stacks, one after the other
    ValueStack operators_;
    ValueStack operands_;
    int operandCount_ = 0;
    // Starts false, so that a leading minus negates.
    bool lastWasOperand_ = false;
};

}  // namespace

ExpressionResult EvaluateExpression(Machine& m) { return Evaluator(m).Run(); }

}  // namespace a2
