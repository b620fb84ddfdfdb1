// The emulator program: builds one machine from the files in the current
// directory and runs it until it ends.
#include <cstdio>
#include <string>

#include "core/host_files.h"
#include "core/startup.h"
#include "app/application.h"
#include "app/options.h"
#include "host/standard_streams.h"

int main(int argc, char** argv) {
    if (!a2::PrepareStandardStreams()) return a2::kExitFatalError;
    a2::Options options;
    std::string error;
    if (!a2::ParseOptions(argc, argv, options, error)) {
        const std::string text = a2::MessageLine(error) + "Try 'apple2 --help'.\n";
        a2::WriteStandardError(text.data(), text.size());
        return a2::kExitBadOption;
    }
    if (options.help) {
        std::fputs(a2::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(a2::VersionText().c_str(), stdout);
        return 0;
    }
    return a2::RunApplication(options);
}
