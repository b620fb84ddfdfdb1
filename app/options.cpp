/*
 * Turns the command line into an Options record, and supplies the help and version texts that main
 * prints. ParseOptions walks the arguments from left to right, stores what it accepts and stops at
 * the first bad one with a message in error. Number ranges, keywords and address syntax are
 * checked here, while files are opened later, by Run. Checks that involve two options wait until
 * every argument has been read, so options may come in either order.
 */
#include "app/options.h"

#include <cstdlib>
#include <string_view>

#include "core/clock.h"
#include "core/program_version.h"
#include "automation/hex_number.h"

namespace a2 {

namespace {

// A ring of this many instructions takes some 200 MB.
constexpr long kMostTracedInstructions = 20'000'000;

// Accepts a whole decimal number from low to high and leaves value untouched on failure. The end
// pointer must reach the terminator, so "12x" is refused. A number too large for long comes back
// from strtol as the largest or smallest long, which the range test refuses as long as the bounds
// lie inside those extremes.
bool ParseInt(const std::string& text, long low, long high, long& value) {
    // strtol gives 0 for an empty text and leaves end on the terminator, so without this test
    // "--slowdown=" would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

// Returns false with error set at the first argument it cannot take; options may then be partly
// filled, and main exits without using it. A repeated single-valued option overwrites the earlier
// value, while images, hard disks, loads, label files and debug files add up in the order given.
// The failure lines use the comma operator: the message is assigned first, then false is returned.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Words that are no options name disk images; "--" ends the options.
        if (arg == "--" && !optionsEnded) {
            // From here on even a word with a leading dash names an image: after "--", the
            // argument "-a.dsk" is a disk image, and a second "--" would be one too.
            optionsEnded = true;
            continue;
        }
        // The empty test comes before the look at the first character, so an empty argument counts
        // as an image name. A lone "-" falls through to the options and ends as an unknown one.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            // The limit is tested before the push, so the third image fails and the first two keep
            // their order, drive 1 then drive 2.
            if (options.images.size() == 2) return error = "at most two disk images (drives 1 and 2)", false;
            options.images.push_back(arg);
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Splits "--name=value" at the first equals sign, so the value may hold more of them:
        // "--labels=a=b" gives the name "--labels" and the value "a=b". Searching backwards from
        // position 0 makes rfind a plain prefix test. Single-dash words are not split.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Fetches the option's value, either the part after the equals sign or the following
        // argument. In the second case it advances the loop's own index, so that the value is not
        // parsed again as an option or an image. The value is taken as it stands, even with a
        // leading dash, which is how "--script -" can name standard input.
        auto next = [&](std::string& out) {
            if (hasValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, and main looks at the flag once everything has parsed,
            // so a bad option later on the line still gives the error instead of the help.
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--dir") {
            if (!next(options.directory)) return false;
            if (options.directory.empty()) return error = "--dir takes a directory", false;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-audio") {
            options.audio = false;
        } else if (arg == "--scale") {
            if (!next(v)) return false;
            if (!ParseInt(v, 1, 16, n)) return error = "--scale takes a number from 1 to 16", false;
            options.scale = static_cast<int>(n);
        } else if (arg == "--adapter") {
            if (!next(v)) return false;
            if (v == "ega-enhanced") options.adapter = AdapterChoice::EgaEnhanced;
            else if (v == "ega") options.adapter = AdapterChoice::Ega;
            else if (v == "cga") options.adapter = AdapterChoice::Cga;
            else if (v == "monitor") options.adapter = AdapterChoice::Monitor;
            else return error = "--adapter takes ega-enhanced, ega, cga or monitor", false;
        } else if (arg == "--monitor") {
            if (!next(v)) return false;
            if (v == "colour" || v == "color") options.monitor = MonitorKind::Colour;
            else if (v == "green") options.monitor = MonitorKind::Green;
            else if (v == "amber") options.monitor = MonitorKind::Amber;
            else if (v == "white") options.monitor = MonitorKind::White;
            else return error = "--monitor takes colour, green, amber or white", false;
        } else if (arg == "--screenshot") {
            if (!next(options.screenshot)) return false;
        } else if (arg == "--slowdown") {
            if (!next(v)) return false;
            if (!ParseInt(v, 0, 65535, n)) return error = "--slowdown takes a number from 0 to 65535", false;
            // The range above is exactly that of uint16_t, so the cast loses nothing.
            options.slowdown = static_cast<uint16_t>(n);
        } else if (arg == "--speed") {
            if (!next(v)) return false;
            // The keywords are tried before the number. When the option is absent, speed stays
            // unset and Run chooses: real speed with a window, the maximum without one.
            if (v == "real") options.speed = kRealSpeed;
            else if (v == "max") options.speed = kMaxSpeed;
            else if (ParseInt(v, 10, 1000, n)) options.speed = static_cast<unsigned>(n);
            else return error = "--speed takes real, max or a per cent from 10 to 1000", false;
        } else if (arg == "--cpu") {
            if (!next(v)) return false;
            if (v == "debug") options.cpuChip = CpuChip::Debug;
            else if (v == "65c02") options.cpuChip = CpuChip::W65C02;
            else if (v == "6502") options.cpuChip = CpuChip::Nmos6502;
            else return error = "--cpu takes debug, 65c02 or 6502", false;
        } else if (arg == "--timing") {
            if (!next(v)) return false;
            if (v == "exact") options.exactDiskTiming = true;
            else if (v == "immediate") options.exactDiskTiming = false;
            else return error = "--timing takes exact or immediate", false;
        } else if (arg == "--joystick") {
            if (!next(v)) return false;
            // The number is parsed for its range alone; the text itself is stored, so that "none"
            // and a number travel in the same field.
            if (v != "none" && !ParseInt(v, 0, 255, n)) return error = "--joystick takes a number or none", false;
            options.joystick = v;
        } else if (arg.size() == 6 && arg.rfind("--com", 0) == 0 && arg[5] >= '1' && arg[5] <= '4') {
            if (!next(options.com[arg[5] - '1'])) return false;
            if (options.com[arg[5] - '1'].empty()) return error = arg + " takes pty, none or a device path", false;
        } else if (arg == "--hard-disk" || (arg.size() == 12 && arg.rfind("--hard-disk", 0) == 0 && arg[11] >= '1' &&
                                              arg[11] <= '7')) {
            // The bare option is 11 characters long, so a twelfth is the slot digit:
            // "--hard-disk5" means slot 5, and "--hard-disk" means slot 7.
            const int slot = arg.size() == 12 ? arg[11] - '0' : 7;
            if (!next(v)) return false;
            if (v.empty()) return error = arg + " takes an image file", false;
            int inSlot = 0;
            // Images are counted per slot, not per spelling: "--hard-disk a --hard-disk7 b" fills
            // both drives of slot 7, and a third image for that slot is refused.
            for (const auto& image : options.hardDisks) inSlot += image.slot == slot;
            if (inSlot == 2) return error = "at most two hard disk images in slot " + std::to_string(slot), false;
            options.hardDisks.push_back({slot, v});
        } else if (arg.size() == 7 && arg.rfind("--slot", 0) == 0 && arg[6] >= '0' && arg[6] <= '7') {
            if (!next(v)) return false;
            if (v != "empty") return error = arg + " takes empty", false;
            // One bit for each slot: "--slot3 empty" sets 1 << 3, which is 8. Run tests the same
            // bits for slots 0 to 7, so the two must stay in step.
            options.emptySlots |= static_cast<uint8_t>(1 << (arg[6] - '0'));
        } else if (arg == "--load") {
            if (!next(v)) return false;
            // The last at sign separates file from address, so a file name may contain one:
            // "a@b@300" loads "a@b" at hexadecimal 300. A sign at position 0 would leave no file
            // name and is refused.
            auto at = v.rfind('@');
            LoadRequest load;
            if (at == std::string::npos || at == 0 || !ParseHex16(v.substr(at + 1), load.address))
                return error = "--load takes FILE@ADDR with a hexadecimal address", false;
            // ReadLoads computes its size limit as 0xC000 less this address, so the bound keeps
            // that limit at 1 or more; BFFF leaves room for one byte.
            if (load.address >= 0xC000) return error = "--load takes an address below C000 (RAM ends at BFFF)", false;
            load.file = v.substr(0, at);
            options.loads.push_back(load);
        } else if (arg == "--run") {
            if (!next(v)) return false;
            uint16_t address = 0;
            if (!ParseHex16(v, address)) return error = "--run takes a hexadecimal address", false;
            options.runAddress = address;
        } else if (arg == "--labels") {
            if (!next(v)) return false;
            if (v.empty()) return error = "--labels takes a label file", false;
            options.labelFiles.push_back(v);
        } else if (arg == "--debug-info") {
            if (!next(v)) return false;
            if (v.empty()) return error = "--debug-info takes a debug file", false;
            options.debugInfoFiles.push_back(v);
        } else if (arg == "--trace-source") {
            options.traceSource = true;
        } else if (arg == "--trace") {
            if (!next(options.traceFile)) return false;
            if (options.traceFile.empty()) return error = "--trace takes a file name", false;
        } else if (arg == "--trace-last") {
            if (!next(v)) return false;
            // Starting at 1 leaves 0 free to mean that the option was not given, which the check
            // after the loop relies on.
            if (!ParseInt(v, 1, kMostTracedInstructions, n))
                return error = "--trace-last takes a number from 1 to " + std::to_string(kMostTracedInstructions), false;
            options.traceLast = static_cast<size_t>(n);
        } else if (arg == "--script") {
            if (!next(options.script)) return false;
        } else if (arg == "--state") {
            // An empty name passes here and acts as if the option were absent, since Run reads a
            // state file when the name is not empty.
            if (!next(options.state)) return false;
        } else if (arg == "--state-force") {
            options.stateForce = true;
        } else if (arg == "--timeout") {
            if (!next(v)) return false;
            char* end = nullptr;
            double seconds = std::strtod(v.c_str(), &end);
            // An empty text needs its own test because strtod would stop at the terminator without
            // reading anything. The negated comparison also refuses "nan", which a plain seconds
            // <= 0 would let through.
            if (v.empty() || *end != '\0' || !(seconds > 0)) return error = "--timeout takes a number of seconds", false;
            options.timeoutSeconds = seconds;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // These two checks stand after the loop so that "--trace-last 100 --trace out" works as well
    // as the reverse order.
    if (options.traceLast != 0 && options.traceFile.empty()) return error = "--trace-last needs --trace FILE", false;
    if (options.traceSource && options.traceFile.empty()) return error = "--trace-source needs --trace FILE", false;
    return true;
}

// The text is written by hand, apart from the checks in ParseOptions, so a changed range, keyword
// or default has to be changed in both places, such as the 10-1000 of --speed. The adjacent
// literals join into one string, and each line carries its own newline.
std::string UsageText() {
    return "Usage: apple2 [OPTION]... [IMAGE1 [IMAGE2]]\n"
           "Emulates an Apple ][ with a 65C02. Its files (Apple.ROM, Apple.INI, Floppy.ROM,\n"
           "Serial.ROM, the disk and cartridge images Apple.INI names) are looked for in the\n"
           "current directory, then $XDG_CONFIG_HOME/apple2 (~/.config/apple2), then the\n"
           "installed share/apple2, file by file.\n"
           "IMAGE1 and IMAGE2 are disk images for drives 1 and 2 of the highest-numbered\n"
           "disk controller, in place of the names from Apple.INI or Floppy6A.dsk and\n"
           "Floppy6B.dsk (.dsk, .do, .po, .d13, .nib, .2mg, .woz).\n"
           "\n"
           "Files:\n"
           "  --dir DIR              look for the machine's files in DIR only\n"
           "  --hard-disk FILE       a ProDOS block image (.hdv, .po, .2mg) for drive 1 of a\n"
           "                         hard disk card in slot 7 (--hard-diskN: in slot N,\n"
           "                         1-7); given twice, the second is drive 2\n"
           "  --timing exact|immediate\n"
           "                         sector and nibble images in every disk controller\n"
           "                         turn in time, as a WOZ image does, or give each read\n"
           "                         the next nibble at once (the default); in place of\n"
           "                         Apple.INI's TIMING\n"
           "Display:\n"
           "  --headless             no window (also when no display is available)\n"
           "  --scale N              window scale factor (default: the largest that fits)\n"
           "  --adapter KIND         ega-enhanced (default), ega, cga, or monitor (the Apple's picture\n"
           "                         as a monitor shows it)\n"
           "  --monitor KIND         the monitor rendering's monitor: colour (default), green, amber\n"
           "                         or white\n"
           "  --screenshot FILE.png  write the screen as a PNG file when the program ends\n"
           "Speed:\n"
           "  --speed real|max|N     the real machine's 1.02 MHz (the default in a\n"
           "                         window), as fast as the host allows (the default\n"
           "                         headless), or N per cent of the real speed (10-1000)\n"
           "Processor:\n"
           "  --cpu debug|65c02|6502 the debugging processor (the default: an undefined\n"
           "                         opcode enters the debugger), an exact WDC 65C02, or\n"
           "                         the NMOS 6502 of the Apple ][+ with its undocumented\n"
           "                         opcodes; in place of Apple.INI's [CPU] CHIP\n"
           "Keyboard, sound and game port:\n"
           "  --slowdown N           starting slowdown count (F7 adds, F6 takes away)\n"
           "  --no-audio             no sound\n"
           "  --joystick N|none      host joystick number N stands behind the game port\n"
           "Serial ports:\n"
           "  --com1 ... --com4 X    pty (a pseudo-terminal; default for COM1), none\n"
           "                         (default for COM2-COM4) or a serial device path\n"
           "Slots:\n"
           "  --slot0 ... --slot7 empty\n"
           "                         no default card in the slot (slot 1's serial card,\n"
           "                         say); a SLOT section of Apple.INI still installs one\n"
           "Debugger:\n"
           "  --labels FILE          names from an ld65 label file (ld65 -Ln FILE) for the\n"
           "                         debugger and the trace; may be repeated\n"
           "  --debug-info FILE      source lines and names from an ld65 debug file\n"
           "                         (cl65 -g ... -Wl --dbgfile,FILE); may be repeated\n"
           "  --trace FILE           write every instruction run to FILE (- for standard\n"
           "                         output), or those from a script's trace on to its\n"
           "                         trace off\n"
           "  --trace-last N         keep only the last N instructions and write them at the end\n"
           "  --trace-source         name each new source line of the debug files in the trace\n"
           "Automation:\n"
           "  --load FILE@ADDR       copy FILE into memory at hexadecimal ADDR before reset\n"
           "  --run ADDR             start at hexadecimal ADDR instead of the reset vector\n"
           "  --script FILE          run the steps in FILE (- for standard input)\n"
           "  --timeout SECONDS      end the run with status 1 if it still runs then\n"
           "Saved states:\n"
           "  --state FILE           start from the state saved in FILE (F3, save-state)\n"
           "                         instead of the reset\n"
           "  --state-force          take a state's disk images even if they changed since\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n";
}

// The newline is added here because main prints the text with fputs, which adds none.
std::string VersionText() { return std::string(kProgramVersion) + "\n"; }

}  // namespace a2
