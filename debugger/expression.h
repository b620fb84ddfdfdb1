// The expression reader behind every numeric argument: 16-bit unsigned
// arithmetic over numbers in four radixes, the registers of the snapshot and
// fourteen operators with precedence and parentheses. It reads from the shared
// position on the command line and tells where it stopped.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

enum class StopPlace : uint8_t {
    EndOfLine,
    Separator,  // "," or ";", consumed
    Character,  // left unread; its class is in stopClass
};

// Classes of the characters an expression stops at (bits 4-5 of their codes).
enum StopClass : uint8_t {
    kClassRadix2 = 0,  // Z
    kClassQuote = 1,   // a quote, and O
    kClassEquals = 2,  // =, and T
    kClassLength = 3,  // L, and H
};

struct ExpressionResult {
    enum Kind : uint8_t { Value, None, Error } kind = None;
    uint16_t value = 0;
    StopPlace stop = StopPlace::EndOfLine;  // for None
    uint8_t stopClass = 0;

    bool IsValue() const { return kind == Value; }
    bool IsError() const { return kind == Error; }
    bool IsNone() const { return kind == None; }
    bool IsNoneAtEnd() const { return kind == None && stop == StopPlace::EndOfLine; }
    bool IsNoneAtSeparator() const { return kind == None && stop == StopPlace::Separator; }
    bool IsNoneAtClass(uint8_t c) const { return kind == None && stop == StopPlace::Character && stopClass == c; }
};

ExpressionResult EvaluateExpression(Machine& m);

}  // namespace a2
