// libFuzzer target: any nibble stream written through the floppy controller's
// write mode, on any track of a 16-sector DOS- or ProDOS-order, 13-sector or
// nibble image, must never crash, and each write-back may change only what
// the stream wrote. A sector's bytes may change only when the stream wrote
// into the sector's own fields (its address field through its last gap) or
// wrote an address field that names it; in a nibble image exactly the nibbles
// written change, but for a data field that no single write wrote whole,
// which keeps its old nibbles. The bytes of every other track stay as they were.
//
// The input: a format byte, then commands, each a byte and its operands:
//   0 T      step the head to track T % 40 (the step writes the track back)
//   1 A B    read (A * 256 + B) % 8192 nibbles
//   2 N ...  write the N latch values that follow
//   3 S ...  write sector S's address and data fields, the data from the bytes that follow
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cards/device_types.h"
#include "cards/drive_attach.h"
#include "cards/floppy_controller.h"
#include "core/io_page.h"
#include "core/machine.h"
#include "core/slots.h"

namespace {

using a2::DiskFormat;

struct Image {
    const char* name;
    const DiskFormat* format;
};

const Image kImages[] = {
    {"disk.dsk", &a2::SixteenSectorFormat},
    {"disk.po", &a2::ProDosOrderFormat},
    {"disk.d13", &a2::ThirteenSectorFormat},
    {"disk.nib", &a2::NibbleFormat},
};

std::filesystem::path Directory() {
    static const std::filesystem::path directory = [] {
        auto d = std::filesystem::temp_directory_path() / ("a2-disk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::ofstream(d / "Floppy.ROM", std::ios::binary) << std::string(256, '\x60');
        return d;
    }();
    return directory;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Any fixed bytes serve; a nibble image holds only disk bytes.
const std::vector<uint8_t>& StartingImage(const DiskFormat& format) {
    static std::vector<uint8_t> images[std::size(kImages)];
    size_t index = 0;
    while (kImages[index].format != &format) ++index;
    std::vector<uint8_t>& image = images[index];
    if (image.empty()) {
        image.resize(35 * format.trackBytes);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>((i * 131 + (i >> 9)) | (format.IsNibbles() ? 0x80 : 0));
    }
    return image;
}

bool Same(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t from, size_t to) {
    return to <= from || std::memcmp(a.data() + from, b.data() + from, to - from) == 0;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class DiskRun {
public:
    explicit DiskRun(const Image& image)
        : image_(image), path_(Directory() / image.name), file_(StartingImage(*image.format)) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file_.data()), static_cast<std::streamsize>(file_.size()));
        m_.memory.apple = a2::MapAppleMemory();
        m_.directory = Directory();
        a2::InstallDevice(m_, 6, a2::kDeviceFloppy);
        Drive().fileName = image.name;
        a2::AttachImage(m_, 6, 0);
        if (Drive().format != image.format || Drive().Has(a2::kWriteProtected)) __builtin_trap();
        Loaded();
    }

    void Step(uint8_t track) {
        int target = 2 * (track % 40);
        if (Drive().headPosition == target) return;
        while (Drive().headPosition != target) {
            int direction = target > Drive().headPosition ? 1 : 3;
            Switch(2 * ((Drive().lastPhase + direction) % 4) + 1);
        }
        Check();
        Loaded();
    }
    void Skip(int count) {
        for (int i = 0; i < count; ++i) Switch(a2::kSwitchShiftData);
    }
    void Write(const std::vector<uint8_t>& latches) {
        Switch(a2::kSwitchLoadLatch);
        Switch(a2::kSwitchReadMode);
        a2::IoPageWrite(m_, Address(a2::kSwitchWriteMode), 0xFF);
        for (uint8_t n : latches) {
            a2::IoPageWrite(m_, Address(a2::kSwitchLoadLatch), n);
            Switch(a2::kSwitchShiftData);
        }
        Switch(a2::kSwitchReadMode);
        dirty_ = Drive().Has(a2::kTrackDirty);
        written_.assign(Drive().nibbleTrack, Drive().nibbleTrack + image_.format->trackLength);
    }
    void WriteSector(uint8_t sector, Input& input) {
        uint8_t data[256], work[512], fields[600];
        for (auto& b : data) b = input.Next();
        const DiskFormat& format = image_.format->IsNibbles() ? a2::SixteenSectorFormat : *image_.format;
        uint8_t* end = a2::EncodeSector(format, Drive().Track(), sector, data, work, fields);
        Write({fields, end});
    }
    void End() {
        Switch(a2::kSwitchMotorOff);
        Check();
    }

private:
    a2::DriveState& Drive() { return static_cast<a2::FloppyControllerState&>(*m_.slots.card[6]).drives[0]; }
    uint16_t Address(int sw) const { return static_cast<uint16_t>(0xC0E0 + sw); }
    void Switch(int sw) { a2::IoPageRead(m_, Address(sw)); }

    // The track under the head as loaded, before anything is written to it.
    void Loaded() {
        Switch(a2::kSwitchShiftData);
        track_ = Drive().Track();
        loaded_.assign(Drive().nibbleTrack, Drive().nibbleTrack + image_.format->trackLength);
    }

    // After a write-back of track_: the file against the file before it.
    void Check() {
        const DiskFormat& format = *image_.format;
        const size_t trackBytes = format.trackBytes;
        std::vector<uint8_t> after = ReadFile(path_);
        if (Drive().HoldsUnwrittenData()) __builtin_trap();
        const size_t start = track_ * trackBytes;
        if (after.size() != std::max(file_.size(), dirty_ ? start + trackBytes : 0)) __builtin_trap();
        std::vector<uint8_t> before = file_;
        before.resize(after.size(), 0);
        const size_t end = std::min(after.size(), start + trackBytes);
        if (!Same(after, before, 0, std::min(start, after.size())) || !Same(after, before, end, after.size()))
            __builtin_trap();
        if (dirty_ && format.IsNibbles())
            for (size_t i = 0; i < trackBytes; ++i)
                if (after[start + i] != written_[i] && (after[start + i] != loaded_[i] || !InDataField(i)))
                    __builtin_trap();
        if (!dirty_ && !Same(after, before, start, end)) __builtin_trap();
        if (dirty_ && !format.IsNibbles())
            for (int s = 0; s < format.sectorsPerTrack; ++s)
                if (!Same(after, before, start + s * 256, start + s * 256 + 256) && !MayChange(s)) __builtin_trap();
        file_ = after;
        dirty_ = false;
    }

    // Whether nibble i of the written stream lies in a data field (its
    // prologue D5 AA AD up to the epilogue's DE AA), which keeps its old
    // nibbles when no single write wrote it whole.
    bool InDataField(size_t i) const {
        const size_t length = written_.size(), field = 3 + 86 + 256 + 1 + 2;
        for (size_t back = 0; back < field; ++back) {
            size_t at = (i + length - back) % length;
            if (written_[at] == 0xD5 && written_[(at + 1) % length] == 0xAA && written_[(at + 2) % length] == 0xAD)
                return true;
        }
        return false;
    }

    // Whether the stream wrote into image sector s's own fields, or wrote an
    // address field that names it.
    bool MayChange(int s) const {
        const DiskFormat& format = *image_.format;
        const int length = format.trackLength;
        const std::vector<uint8_t>& stream = written_;
        auto touched = [&](int i) { return stream[i % length] != loaded_[i % length]; };
        const int sectorLength = (length - 64) / format.sectorsPerTrack;
        for (int p = 0; p < format.sectorsPerTrack; ++p) {
            if (format.sectorSkew[p] != s) continue;
            for (int i = 64 + p * sectorLength; i < 64 + (p + 1) * sectorLength; ++i)
                if (touched(i)) return true;
        }
        for (int i = 0; i < length; ++i) {
            auto at = [&](int k) { return stream[(i + k) % length]; };
            if (at(0) != 0xD5 || at(1) != 0xAA || at(2) != format.addressMark) continue;
            int sector = ((at(7) << 1) | 1) & at(8);
            if (sector >= format.sectorsPerTrack || format.sectorSkew[sector] != s) continue;
            for (int k = 0; k < 9; ++k)
                if (touched(i + k)) return true;
        }
        return false;
    }

    const Image& image_;
    std::filesystem::path path_;
    a2::Machine m_;
    std::vector<uint8_t> file_;  // the file as it should be
    uint8_t track_ = 0;
    std::vector<uint8_t> loaded_;
    bool dirty_ = false;             // the track was written since it was loaded
    std::vector<uint8_t> written_;  // its nibbles then, before the write-back
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    DiskRun run(kImages[input.Next() % std::size(kImages)]);
    while (!input.Empty()) {
        switch (input.Next() % 4) {
            case 0: {
                uint8_t track = input.Next();
                run.Step(track);
                break;
            }
            case 1: {
                int count = input.Next() << 8;
                run.Skip((count | input.Next()) % 8192);
                break;
            }
            case 2: {
                std::vector<uint8_t> latches(input.Next());
                for (auto& n : latches) n = input.Next();
                run.Write(latches);
                break;
            }
            default: {
                uint8_t sector = input.Next();
                run.WriteSector(sector, input);
                break;
            }
        }
    }
    run.End();
    return 0;
}
