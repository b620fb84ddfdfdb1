/*
 * Turns script text into a list of steps, checking each line before anything is run. ParseScript
 * splits the text, skips blank and comment lines, and hands the others to ParseLine, which picks
 * the step by its first word and fills in the fields that step uses. Key names and typed
 * characters are looked up here, so the runner need not handle unknown ones. The first bad line
 * ends the parse, and steps from earlier lines stay in the caller's list.
 */
#include "platform/automation/script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace a2 {

namespace {

// Text of blanks alone gives an empty string, which ParseScript uses to recognise blank lines.
std::string Trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Nine digits at most, so the largest value, 999999999, fits a 32-bit int and stoi cannot
// overflow. Signs are refused, and value is left alone on failure.
bool ParseMilliseconds(const std::string& text, int& value) {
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
        // A backslash at the very end has nothing to escape and is an error.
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

// Splits at each plus sign, keeping the order: CTRL+C finds the sign at 4, takes CTRL, restarts at
// 5 and takes C as the last name.
bool ParseChord(const std::string& word, std::vector<PcKey>& chord) {
    size_t start = 0;
    for (;;) {
        size_t plus = word.find('+', start);
        std::string name = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        auto key = KeyByName(name);
        if (!key) return false;
        chord.push_back(*key);
        if (plus == std::string::npos) return true;
        start = plus + 1;
    }
}

// Takes the untrimmed line because type keeps trailing blanks. The error returns use the comma
// operator: they set the message and yield false.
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
        // Only one blank is skipped: "type  HI" with two blanks types a blank and then HI. A bare
        // "type" has no blank to skip and ends up as empty text, refused below.
        if (textStart < line.size()) ++textStart;
        if (!ResolveEscapes(line.substr(std::min(textStart, line.size())), step.text))
            return error = "bad escape in type text", false;
        if (step.text.empty()) return error = "type needs text", false;
        // TypeText uses the result of KeyForCharacter without testing it, so this check must stay
        // ahead of it.
        for (char c : step.text)
            if (!KeyForCharacter(c)) return error = std::string("no PC key types '") + c + "'", false;
        return true;
    }
    // A # starts a comment only after a blank, so a file name such as shot#1.png stays whole.
    if (size_t hash = rest.find(" #"); hash != std::string::npos) rest = Trim(rest.substr(0, hash));
    if (verb == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (!ParseMilliseconds(rest, step.milliseconds)) return error = "wait takes milliseconds", false;
    } else if (verb == "key") {
        step.kind = ScriptStep::Kind::Key;
        // Blanks separate chords and plus signs join keys: "key CTRL+C F1" gives two chords, the
        // first with two keys.
        std::istringstream words(rest);
        for (std::string word; words >> word;) {
            std::vector<PcKey> chord;
            if (!ParseChord(word, chord)) return error = "unknown key " + word, false;
            step.chords.push_back(chord);
        }
        if (step.chords.empty()) return error = "key needs key names", false;
    } else if (verb == "wait-screen") {
        step.kind = ScriptStep::Kind::WaitScreen;
        step.milliseconds = kDefaultWaitScreenMilliseconds;
        std::string text = rest;
        // Quotes keep a number as part of the text: "READY 10" in quotes followed by 2000 looks
        // for READY 10 for up to 2000 ms.
        if (!text.empty() && text.front() == '"') {
            size_t close = text.find('"', 1);
            if (close == std::string::npos) return error = "unclosed quote", false;
            std::string after = Trim(text.substr(close + 1));
            if (!after.empty() && !ParseMilliseconds(after, step.milliseconds))
                return error = "wait-screen limit must be milliseconds", false;
            text = text.substr(1, close - 1);
        } else if (size_t last = text.find_last_of(" \t"); last != std::string::npos) {
            // Without quotes a last word of digits is the limit: READY 10 looks for READY for 10
            // ms. In HELLO WORLD the last word is no number, so all of it is the text and the
            // default limit stays.
            int ms = 0;
            if (ParseMilliseconds(text.substr(last + 1), ms)) {
                step.milliseconds = ms;
                text = Trim(text.substr(0, last));
            }
        }
        if (text.empty()) return error = "wait-screen needs text", false;
        step.text = text;
    } else if (verb == "screen" || verb == "screenshot") {
        step.kind = verb == "screen" ? ScriptStep::Kind::Screen : ScriptStep::Kind::Screenshot;
        if (rest.empty()) return error = verb + " needs a file name", false;
        // The whole rest of the line is the name, so it may contain blanks.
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

bool ParseScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream lines(script);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // place in the file.
        ++number;
        // Lines may end in CR LF; type would otherwise take the CR as part of its text.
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
