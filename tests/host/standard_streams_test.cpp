// The real program with its standard streams closed, broken or stalled: the
// disk sector a program wrote reaches its image, nothing else does, and the run
// ends as it should.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/host/disk_writer_fixture.h"

namespace a2 {
namespace {

using test::DiskWriterDirectory;
using test::ProgramProcess;

TEST(StandardStreams, ClosedDescriptorNeverReceivesAFile) {
    // With a descriptor closed, the next file opened would take its number: the
    // program's console output or its messages would then land in the image.
    struct Case {
        const char* closing;
        const char* extraConfiguration;  // a fatal error raised after the image is open
        int status;
    } cases[] = {
        {"<&-", "", 0},
        {">&-", "", 0},
        {"2>&-", "[SLOT 7]\nTYPE=EMPTY\nBOGUS=1\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        DiskWriterDirectory disk(test::kPrintHelloAndExit);
        disk.dir.Write("Apple.INI", std::string(DiskWriterDirectory::kConfiguration) + c.extraConfiguration);
        std::string redirections = std::string(c.closing) + (c.closing[0] == '>' ? " 2>err.txt" : " >out.txt");
        EXPECT_EQ(test::RunProgramCommand(disk.dir.path(), DiskWriterDirectory::Command(redirections)), c.status);
        std::string expected = c.status == 0 ? disk.WrittenImage() : disk.OriginalImage();
        EXPECT_TRUE(disk.Image() == expected) << "what the program wrote, and nothing else, in the image";
        if (c.closing[0] == '<') {
            EXPECT_EQ(disk.dir.Read("out.txt"), "HELLO\n");
        }
    }
}

TEST(StandardStreams, ReaderThatGoesAwayCostsOnlyTheOutput) {
    DiskWriterDirectory disk(test::kPrintSixtyFourKilobytesAndExit);
    test::TestPipe output;
    ProgramProcess program(disk.dir.path(), DiskWriterDirectory::Command(output.Redirect(">") + " 2>err.txt"));
    output.CloseWriteEnd();
    EXPECT_EQ(output.Read(5, std::chrono::seconds(20)), "AAAAA");  // as `| head -c 5` reads
    output.CloseReadEnd();
    ASSERT_TRUE(program.Wait(std::chrono::seconds(30)));
    EXPECT_EQ(program.Status(), 0) << "not ended by SIGPIPE (141)";
    EXPECT_EQ(disk.dir.Read("err.txt"), "");
    EXPECT_TRUE(disk.Image() == disk.WrittenImage());
}

TEST(StandardStreams, ReaderThatStallsHoldsUpNeitherTheMachineNorTheTimeOut) {
    DiskWriterDirectory disk(test::kPrintForever);
    test::TestPipe output;
    auto start = std::chrono::steady_clock::now();
    ProgramProcess program(disk.dir.path(),
                           DiskWriterDirectory::Command("--timeout 1 " + output.Redirect(">") + " 2>err.txt"));
    output.CloseWriteEnd();
    // Nobody reads: the pipe fills up at once.
    ASSERT_TRUE(program.Wait(std::chrono::seconds(8))) << "the program hangs in a write";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(program.Status(), 1);
    EXPECT_EQ(disk.dir.Read("err.txt"), "apple2: timed out after 1 second\n");
    EXPECT_TRUE(disk.Image() == disk.WrittenImage());
}

}  // namespace
}  // namespace a2
