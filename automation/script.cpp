/*
 * Turns the text of an automation script into a list of steps. ParseScript takes the script line
 * by line and hands each line that holds a step to ParseLine, which chooses the kind by the first
 * word and leaves keys, addresses, bytes and file names to small helpers. A helper that refuses
 * its words returns false with the bare reason, and ParseScript puts the line number in front and
 * stops there. Word counts, number ranges and key names are settled here, before a step runs,
 * while files are not opened until their step is carried out.
 */
#include "automation/script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "automation/hex_number.h"

namespace a2 {

namespace {

// Blanks here include the carriage return. An all-blank text returns early, since substr would
// throw on a begin of npos.
std::string Trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Digits only, so a sign or a blank inside is refused. At most nine digits keep the value at or
// below 999,999,999, which fits an int, so stoi cannot throw. On failure value keeps what it held,
// and callers rely on that for their defaults.
bool ParseDecimal(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(text);
    return true;
}

// \n is Enter, \e Escape, \t Tab, \b Backspace, \\ a backslash.
bool ResolveEscapes(const std::string& text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // Steps on to the character after the backslash; a text that ends in a single backslash
        // has none and is refused.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case 'n': out.push_back('\n'); break;
            case 'e': out.push_back('\x1B'); break;
            case 't': out.push_back('\t'); break;
            case 'b': out.push_back('\b'); break;
            case '\\': out.push_back('\\'); break;
            default: return false;
        }
    }
    return true;
}

// Key names and chords, one word each.
bool ParseChords(const std::string& rest, ScriptStep& step, const std::string& verb, std::string& error) {
    // chords and names grow together, so the same index gives a chord and the word it was written
    // as; the runner's messages depend on that.
    std::istringstream words(rest);
    for (std::string word; words >> word;) {
        std::optional<std::vector<PcKey>> chord = ChordByName(word);
        // The comma sets the message first and then returns false; the other parsers fail in the
        // same way.
        if (!chord) return error = "unknown key " + word, false;
        step.chords.push_back(*chord);
        step.names.push_back(word);
    }
    if (step.chords.empty()) return error = verb + " needs key names", false;
    return true;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// ADDR BYTES: a hexadecimal address, then bytes of one or two hexadecimal digits.
bool ParseAddressAndBytes(const std::string& rest, ScriptStep& step, const std::string& verb, std::string& error) {
    std::vector<std::string> words = Words(rest);
    // The count of words is tested before words[0] is read, and at least one byte must follow the
    // address.
    if (words.size() < 2 || !ParseHex16(words[0], step.address))
        return error = verb + " takes a hexadecimal address and bytes", false;
    for (size_t i = 1; i < words.size(); ++i) {
        uint8_t byte = 0;
        if (!ParseHexByte(words[i], byte)) return error = "bad byte " + words[i], false;
        step.bytes.push_back(byte);
    }
    // The sum is wider than 16 bits and cannot wrap: FFFF with one byte gives 10000 and passes,
    // with two bytes 10001 and is refused.
    if (step.address + step.bytes.size() > 0x10000) return error = verb + " runs past FFFF", false;
    return true;
}

// ADDR [LEN]: a hexadecimal address and a decimal count of bytes, 1 if none.
bool ParseAddressAndLength(const std::string& rest, ScriptStep& step, std::string& error) {
    std::vector<std::string> words = Words(rest);
    int length = 1;
    // With the address alone, length stays 1. A written count of 0 is refused.
    if (words.empty() || words.size() > 2 || !ParseHex16(words[0], step.address) ||
        (words.size() == 2 && (!ParseDecimal(words[1], length) || length == 0)))
        return error = "peek takes a hexadecimal address and a count of bytes", false;
    if (step.address + static_cast<unsigned>(length) > 0x10000) return error = "peek runs past FFFF", false;
    step.length = static_cast<unsigned>(length);
    return true;
}

// FILE@ADDR, the address in hexadecimal below C000.
bool ParseLoad(const std::string& rest, ScriptStep& step, std::string& error) {
    // The last @ divides the two, so a file name may hold one itself: a@b@300 is the file a@b at
    // address 0300. An @ in front leaves no file name and is refused.
    size_t at = rest.rfind('@');
    if (at == std::string::npos || at == 0 || !ParseHex16(rest.substr(at + 1), step.address))
        return error = "load takes FILE@ADDR with a hexadecimal address", false;
    // Only the start is checked; how much of the file fits is settled when the step runs.
    if (step.address >= 0xC000) return error = "load takes an address below C000 (RAM ends at BFFF)", false;
    step.text = rest.substr(0, at);
    return true;
}

// Takes the line untrimmed, because type needs its blanks; the other steps work on the trimmed
// copy. The step must be a fresh one, as the helpers append to its lists and text.
bool ParseLine(const std::string& line, ScriptStep& step, std::string& error) {
    std::string trimmed = Trim(line);
    size_t space = trimmed.find_first_of(" \t");
    std::string verb = trimmed.substr(0, space);
    // type keeps its text as written, blanks and # included.
    std::string rest = space == std::string::npos ? "" : trimmed.substr(trimmed.find_first_not_of(" \t", space));
    if (verb == "type") {
        step.kind = ScriptStep::Kind::Type;
        // The text starts after one blank that follows the word.
        size_t textStart = line.find_first_not_of(" \t") + verb.size();
        // Positions count in the untrimmed line. With two blanks before type and two after it, the
        // word ends at 6 and the text starts at 7, so the second blank is typed.
        if (textStart < line.size()) ++textStart;
        if (!ResolveEscapes(line.substr(std::min(textStart, line.size())), step.text))
            return error = "bad escape in type text", false;
        if (step.text.empty()) return error = "type needs text", false;
        // Checked after the escapes are resolved, so a character without a key stops the script
        // here and not halfway through its typing.
        for (char c : step.text)
            if (!KeyForCharacter(c)) return error = std::string("no PC key types '") + c + "'", false;
        return true;
    }
    // A # begins a comment only after a space, so a file name such as a#1.txt stays whole.
    if (size_t hash = rest.find(" #"); hash != std::string::npos) rest = Trim(rest.substr(0, hash));
    if (verb == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (!ParseDecimal(rest, step.milliseconds)) return error = "wait takes milliseconds", false;
    } else if (verb == "key" || verb == "hold" || verb == "release") {
        step.kind = verb == "key" ? ScriptStep::Kind::Key : verb == "hold" ? ScriptStep::Kind::Hold : ScriptStep::Kind::Release;
        return ParseChords(rest, step, verb, error);
    } else if (verb == "peek") {
        step.kind = ScriptStep::Kind::Peek;
        return ParseAddressAndLength(rest, step, error);
    } else if (verb == "expect-memory" || verb == "poke") {
        step.kind = verb == "poke" ? ScriptStep::Kind::Poke : ScriptStep::Kind::ExpectMemory;
        return ParseAddressAndBytes(rest, step, verb, error);
    } else if (verb == "load") {
        step.kind = ScriptStep::Kind::Load;
        return ParseLoad(rest, step, error);
    } else if (verb == "reset") {
        step.kind = ScriptStep::Kind::Reset;
        if (!rest.empty()) return error = "reset takes nothing", false;
    } else if (verb == "power-cycle") {
        step.kind = ScriptStep::Kind::PowerCycle;
        if (!rest.empty()) return error = "power-cycle takes nothing", false;
    } else if (verb == "trace") {
        step.kind = ScriptStep::Kind::Trace;
        if (rest != "on" && rest != "off") return error = "trace takes on or off", false;
        step.on = rest == "on";
    } else if (verb == "wait-screen") {
        step.kind = ScriptStep::Kind::WaitScreen;
        // The default stands unless a limit is read below.
        step.milliseconds = kDefaultWaitScreenMilliseconds;
        std::string text = rest;
        // Quotes keep a number at the end as part of the text: "PAGE 2" 3000 looks for PAGE 2 for
        // 3000 ms, while PAGE 2 without quotes looks for PAGE for 2 ms.
        if (!text.empty() && text.front() == '"') {
            size_t close = text.find('"', 1);
            if (close == std::string::npos) return error = "unclosed quote", false;
            std::string after = Trim(text.substr(close + 1));
            if (!after.empty() && !ParseDecimal(after, step.milliseconds))
                return error = "wait-screen limit must be milliseconds", false;
            text = text.substr(1, close - 1);
        } else if (size_t last = text.find_last_of(" \t"); last != std::string::npos) {
            // Without quotes the last word is the limit only if it is a number. A number that
            // stands alone has no blank before it and is the text to look for.
            int ms = 0;
            if (ParseDecimal(text.substr(last + 1), ms)) {
                step.milliseconds = ms;
                text = Trim(text.substr(0, last));
            }
        }
        if (text.empty()) return error = "wait-screen needs text", false;
        step.text = text;
    } else if (verb == "screen" || verb == "screenshot") {
        step.kind = verb == "screen" ? ScriptStep::Kind::Screen : ScriptStep::Kind::Screenshot;
        if (rest.empty()) return error = verb + " needs a file name", false;
        step.text = rest;
    } else if (verb == "save-state" || verb == "load-state") {
        step.kind = verb == "save-state" ? ScriptStep::Kind::SaveState : ScriptStep::Kind::LoadState;
        if (rest.empty()) return error = verb + " needs a file name", false;
        step.text = rest;
    } else if (verb == "quit") {
        step.kind = ScriptStep::Kind::Quit;
        if (!rest.empty()) return error = "quit takes nothing", false;
    } else {
        return error = "unknown step " + verb, false;
    }
    return true;
}

}  // namespace

// Steps are appended to what the caller passes in, and after an error those from the lines before
// it remain there.
bool ParseScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream lines(script);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // script.
        ++number;
        // type keeps the end of its line as written, so the carriage return of a CR LF line end
        // would otherwise be typed as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        ScriptStep step;
        step.line = number;
        step.source = trimmed;
        std::string why;
        if (!ParseLine(line, step, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

}  // namespace a2
