/*
 * Serves 512-byte blocks out of an image file and keeps those the file refuses. DetectBlockLayout
 * works out where the blocks begin and how many there are; the other functions rely on those
 * values in the drive. A write goes into heldBlocks first and leaves it only once WriteHeldBlocks
 * has put it in the file, so reads look there before the file. Failures share reportedError, which
 * stops one lasting error from being told again and again.
 */
#include "cards/block_image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "cards/image_format.h"
#include "core/state_stream.h"

namespace a2 {

namespace {

// Callers take 0 as success, so a failure that left errno at 0 becomes EIO. They clear errno
// beforehand to keep an older error from being reported.
int LastError() { return errno != 0 ? errno : EIO; }

std::string ErrorText(int error) { return std::generic_category().message(error); }

// Reads or writes one block in the file; 0 or the host's error.
int ReadFromFile(BlockDrive& drive, uint16_t block, uint8_t* bytes) {
    errno = 0;
    // With dataOffset 64, block 3 starts at byte 64 + 3 * 512 = 1,600.
    if (!drive.file.Seek(drive.dataOffset + uint64_t{block} * kBlockBytes)) return LastError();
    long count = drive.file.ReadFully(bytes, kBlockBytes);
    if (count < 0) return LastError();
    // A block the file holds only in part is an error, though bytes may already have been partly
    // overwritten.
    if (count < kBlockBytes) return EIO;
    return 0;
}

int WriteToFile(BlockDrive& drive, uint16_t block, const uint8_t* bytes) {
    errno = 0;
    if (!drive.file.Seek(drive.dataOffset + uint64_t{block} * kBlockBytes)) return LastError();
    if (drive.file.Write(bytes, kBlockBytes) < 0) return LastError();
    return 0;
}

// A write cut short (a full file system) puts the block's old bytes back, so
// that it is all old or all new.
int WriteWhole(BlockDrive& drive, uint16_t block, const uint8_t* bytes) {
    std::array<uint8_t, kBlockBytes> old;
    // Without the old bytes there would be nothing to put back, so a block that cannot be read is
    // not written either.
    if (int error = ReadFromFile(drive, block, old.data())) return error;
    int error = WriteToFile(drive, block, bytes);
    if (error != 0) WriteToFile(drive, block, old.data());
    return error;
}

void Report(BlockDrive& drive, uint16_t block, const char* what, int error) {
    // Only the last error is remembered, for reads and writes alike: two errors that alternate are
    // told each time.
    if (error == drive.reportedError) return;
    drive.reportedError = error;
    Tell(drive.file.Path() + ": block " + std::to_string(block) + " " + what + ": " + ErrorText(error));
}


}  // namespace

void WriteHeldBlocks(BlockDrive& drive) {
    // A refused block does not stop the others from being tried.
    for (auto held = drive.heldBlocks.begin(); held != drive.heldBlocks.end();) {
        if (int error = WriteWhole(drive, held->first, held->second.data())) {
            Report(drive, held->first, "not written back", error);
            ++held;
        } else {
            held = drive.heldBlocks.erase(held);
        }
    }
    // Once nothing is held, the same error may be told again when it returns.
    if (drive.heldBlocks.empty()) drive.reportedError = 0;
}

uint32_t BlockImageChecksum(BlockDrive& drive) {
    std::vector<uint8_t> content;
    const int64_t size = drive.file.Size();
    if (size > 0 && drive.file.Seek(0)) {
        content.resize(static_cast<size_t>(size));
        long count = drive.file.ReadFully(content.data(), content.size());
        content.resize(count < 0 ? 0 : static_cast<size_t>(count));
    }
    for (const auto& [block, bytes] : drive.heldBlocks) {
        const uint64_t at = drive.dataOffset + uint64_t{block} * kBlockBytes;
        // A held block past the end grows the content, with zeros between: block 3 at offset 0
        // takes 1,024 bytes to 2,048.
        if (content.size() < at + kBlockBytes) content.resize(static_cast<size_t>(at + kBlockBytes));
        std::memcpy(content.data() + at, bytes.data(), kBlockBytes);
    }
    return Checksum(content.data(), content.size());
}

BlockLayout DetectBlockLayout(std::string_view name, HostFile& file, uint64_t size) {
    BlockLayout layout;
    uint64_t length = size;
    if (NameEndsWith(name, ".2mg") || NameEndsWith(name, ".2img") || StartsWithTwoImgMagic(file)) {
        ImageLayout header;
        if (!ReadTwoImgHeader(file, size, header)) {
            // dataOffset stays 0 and length the whole file, so the header's own bytes count as
            // part of block 0.
            layout.writeProtected = true;
            layout.warning = std::string(name) + ": no valid 2MG header; read as blocks, write-protected";
        } else if (header.format != &ProDosOrderFormat) {
            layout.usable = false;
            layout.warning = std::string(name) + ": a 2MG image of " + header.format->name +
                             ", not of ProDOS blocks; the drive is empty";
            return layout;
        } else {
            layout.dataOffset = header.dataOffset;
            layout.writeProtected = header.writeProtected;
            length = header.dataLength;
        }
    }
    const uint64_t whole = length / kBlockBytes;
    layout.blocks = static_cast<uint32_t>(std::min<uint64_t>(whole, kMostBlocks));
    // A file of 143,400 bytes gives 280 blocks with 40 bytes over, so it is locked. A bad header
    // has already locked the image, and its warning is kept.
    if (layout.warning.empty() && (length % kBlockBytes != 0 || whole > kMostBlocks)) {
        layout.writeProtected = true;
        layout.warning = std::string(name) + ": " + std::to_string(length) +
                         " bytes are no whole number of blocks up to 65,535; read as " +
                         std::to_string(layout.blocks) + " blocks, write-protected";
    }
    return layout;
}

uint8_t ReadBlock(BlockDrive& drive, uint16_t block, uint8_t* bytes) {
    if (!drive.present) return kBlockNoDevice;
    if (block >= drive.blocks) return kBlockIoError;
    if (auto held = drive.heldBlocks.find(block); held != drive.heldBlocks.end()) {
        std::memcpy(bytes, held->second.data(), kBlockBytes);
        return kBlockDone;
    }
    if (int error = ReadFromFile(drive, block, bytes)) {
        Report(drive, block, "not read", error);
        return kBlockIoError;
    }
    return kBlockDone;
}

uint8_t WriteBlock(BlockDrive& drive, uint16_t block, const uint8_t* bytes) {
    if (!drive.present) return kBlockNoDevice;
    if (drive.writeProtected) return kBlockWriteProtected;
    if (block >= drive.blocks) return kBlockIoError;
    drive.written = true;
    // Writing a block that is still held replaces its bytes, so the newest content is what gets
    // tried.
    std::memcpy(drive.heldBlocks[block].data(), bytes, kBlockBytes);
    WriteHeldBlocks(drive);
    // Checked at each write; once found, the content is saved again only at the end.
    if (drive.displacement.savedPath.empty()) SaveWhenDisplaced(drive.file, drive.displacement);
    // This is success even when the file refused the block, as ReadBlock will return the held
    // copy.
    return kBlockDone;
}

int WriteBlocksForExit(BlockDrive& drive) {
    if (!drive.present) return drive.displacement.files;
    WriteHeldBlocks(drive);
    if (drive.written) SaveWhenDisplaced(drive.file, drive.displacement);
    // The held blocks have just been tried, so if some remain this is the error of the last one
    // refused; it is given as the reason for all of them.
    const std::string reason = ErrorText(drive.reportedError);
    for (const auto& held : drive.heldBlocks)
        Tell(drive.file.Path() + ": block " + std::to_string(held.first) + " lost, not written back: " + reason);
    return static_cast<int>(drive.heldBlocks.size()) + drive.displacement.files;
}

}  // namespace a2
