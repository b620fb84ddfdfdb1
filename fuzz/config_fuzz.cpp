// libFuzzer target: any bytes as Apple.INI must end in success or in one of the
// numbered fatal errors, never in a crash, a hang or a read past the text.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/configuration.h"
#include "core/machine.h"
#include "core/startup.h"
#include "host/serial/serial_port_set.h"

namespace {

// What every run shares: a directory with the ROM files the default devices
// load, and host serial ports for the serial cards.
struct FuzzHost {
    std::filesystem::path directory;
    a2::SerialPortSet ports{{"pty", "pty", "none", "none"}};

    FuzzHost() {
        directory = std::filesystem::temp_directory_path() / ("a2-config-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        WriteFile("Serial.ROM", std::string(2048, '\x60'));
        WriteFile("Floppy.ROM", std::string(256, '\x60'));
    }
    ~FuzzHost() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzHost host;
    host.WriteFile("Apple.INI", std::string(reinterpret_cast<const char*>(data), size));

    a2::Machine m;
    m.directory = host.directory;
    m.platform.serialPorts = &host.ports;
    m.memory.apple = a2::MapAppleMemory();
    try {
        a2::ReadConfiguration(m);
    } catch (const a2::ProgramExit& exit) {
        if (exit.code != a2::kExitFatalError) __builtin_trap();
    }
    return 0;
}
