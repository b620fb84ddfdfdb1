// The real program short of memory (ulimit -v) or of descriptors (ulimit -n):
// a thread, a descriptor or a pseudo-terminal it cannot have is error 0 and an
// orderly end with status 3, never an abort.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/idle_rom.h"
#include "tests/support/program_process.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

// The sanitizers reserve far more address space than any limit below allows,
// and need descriptors of their own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class HostResources : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Apple.ROM", test::IdleRom());
        dir.Write("Serial.ROM", std::string(2048, '\x60'));
        // The serial card in slot 1 takes COM1, a pseudo-terminal.
        dir.Write("Apple.INI", "[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
        dir.Write("quit.script", "quit\n");
    }

    struct Outcome {
        int status = -1;
        std::string err;
    };
    Outcome RunLimited(const std::string& limit, const std::string& options = "") {
        // The shell's own redirections come before the limit.
        test::ProgramProcess program(dir.path(), "exec >out.txt 2>err.txt </dev/null; ulimit " + limit + "; exec " +
                                                     test::kApple2 + " --headless --no-audio --script quit.script --timeout 20 " +
                                                     options);
        Outcome outcome;
        EXPECT_TRUE(program.Wait(std::chrono::seconds(30))) << limit;
        outcome.status = program.Status();
        outcome.err = dir.Read("err.txt");
        return outcome;
    }

    // A run either succeeds, or ends with error 0 and at most one line saying
    // what could not be had; the machine may have started before (its notice
    // of COM1 comes first then). The dynamic loader may fail before the
    // program exists at all.
    static bool Orderly(const Outcome& outcome) {
        if (outcome.status == 0) return outcome.err.find("apple2") == std::string::npos;
        if (outcome.status == 127) return outcome.err.find("error while loading shared libraries") != std::string::npos;
        std::string err = outcome.err;
        if (err.rfind("COM1: /dev/pts/", 0) == 0) err.erase(0, err.find('\n') + 1);
        const std::string message = "Not enough memory for emulator\r\n";
        if (outcome.status != 3 || err.rfind(message, 0) != 0) return false;
        std::string rest = err.substr(message.size());
        return rest.empty() || (rest.rfind("apple2: ", 0) == 0 && rest.find('\n') == rest.size() - 1);
    }

    test::TempDirectory dir;
};

TEST_F(HostResources, ShortOfMemoryEveryRunEndsInOrder) {
    if (kSanitized) GTEST_SKIP() << "no address-space limit under a sanitizer";
    int errorZero = 0;
    for (int kilobytes = 25000; kilobytes <= 100000; kilobytes += 5000) {
        Outcome outcome = RunLimited("-v " + std::to_string(kilobytes));
        EXPECT_TRUE(Orderly(outcome)) << "ulimit -v " << kilobytes << ": status " << outcome.status << ", " << outcome.err;
        if (outcome.status == 3) ++errorZero;
    }
    EXPECT_GT(errorZero, 0) << "some limit is tight enough for a thread to fail";
}

TEST_F(HostResources, ShortOfDescriptorsEveryRunEndsInOrder) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer's runtime needs descriptors of its own";
    int pseudoTerminalMissing = 0;
    for (int descriptors = 4; descriptors <= 16; ++descriptors) {
        Outcome outcome = RunLimited("-n " + std::to_string(descriptors));
        // The script itself may be the file that cannot be opened.
        bool scriptUnread = outcome.status == 2 && outcome.err == "apple2: cannot read script quit.script\n";
        EXPECT_TRUE(Orderly(outcome) || scriptUnread)
            << "ulimit -n " << descriptors << ": status " << outcome.status << ", " << outcome.err;
        if (outcome.status == 3 && outcome.err.find("pseudo-terminal") != std::string::npos) ++pseudoTerminalMissing;
    }
    EXPECT_GT(pseudoTerminalMissing, 0) << "some limit leaves no descriptor for the pseudo-terminal";
}

TEST_F(HostResources, TraceRingTheHostCannotHoldIsErrorZero) {
    if (kSanitized) GTEST_SKIP() << "no address-space limit under a sanitizer";
    // 20 million instructions kept take some hundreds of megabytes.
    dir.Write("trace.txt", "as it was");
    Outcome outcome = RunLimited("-v 200000", "--trace trace.txt --trace-last 20000000");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err,
              "Not enough memory for emulator\r\napple2: cannot hold the last 20000000 instructions (--trace-last)\n");
    EXPECT_EQ(dir.Read("trace.txt"), "as it was") << "nothing written before";
}

}  // namespace
}  // namespace a2
