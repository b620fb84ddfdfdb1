#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The program run in an empty directory reports the missing ROM and exits 0.
TEST(StartUpProgram, MissingSystemRomInEmptyDirectory) {
    auto dir = std::filesystem::temp_directory_path() / ("a2-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string command = "cd '" + dir.string() + "' && '" APPLE2_BINARY "' >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(dir / "err.txt"), "Missing system ROM file\r\n");
    EXPECT_EQ(ReadAll(dir / "out.txt"), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
