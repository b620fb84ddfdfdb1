// The trace file gathers lines in blocks that a thread of its own writes: every
// line arrives, in order, also across many blocks and when the reader of a
// pipe is slow; a write that fails is told when the file is closed.
#include "host/trace_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

// Lines of different lengths, so that no block ends on a line's end by luck.
std::string LineNumber(int n) { return std::to_string(n) + std::string(static_cast<size_t>(n % 61), '.'); }
constexpr int kLines = 200000;  // about 7 MB: several blocks

TEST(TraceFile, EveryLineArrivesInOrderAcrossBlocks) {
    test::TempDirectory dir;
    std::string path = (dir.path() / "trace.txt").string();
    std::string error;
    std::unique_ptr<TraceFile> file = TraceFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    file->Begin();
    for (int n = 0; n < kLines; ++n) file->WriteLine(LineNumber(n));
    ASSERT_TRUE(file->Close(error)) << error;
    std::ifstream in(path);
    std::string line;
    int n = 0;
    for (; std::getline(in, line); ++n)
        if (line != LineNumber(n)) FAIL() << "line " << n << " is " << line.substr(0, 40);
    EXPECT_EQ(n, kLines);
}

TEST(TraceFile, APipesSlowReaderGetsEveryLine) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
            received.append(buffer, static_cast<size_t>(got));
            if (received.size() % 64 == 0) std::this_thread::yield();
        }
        ::close(fds[0]);
    });
    std::string error;
    std::unique_ptr<TraceFile> file = TraceFile::Open("/dev/fd/" + std::to_string(fds[1]), error);
    ::close(fds[1]);
    ASSERT_TRUE(file) << error;
    std::string expected;
    for (int n = 0; n < kLines; ++n) {
        file->WriteLine(LineNumber(n));
        expected += LineNumber(n) + "\n";
    }
    EXPECT_TRUE(file->Close(error)) << error;
    reader.join();
    EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
}

TEST(TraceFile, AWriteThatFailsIsToldAtTheClose) {
    std::string error;
    std::unique_ptr<TraceFile> file = TraceFile::Open("/dev/full", error);
    ASSERT_TRUE(file) << error;
    for (int n = 0; n < kLines; ++n) file->WriteLine(LineNumber(n));
    EXPECT_FALSE(file->Close(error));
    EXPECT_EQ(error, "No space left on device");
}

}  // namespace
}  // namespace a2
