/*
 * Checks the debugger's expression parser on whole values and on the reasons it stops without one.
 * Evaluate starts on a fresh text, and EvaluateExpression(m) goes on from
 * m.debugger.line.position, so a run of calls reads a line argument by argument as a command does.
 * The outcome is a value, an error, or none at the end, at a separator or at a character class.
 * Registers come from m.debugger.snapshot and plain digits follow m.debugger.defaultRadix, so
 * tests set these before they evaluate.
 */
#include "debugger/expression.h"

#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

struct ValueCase {
    const char* text;
    uint16_t value;
};

class ExpressionValues : public DebuggerTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ExpressionValues, Evaluates) {
    // A cleared snapshot keeps register values left by setup out of the results.
    m.debugger.snapshot = {};
    ExpressionResult e = Evaluate(GetParam().text);
    ASSERT_TRUE(e.IsValue()) << GetParam().text;
    EXPECT_EQ(e.value, GetParam().value) << GetParam().text;
}

// Digits are hexadecimal unless a suffix says otherwise, so 10T+10 is 10 + 16 = 26. The + binds
// tighter than &, which makes 1&3+2 equal 1&5 = 1, and unary ^ binds tighter still: ^1+1 is FFFE +
// 1. A shift count of 20 (32) leaves 1 unchanged, while 16 (22) shifts it out. Results keep their
// low 16 bits, so 100*100 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Radix16, ExpressionValues,
    ::testing::Values(
        // precedence, associativity, unary operators
        ValueCase{"1+2*3", 7}, ValueCase{"(1+2)*3", 9}, ValueCase{"9-4-3", 2}, ValueCase{"-2*3", 0xFFFA},
        ValueCase{"2*-3", 0xFFFA}, ValueCase{"2--3", 5}, ValueCase{"-(-5)", 5}, ValueCase{"^0", 0xFFFF},
        ValueCase{"1<16", 0}, ValueCase{"1<0F", 0x8000}, ValueCase{"1<20", 1}, ValueCase{"8000>0F", 1},
        ValueCase{"8000>1F", 0}, ValueCase{"7%3", 1}, ValueCase{"FF!F0", 0x0F}, ValueCase{"F0&3C", 0x30},
        ValueCase{"F0|0F", 0xFF}, ValueCase{"10/3", 5}, ValueCase{"FFFF+2", 1}, ValueCase{"100*100", 0},
        ValueCase{"0-1", 0xFFFF}, ValueCase{"1+2&3", 3}, ValueCase{"1&3+2", 1}, ValueCase{"2*3<1", 12},
        ValueCase{"^1+1", 0xFFFF}, ValueCase{"((2))", 2}, ValueCase{" 5 + 6 ", 11}, ValueCase{"(1)-2", 0xFFFF},
        // numbers, radix suffixes, wrapping
        ValueCase{"0A", 10}, ValueCase{"0F", 15}, ValueCase{"AB", 0xAB}, ValueCase{"FF", 0xFF}, ValueCase{"ACE", 0xACE},
        ValueCase{"10T", 10}, ValueCase{"12O", 10}, ValueCase{"1010Z", 10}, ValueCase{"0AH", 10}, ValueCase{"1fh", 31},
        ValueCase{"17o", 15}, ValueCase{"101z", 5}, ValueCase{"12345", 0x2345}, ValueCase{"65537T", 1},
        ValueCase{"10T+10", 26}, ValueCase{"1000 2000", 0x1000}, ValueCase{"5,6", 5}, ValueCase{"5;6", 5}));

// A, X and Y are sign-extended, so $80 reads as FF80 and needs &FF to give the byte back. SP adds
// the stack page to s. PC is one less than fetchPosition, which has already passed the opcode.
TEST_F(DebuggerTest, RegistersAreWordsOfTheSnapshot) {
    RegisterSnapshot& r = m.debugger.snapshot;
    r.a = 0x80;
    r.x = 0x7F;
    r.y = 0xFE;
    r.s = 0xFF;
    r.fetchPosition = 0x1235;
    r.status = 0;
    struct Case {
        const char* text;
        uint16_t value;
    } cases[] = {
        {"A", 0xFF80},    {"AC", 0xFF80},  {"ACC", 0xFF80}, {"A+0", 0xFF80}, {"a", 0xFF80}, {"X", 0x007F},
        {"Y", 0xFFFE},    {"SP", 0x01FF},  {"PC", 0x1234},  {"F", 0x20},     {"FL+0", 0x20}, {"PC+X", 0x12B3},
        {"ACC&FF", 0x80}, {"sp-1", 0x01FE},
    };
    for (const Case& c : cases) {
        ExpressionResult e = Evaluate(c.text);
        ASSERT_TRUE(e.IsValue()) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
    }
    r.status = 0xFF;  // every flag shows, bit 5 included
    EXPECT_EQ(Evaluate("F").value, 0xFF);
}

// A minus may follow an operator, as in 2--3, but not another unary minus. The ^ is unary only, so
// 5^3 fails, and a digit too large for its suffix makes the whole number an error.
TEST_F(DebuggerTest, MalformedExpressionsAreErrors) {
    const char* errors[] = {"--5", "5^3", "12Z", "9O", "$10", "#5", "(1", "1)", "()", "1+", "*2", "^", "10/0",
                            "10%0", "G", "XY", ")"};
    for (const char* text : errors) EXPECT_TRUE(Evaluate(text).IsError()) << text;
}

TEST_F(DebuggerTest, StopsTellWhereTheExpressionEnded) {
    ExpressionResult e = Evaluate("");
    EXPECT_TRUE(e.IsNoneAtEnd());
    e = Evaluate("   ");
    EXPECT_TRUE(e.IsNoneAtEnd());

    e = Evaluate(",5");
    EXPECT_TRUE(e.IsNoneAtSeparator());
    EXPECT_EQ(m.debugger.line.position, 1);  // consumed

    // A class may cover unrelated characters: T stops like =, O like a quote and H like L. Leading
    // blanks are skipped, so the quote in the second case is found at position 1, and the stopping
    // character itself stays unread for the caller.
    struct Case {
        const char* text;
        uint8_t stopClass;
        uint16_t position;
    } cases[] = {{"=5", kClassEquals, 0}, {" 'AB'", kClassQuote, 1}, {"\"A", kClassQuote, 0},
                 {"L 4", kClassLength, 0}, {"H", kClassLength, 0},     {"Z", kClassRadix2, 0},
                 {"T", kClassEquals, 0},  {"O", kClassQuote, 0}};
    for (const Case& c : cases) {
        e = Evaluate(c.text);
        EXPECT_TRUE(e.IsNoneAtClass(c.stopClass)) << c.text;
        EXPECT_EQ(m.debugger.line.position, c.position) << c.text;
    }
}

TEST_F(DebuggerTest, ValuesLeaveWhatFollowsForTheNextArgument) {
    // A separator is consumed; a class character or a second word is left.
    EXPECT_EQ(Evaluate("5,6").value, 5);
    // Position 2 is just past the comma, so the next call starts at the 6 and not at an empty
    // argument.
    EXPECT_EQ(m.debugger.line.position, 2);
    EXPECT_EQ(EvaluateExpression(m).value, 6);
    EXPECT_TRUE(EvaluateExpression(m).IsNoneAtEnd());

    EXPECT_EQ(Evaluate("1000 2000").value, 0x1000);
    EXPECT_EQ(EvaluateExpression(m).value, 0x2000);

    // FLAGS is the status register followed by a stray L.
    m.debugger.snapshot.status = 0;
    EXPECT_EQ(Evaluate("FLAGS").value, 0x20);
    EXPECT_TRUE(EvaluateExpression(m).IsNoneAtClass(kClassLength));

    // FH is the status register and a stray H; 0FH is fifteen.
    EXPECT_EQ(Evaluate("FH").value, 0x20);
    EXPECT_TRUE(EvaluateExpression(m).IsNoneAtClass(kClassLength));
    EXPECT_EQ(Evaluate("0FH").value, 15);
    EXPECT_TRUE(EvaluateExpression(m).IsNoneAtEnd());

    EXPECT_EQ(Evaluate("300 L 4").value, 0x300);
    EXPECT_TRUE(EvaluateExpression(m).IsNoneAtClass(kClassLength));
    EXPECT_EQ(Evaluate("1 = 2").value, 1);
    EXPECT_TRUE(EvaluateExpression(m).IsNoneAtClass(kClassEquals));
}

// The default radix applies only to numbers without a suffix: 10 is eight in octal, yet 10H stays
// sixteen. Digits outside the radix are errors, not the end of the number.
TEST_F(DebuggerTest, DefaultRadixReadsPlainNumbers) {
    m.debugger.defaultRadix = 8;
    EXPECT_EQ(Evaluate("10").value, 8);
    EXPECT_EQ(Evaluate("16").value, 14);
    EXPECT_TRUE(Evaluate("8").IsError());
    EXPECT_EQ(Evaluate("10H").value, 16);
    m.debugger.defaultRadix = 2;
    EXPECT_TRUE(Evaluate("16").IsError());
    EXPECT_EQ(Evaluate("1010").value, 10);
    m.debugger.defaultRadix = 10;
    EXPECT_EQ(Evaluate("65535").value, 0xFFFF);
    // A is still the accumulator in every radix.
    m.debugger.snapshot.a = 3;
    EXPECT_EQ(Evaluate("A").value, 3);
}

// The nested text is 38 + 1 + 38 = 77 characters and the chain is 1 plus 38 times +1, also 77,
// giving 39. Both must evaluate without exhausting the operator or value stack. The row of minus
// signs must end in an error like --5 does, however long it is.
TEST_F(DebuggerTest, LongestLineFitsBothStacks) {
    std::string deep(38, '(');
    deep += "1";
    deep += std::string(38, ')');
    ASSERT_LE(deep.size(), 78u);
    EXPECT_EQ(Evaluate(deep).value, 1);
    std::string chain = "1";
    while (chain.size() + 2 <= 78) chain += "+1";
    EXPECT_EQ(Evaluate(chain).value, 39);
    std::string negations(77, '-');
    EXPECT_TRUE(Evaluate(negations + "1").IsError());
}

}  // namespace
}  // namespace a2
