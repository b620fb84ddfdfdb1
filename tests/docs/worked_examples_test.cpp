// Every worked example of the README and docs/ run exactly as the documents
// write it, in a directory holding the build's ROMs and demo disk, with the
// build's apple2 on the PATH; what they print is compared with what the
// documents say. The marker convention is in tests/support/doc_examples.h.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/firmware/booted_machine.h"
#include "tests/support/doc_examples.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

namespace fs = std::filesystem;

// Turns the Markdown documents into one parameterised test per example. AllDocuments collects the
// examples and the marker errors, the suite is instantiated from the examples, and each test runs
// its blocks through the shell in a directory of its own. File blocks are written before the first
// run, and what the runs left is checked after the last one. Scripts and captured output live in a
// second directory, so an example that lists its directory does not see them. Marker errors do not
// stop the collecting; a test of their own reports them.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Documents {
    std::vector<DocExample> examples;
    std::vector<std::string> errors;
};

const Documents& AllDocuments() {
    // Filled on the first call, when the parameterised tests are registered, and then shared by
    // the tests.
    static const Documents documents = [] {
        Documents d;
        std::vector<fs::path> paths = {fs::path(APPLE2_SOURCE_DIR) / "README.md"};
        for (const auto& entry : fs::directory_iterator(fs::path(APPLE2_SOURCE_DIR) / "docs"))
            if (entry.path().extension() == ".md") paths.push_back(entry.path());
        // A directory iterator promises no order; sorting gives the examples the same order on
        // every machine.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            std::string name = fs::relative(path, APPLE2_SOURCE_DIR).string();
            for (DocExample& e : ReadDocExamples(name, ReadText(path), d.errors)) d.examples.push_back(std::move(e));
        }
        return d;
    }();
    return documents;
}

// Blanks at the ends of lines and blank lines at the end do not count.
std::vector<std::string> TrimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line goes. For "A  " it gives 0, and erasing from 1 keeps the A.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Ends the last line with a newline too, so a text without a final newline compares equal to one
// that has it.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class WorkedExample : public ::testing::TestWithParam<DocExample> {};

TEST_P(WorkedExample, RunsAsWrittenAndPrintsWhatTheDocumentSays) {
    const DocExample& example = GetParam();
    TempDirectory dir, harness;
    CopyDemoFiles(dir);
    // Files come first wherever they stand in the example, so a run may use one that the document
    // shows after it.
    for (const DocBlock& block : example.blocks)
        if (block.kind == DocBlock::Kind::File) {
            // For sub/x.script this makes sub; for a bare name the parent is the directory itself
            // and nothing is made.
            fs::create_directories((dir.path() / block.argument).parent_path());
            dir.Write(block.argument, block.text);
        }
    const std::string bin = fs::path(APPLE2_BINARY).parent_path().string();
    int runs = 0;
    for (const DocBlock& block : example.blocks) {
        if (block.kind != DocBlock::Kind::Run) continue;
        std::string script = "run" + std::to_string(++runs) + ".sh";
        harness.Write(script, block.text);
        // The cd holds for this one shell, so each run starts in the example's directory again,
        // with the files earlier runs left there. The >> gathers the output of all runs in order.
        // A run that hangs is ended by timeout with status 124, which fails the check below, and
        // /dev/null gives a program that reads its input an end of file instead of a wait.
        std::string command = "cd '" + dir.path().string() + "' && PATH='" + bin + "':\"$PATH\" timeout 120 bash '" +
                              (harness.path() / script).string() + "' >>'" + (harness.path() / "out.txt").string() +
                              "' 2>>'" + (harness.path() / "err.txt").string() + "' </dev/null";
        int status = std::system(command.c_str());
        // std::system returns a wait status, so the exit code counts only if WIFEXITED holds. A
        // failed run ends the test here, before later runs and the comparisons.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "run " << runs << " ended with " << status << ":\n" << block.text << harness.Read("err.txt");
    }
    std::string expectedOut;
    // Output is compared only if the document shows some. Several stdout blocks are joined and
    // compared with the output of all runs together, not run by run.
    bool checksOut = false;
    for (const DocBlock& block : example.blocks) {
        if (block.kind == DocBlock::Kind::Stdout) {
            checksOut = true;
            expectedOut += block.text;
        } else if (block.kind == DocBlock::Kind::Lines) {
            std::vector<std::string> held = TrimmedLines(dir.Read(block.argument));
            auto at = held.begin();
            for (const std::string& line : TrimmedLines(block.text)) {
                // The search goes on from the last match, so the lines must come in order but
                // others may stand between them: in a file of A, B, C the block A, C passes and C,
                // A fails.
                at = std::find(at, held.end(), line);
                ASSERT_NE(at, held.end()) << block.argument << " lacks, in its place, the line\n" << line << "\n"
                                          << "it holds:\n" << Joined(held);
                // Stepping past the match makes a line given twice need two copies in the file.
                ++at;
            }
        }
    }
    if (checksOut) {
        EXPECT_EQ(Joined(TrimmedLines(harness.Read("out.txt"))), Joined(TrimmedLines(expectedOut)))
            << harness.Read("err.txt");
    }
}

// GoogleTest takes only letters, digits and underscores here, so docs/a.md with example one
// becomes docs_a_md_one. Names must still differ after that, as duplicates are refused.
std::string ExampleName(const ::testing::TestParamInfo<DocExample>& info) {
    std::string name = info.param.document + "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Documents, WorkedExample, ::testing::ValuesIn(AllDocuments().examples), ExampleName);

TEST(WorkedExamples, EveryMarkerNamesACodeBlockAndEveryExampleRuns) {
    for (const std::string& error : AllDocuments().errors) ADD_FAILURE() << error;
    // An empty list would leave the suite above without a case that could fail.
    EXPECT_FALSE(AllDocuments().examples.empty());
}

TEST(WorkedExamples, MarkersNameTheBlockAfterThem) {
    std::vector<std::string> errors;
    std::vector<DocExample> examples = ReadDocExamples("a.md",
                                                       "Text.\n"
                                                       "<!-- example one: file x.script -->\n"
                                                       "\n"
                                                       "    wait 1\n"
                                                       "\n"
                                                       "      quit\n"
                                                       "\n"
                                                       "More text.\n"
                                                       "<!-- example two: run -->\n"
                                                       "```sh\n"
                                                       "apple2 --version\n"
                                                       "```\n"
                                                       "<!-- example one: run -->\n"
                                                       "    apple2\n"
                                                       "<!-- example one: lines out.txt -->\n"
                                                       "    A\n"
                                                       "<!-- example one: stdout -->\n"
                                                       "Not a block.\n"
                                                       "<!-- example three: shell -->\n"
                                                       "<!-- example three: run x -->\n"
                                                       "<!-- example three: file -->\n"
                                                       "<!-- example three run -->\n",
                                                       errors);
    // All markers of example three are bad, so it makes no example.
    ASSERT_EQ(examples.size(), 2u);
    EXPECT_EQ(examples[0].name, "one");
    // Example one is gathered from both sides of example two; its stdout marker, followed by plain
    // text, adds no block.
    ASSERT_EQ(examples[0].blocks.size(), 3u);
    EXPECT_EQ(examples[0].blocks[0].kind, DocBlock::Kind::File);
    EXPECT_EQ(examples[0].blocks[0].argument, "x.script");
    // Four blanks of indent are taken off and the rest kept, so quit keeps two. The blank line
    // inside the block stays, the one after it goes.
    EXPECT_EQ(examples[0].blocks[0].text, "wait 1\n\n  quit\n");
    EXPECT_EQ(examples[0].blocks[1].kind, DocBlock::Kind::Run);
    EXPECT_EQ(examples[0].blocks[2].kind, DocBlock::Kind::Lines);
    EXPECT_EQ(examples[0].blocks[2].argument, "out.txt");
    EXPECT_EQ(examples[1].blocks[0].text, "apple2 --version\n");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "a.md line 17: no code block after the marker",
                          "a.md line 19: unknown kind shell",
                          "a.md line 20: run takes nothing",
                          "a.md line 21: file takes one path",
                          "a.md line 22: a marker is <!-- example NAME: KIND [ARGUMENT] -->",
                      }));
}

}  // namespace
}  // namespace a2::test
