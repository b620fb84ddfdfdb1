// The worked examples of the README and docs/, read from the documents
// themselves. A runnable example is marked by HTML comments, each just before
// the code block it names (indented by four blanks, or fenced with ```):
//
//   <!-- example NAME: file PATH -->  the block is written to PATH
//   <!-- example NAME: run -->        the block is run by bash
//   <!-- example NAME: stdout -->     what the runs write on standard output
//   <!-- example NAME: lines FILE --> lines FILE holds, in this order
//
// The blocks of one NAME in one document make one example, whatever their
// order in the text: its files are written, its runs run in the order written,
// then its outputs are compared.
#pragma once
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace a2::test {

struct DocBlock {
    enum class Kind { File, Run, Stdout, Lines };
    Kind kind;
    std::string argument;  // File and Lines: the path
    std::string text;      // the block's lines, each ended by a newline
};

struct DocExample {
    std::string document, name;
    std::vector<DocBlock> blocks;
};

inline void PrintTo(const DocExample& example, std::ostream* out) { *out << example.document << ": " << example.name; }

namespace doc_examples_detail {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The code block starting at line i (blank lines before it skipped); false when there is none.
inline bool ReadBlock(const std::vector<std::string>& lines, size_t i, std::string& text) {
    while (i < lines.size() && Blank(lines[i])) ++i;
    if (i == lines.size()) return false;
    std::vector<std::string> body;
    if (lines[i].rfind("```", 0) == 0) {
        for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) body.push_back(lines[i]);
        if (i == lines.size()) return false;
    } else if (lines[i].rfind("    ", 0) == 0) {
        for (; i < lines.size() && (lines[i].rfind("    ", 0) == 0 || Blank(lines[i])); ++i)
            body.push_back(Blank(lines[i]) ? "" : lines[i].substr(4));
        while (!body.empty() && body.back().empty()) body.pop_back();
    } else {
        return false;
    }
    for (const std::string& line : body) text += line + "\n";
    return true;
}

}  // namespace doc_examples_detail

// The examples of one document's text; a marker that is malformed or stands
// before no code block is told in errors.
inline std::vector<DocExample> ReadDocExamples(const std::string& document, const std::string& text,
                                               std::vector<std::string>& errors) {
    using namespace doc_examples_detail;
    std::vector<DocExample> examples;
    std::vector<std::string> lines = Lines(text);
    const std::string open = "<!-- example ", close = " -->";
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind(open, 0) != 0) continue;
        std::string where = document + " line " + std::to_string(i + 1);
        size_t colon = line.find(": ");
        if (colon == std::string::npos || line.size() < open.size() + close.size() ||
            line.compare(line.size() - close.size(), close.size(), close) != 0) {
            errors.push_back(where + ": a marker is <!-- example NAME: KIND [ARGUMENT] -->");
            continue;
        }
        std::string name = line.substr(open.size(), colon - open.size());
        std::istringstream words(line.substr(colon + 2, line.size() - close.size() - colon - 2));
        std::string kind, argument, extra;
        words >> kind >> argument >> extra;
        DocBlock block;
        bool takesArgument = kind == "file" || kind == "lines";
        if (kind == "file") block.kind = DocBlock::Kind::File;
        else if (kind == "run") block.kind = DocBlock::Kind::Run;
        else if (kind == "stdout") block.kind = DocBlock::Kind::Stdout;
        else if (kind == "lines") block.kind = DocBlock::Kind::Lines;
        else {
            errors.push_back(where + ": unknown kind " + kind);
            continue;
        }
        if (takesArgument == argument.empty() || !extra.empty()) {
            errors.push_back(where + ": " + kind + (takesArgument ? " takes one path" : " takes nothing"));
            continue;
        }
        block.argument = argument;
        if (!ReadBlock(lines, i + 1, block.text)) {
            errors.push_back(where + ": no code block after the marker");
            continue;
        }
        DocExample* example = nullptr;
        for (DocExample& e : examples)
            if (e.name == name) example = &e;
        if (!example) example = &examples.emplace_back(DocExample{document, name, {}});
        example->blocks.push_back(block);
    }
    for (const DocExample& e : examples) {
        bool runs = false;
        for (const DocBlock& b : e.blocks) runs = runs || b.kind == DocBlock::Kind::Run;
        if (!runs) errors.push_back(e.document + ": example " + e.name + " has no run");
    }
    return examples;
}

}  // namespace a2::test
