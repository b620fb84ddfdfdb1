/*
 * Expands a format string with backslash escapes and percent directives into a character sink,
 * which is either a string or the text window. Formatter walks the format once: Run passes plain
 * characters on, Escape handles a backslash, and Conversion gathers a directive's modifiers before
 * Convert prints it. Arguments are addresses, not values, and are taken in list order, so each
 * directive's size modifier must fit the object its address points to. Numbers are first built as
 * digit strings, then fitted into their field by PutField.
 */
#include "console/format_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/text_window.h"

namespace a2 {

namespace {

// The settings of one directive, filled by Conversion. A width of 0 means no fixed width. When
// widthFromList or precisionFromList is set, FetchArguments replaces the number with a byte from
// the argument list.
struct Directive {
    bool leftJustify = false;
    bool plus = false;
    bool byteValue = false;
    bool longValue = false;
    bool zeroFill = false;
    bool signFirst = false;
    bool widthFromList = false;
    bool precisionFromList = false;
    bool widthGiven = false;
    uint8_t width = 0;
    uint8_t precision = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The -1 for other characters also ends the digit loop in Escape at the end of the format, where
// Peek returns NUL.
int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns 0 for a letter that is no numeric conversion; Convert relies on this to recognize
// unknown directives.
unsigned RadixOf(char conversion) {
    switch (conversion) {
        case 'x': case 'h': case 'X': case 'H': return 16;
        case 'o': case 'O': return 8;
        case 'b': case 'B': return 2;
        case 'd': case 'D': case 'u': case 'U': case 'f': case 'F': return 10;
        default: return 0;
    }
}

class Formatter {
public:
    Formatter(CharacterSink& out, std::string_view format, FormatArguments arguments)
        : out_(out), format_(format), next_(arguments.begin()), end_(arguments.end()) {}

    void Run() {
        while (!AtEnd()) {
            char c = Take();
            if (c == '\\')
                Escape();
            else if (c == '%')
                Conversion();
            else
                Put(c);
        }
    }

private:
    // A NUL inside the view ends the format just as its length does.
    bool AtEnd() const { return position_ >= format_.size() || format_[position_] == '\0'; }
    char Peek() const { return AtEnd() ? '\0' : format_[position_]; }
    // Does no bounds check, so a caller must first have seen that AtEnd is false or that Peek
    // returned a real character.
    char Take() { return format_[position_++]; }
    void Put(char c) { out_.Put(static_cast<uint8_t>(c)); }
    void Put(std::string_view text) {
        for (char c : text) Put(c);
    }
    void PutRepeated(char c, unsigned count) {
        for (unsigned i = 0; i < count; ++i) Put(c);
    }

    // Returns null both at the end of the list and for a null entry, so callers treat the two
    // alike and print nothing.
    const void* NextArgument() { return next_ == end_ ? nullptr : *next_++; }

    // Works on a backslash still present in the format at run time. A character with no special
    // meaning stands for itself, which is how a doubled backslash or an escaped percent sign is
    // printed. A lone backslash at the end prints nothing.
    void Escape() {
        if (AtEnd()) return;
        char c = Take();
        switch (c) {
            // One newline escape sends two characters, CR and then LF.
            case 'n': Put('\r'); Put('\n'); return;
            case 't': Put('\t'); return;
            case 'v': Put('\v'); return;
            case 'b': Put('\b'); return;
            case 'r': Put('\r'); return;
            case 'f': Put('\f'); return;
            case 'x': {
                unsigned value = 0;
                // Takes at most two hex digits, so a third is printed as plain text. With no digit
                // at all the character sent is 0.
                for (int i = 0; i < 2 && HexDigitValue(Peek()) >= 0; ++i) value = value * 16 + HexDigitValue(Take());
                Put(static_cast<char>(value));
                return;
            }
            default:
                if (IsOctalDigit(c)) {
                    unsigned value = static_cast<unsigned>(c - '0');
                    // The first digit is already in value, so at most two more follow. Three
                    // digits can reach 511, hence the mask to one byte.
                    for (int i = 1; i < 3 && IsOctalDigit(Peek()); ++i) value = value * 8 + (Take() - '0');
                    Put(static_cast<char>(value & 0xFF));
                } else {
                    Put(c);
                }
        }
    }

    // Up to five decimal digits, kept modulo 256.
    uint8_t ReadNumber() {
        // Five digits reach at most 99999, so the sum cannot overflow before the cast; 300 is kept
        // as 44.
        unsigned value = 0;
        for (int i = 0; i < 5 && IsDigit(Peek()); ++i) value = value * 10 + (Take() - '0');
        return static_cast<uint8_t>(value);
    }

    // Without a point the precision goes back to 0, so a width that follows a precision number
    // clears it.
    void ReadPrecision(Directive& s) {
        if (Peek() != '.') {
            s.precision = 0;
            return;
        }
        Take();
        if (Peek() == '*') {
            Take();
            s.precisionFromList = true;
        } else {
            s.precision = ReadNumber();
        }
    }

    // Modifiers may come in any order and may repeat; the first character that is none of them is
    // the conversion. Branches that consume their own characters use continue, to bypass the Take
    // at the bottom of the loop. A format that ends inside a directive prints nothing for it.
    void Conversion() {
        Directive s;
        while (!AtEnd()) {
            char c = Peek();
            switch (c) {
                case '-': s.leftJustify = true; break;
                case '+':
                    s.plus = true;
                    // The place of the plus matters. For 42, %+5d gives two blanks and then +42,
                    // while %5+d puts the plus first, then two blanks and 42.
                    if (s.widthGiven) s.signFirst = true;
                    break;
                case 't': case 'T': s.byteValue = true; break;
                case 'l': case 'L': s.longValue = true; break;
                case '#': break;
                case '.':
                    s.width = 0;
                    ReadPrecision(s);
                    continue;
                case '*':
                    Take();
                    s.widthFromList = s.widthGiven = true;
                    ReadPrecision(s);
                    continue;
                default:
                    if (IsDigit(c)) {
                        // A leading zero turns on signFirst as well, so that -42 under %05d
                        // becomes -0042 and the zeros do not precede the sign.
                        if (c == '0') s.zeroFill = s.signFirst = true;
                        s.width = ReadNumber();
                        s.widthGiven = true;
                        if (Peek() == '*') {
                            Take();
                            s.widthFromList = true;
                        }
                        ReadPrecision(s);
                        continue;
                    }
                    Take();
                    Convert(s, c);
                    return;
            }
            Take();
        }
    }

    // Width and precision bytes, then the value's address; false when the list
    // does not hold them all.
    bool FetchArguments(Directive& s, const void*& value) {
        if (s.widthFromList) {
            const void* p = NextArgument();
            if (!p) return false;
            s.width = *static_cast<const uint8_t*>(p);
        }
        if (s.precisionFromList) {
            const void* p = NextArgument();
            if (!p) return false;
            s.precision = *static_cast<const uint8_t*>(p);
        }
        value = NextArgument();
        return value != nullptr;
    }

    void Convert(Directive& s, char conversion) {
        // Neither a percent sign nor an unknown letter takes an argument, so later directives
        // still line up with the list.
        if (conversion == '%') {
            Put('%');
            return;
        }
        bool isCharacter = conversion == 'c' || conversion == 'C';
        bool isString = conversion == 's' || conversion == 'S';
        unsigned radix = RadixOf(conversion);
        if (!isCharacter && !isString && radix == 0) return;  // unknown: dropped with its directive

        const void* value = nullptr;
        if (!FetchArguments(s, value)) return;
        if (isCharacter) {
            char c = *static_cast<const char*>(value);
            PutPadded(s, std::string_view(&c, 1));
        } else if (isString) {
            const char* text = static_cast<const char*>(value);
            size_t length = std::strlen(text);
            // An empty string prints nothing, not even the fill for its width.
            if (length == 0) return;
            // For strings the width is also a maximum: HELLO under %3s prints HEL. The precision
            // has no effect here.
            size_t shown = s.width == 0 ? length : std::min<size_t>(length, s.width);
            PutPadded(s, std::string_view(text, shown));
        } else {
            Number(s, conversion, radix, value);
        }
    }

    // Characters and strings: space fill before the text, or after it when left-justified.
    void PutPadded(const Directive& s, std::string_view text) {
        unsigned fill = s.width > text.size() ? static_cast<unsigned>(s.width - text.size()) : 0;
        if (!s.leftJustify) PutRepeated(' ', fill);
        Put(text);
        if (s.leftJustify) PutRepeated(' ', fill);
    }

    void Number(const Directive& s, char conversion, unsigned radix, const void* address) {
        bool isFixed = conversion == 'f' || conversion == 'F';
        bool isSigned = isFixed || conversion == 'd' || conversion == 'D';
        bool upper = conversion == 'X' || conversion == 'H';
        // The long modifier wins over the byte modifier when both are given; with neither, 16 bits
        // are read.
        unsigned bits = s.longValue ? 32 : s.byteValue ? 8 : 16;

        uint32_t raw = 0;
        if (bits == 8) {
            uint8_t v;
            // Copying the bytes avoids any demand on the alignment of the address. The value is
            // taken in the host's byte order.
            std::memcpy(&v, address, 1);
            raw = v;
        } else if (bits == 16) {
            uint16_t v;
            std::memcpy(&v, address, 2);
            raw = v;
        } else {
            std::memcpy(&raw, address, 4);
        }
        uint32_t signBit = 1u << (bits - 1);
        bool negative = isSigned && (raw & signBit);
        uint32_t magnitude = raw;
        if (negative) {
            // The 32-bit case is separate because shifting a 32-bit value by 32 is undefined.
            uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
            // Negation within the value's own width: 16-bit $FFFE becomes 2. The lowest value also
            // works, as $8000 stays 32768 when read as unsigned.
            magnitude = (0u - raw) & mask;
        }

        uint32_t integerPart = magnitude;
        unsigned fractionBits = bits == 32 ? 16 : 8;  // 0.8, 8.8 or 16.16
        // The 16-bit value $0180 splits into integer part 1 and fraction 128/256, so a precision
        // of 2 prints 1.50.
        if (isFixed) integerPart = magnitude >> fractionBits;
        std::string digits = IntegerDigits(integerPart, radix, upper);
        if (isFixed) AppendFraction(digits, magnitude & ((1u << fractionBits) - 1), fractionBits, s.precision);

        char sign = negative ? '-' : (s.plus && isSigned) ? '+' : '\0';
        PutField(s, sign, digits);
    }

    static std::string IntegerDigits(uint32_t value, unsigned radix, bool upper) {
        const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string reversed;
        // The body runs at least once so that 0 yields one digit. Digits come out lowest first and
        // are reversed on return.
        do {
            reversed.push_back(symbols[value % radix]);
            value /= radix;
        } while (value != 0);
        return {reversed.rbegin(), reversed.rend()};
    }

    // The point, then precision digits of the fraction numerator / 2^bits,
    // rounded on the digit after the last.
    static void AppendFraction(std::string& digits, uint32_t numerator, unsigned bits, unsigned precision) {
        uint64_t fraction = numerator;
        uint64_t denominator = uint64_t{1} << bits;
        digits.push_back('.');
        // With precision 0 the number ends in its point and the fraction is not rounded into the
        // integer part.
        if (precision == 0) return;
        for (unsigned i = 0; i < precision; ++i) {
            fraction *= 10;
            digits.push_back(static_cast<char>('0' + fraction / denominator));
            fraction %= denominator;
        }
        unsigned nextDigit = static_cast<unsigned>(fraction * 10 / denominator);
        if (nextDigit * 2 < 10) return;
        // Carries the rounding leftwards across the point. $01FF with precision 1 starts as 1.9
        // with a next digit of 9; the 9 becomes 0 and the 1 becomes 2, giving 2.0.
        for (size_t i = digits.size(); i-- > 0;) {
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                return;
            }
            digits[i] = '0';
        }
        // Reached only when every digit was 9: 9.9 has become 0.0 and the new leading 1 makes it
        // 10.0.
        digits.insert(digits.begin(), '1');
    }

    void PutField(const Directive& s, char sign, const std::string& digits) {
        std::string body;
        if (sign) body.push_back(sign);
        body += digits;
        size_t width = s.width == 0 ? body.size() : s.width;
        // A number too long for its field is cut and marked with an asterisk in the last column:
        // 12345 under %3d prints 12*. The width is at least 1 here, because 0 was replaced by the
        // body's size.
        if (body.size() > width) {
            Put(std::string_view(body).substr(0, width - 1));
            Put('*');
            return;
        }
        unsigned fill = static_cast<unsigned>(width - body.size());
        // Left-justified numbers are filled with blanks on the right even if zero fill was asked
        // for, since zeros there would change the value shown.
        if (s.leftJustify) {
            Put(body);
            PutRepeated(' ', fill);
        } else if (s.signFirst) {
            if (sign) Put(sign);
            PutRepeated(s.zeroFill ? '0' : ' ', fill);
            Put(digits);
        } else {
            PutRepeated(s.zeroFill ? '0' : ' ', fill);
            Put(body);
        }
    }

    CharacterSink& out_;
    std::string_view format_;
    size_t position_ = 0;
    FormatArguments::iterator next_;
    FormatArguments::iterator end_;
};

class StringSink : public CharacterSink {
public:
    void Put(uint8_t c) override { text.push_back(static_cast<char>(c)); }
    std::string text;
};

class WindowSink : public CharacterSink {
public:
    explicit WindowSink(TextConsole& console) : console_(console) {}
    void Put(uint8_t c) override { WindowPutChar(console_, c); }

private:
    TextConsole& console_;
};

}  // namespace

void FormatOutput(CharacterSink& out, std::string_view format, FormatArguments arguments) {
    Formatter(out, format, arguments).Run();
}

std::string FormatToString(std::string_view format, FormatArguments arguments) {
    StringSink sink;
    FormatOutput(sink, format, arguments);
    return sink.text;
}

// The sink lives only for this call and holds a reference to the console, which stays with the
// caller.
void FormatOutput(TextConsole& console, std::string_view format, FormatArguments arguments) {
    WindowSink sink(console);
    FormatOutput(sink, format, arguments);
}

}  // namespace a2
