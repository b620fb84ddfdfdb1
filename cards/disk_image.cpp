#include "cards/disk_image.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/machine.h"

namespace a2 {

namespace {

CodecBuffers& Buffers(Machine& m) {
    return static_cast<FloppySharedState&>(*m.slots.sharedByType[kDeviceFloppy]).buffers;
}

uint64_t TrackOffset(const DriveState& drive, uint8_t track) {
    return static_cast<uint64_t>(track) * drive.format->trackBytes;
}

// The host's error for the failed call, never 0.
int LastError() { return errno != 0 ? errno : EIO; }

// Reads the track's bytes as they are in the file; bytes past its end are
// zeros. Returns 0, or the host's error.
int ReadTrackBytes(DriveState& drive, uint8_t track, uint8_t* bytes) {
    errno = 0;
    if (!drive.file.Seek(TrackOffset(drive, track))) return LastError();
    long count = drive.file.ReadFully(bytes, drive.format->trackBytes);
    if (count < 0) return LastError();
    std::memset(bytes + count, 0, drive.format->trackBytes - static_cast<size_t>(count));
    return 0;
}

int WriteTrackBytes(DriveState& drive, uint8_t track, const uint8_t* bytes) {
    errno = 0;
    if (!drive.file.Seek(TrackOffset(drive, track))) return LastError();
    if (drive.file.Write(bytes, drive.format->trackBytes) < 0) return LastError();
    return 0;
}

// Sectors that the nibbles do not hold keep the bytes the file has for them.
int WriteNibbles(Machine& m, DriveState& drive, uint8_t track, const uint8_t* nibbles) {
    CodecBuffers& buffers = Buffers(m);
    if (int error = ReadTrackBytes(drive, track, buffers.trackData)) return error;
    DenibblizeTrack(*drive.format, nibbles, buffers);
    return WriteTrackBytes(drive, track, buffers.trackData);
}

void ReportFailure(DriveState& drive, uint8_t track, int error) {
    if (error == drive.reportedError) return;
    drive.reportedError = error;
    std::string line = drive.file.Path() + ": track " + std::to_string(track) +
                       " not written back: " + std::generic_category().message(error) + "\n";
    WriteStandardError(line.data(), line.size());
}

void ForgetReportWhenAllWritten(DriveState& drive) {
    if (!drive.Has(kTrackDirty) && drive.unwrittenTracks.empty()) drive.reportedError = 0;
}

bool EndsWithD13(std::string_view name) {
    constexpr std::string_view kExtension = ".d13";
    if (name.size() < kExtension.size()) return false;
    std::string_view tail = name.substr(name.size() - kExtension.size());
    for (size_t i = 0; i < kExtension.size(); ++i)
        if (static_cast<char>(tail[i] | 0x20) != kExtension[i]) return false;
    return true;
}

}  // namespace

bool IsThirteenSectorImage(std::string_view fileName, uint64_t size) {
    constexpr uint64_t kThirteenSectorImageSize = 35 * 3328;
    return EndsWithD13(fileName) || size == kThirteenSectorImageSize;
}

void AttachImage(Machine& m, DriveState& drive) {
    namespace fs = std::filesystem;
    drive.Clear(kDiskPresent | kWriteProtected | kFormat13);
    drive.format = &SixteenSectorFormat;
    fs::path path = m.directory / drive.fileName;
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) return;

    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    bool writable = (fs::status(path, ignored).permissions() & kAnyWrite) != fs::perms::none;
    if (writable) drive.file = HostFile::OpenForReadingAndWriting(m.directory, drive.fileName);
    if (!drive.file.IsOpen()) {
        drive.file = HostFile::OpenForReading(m.directory, drive.fileName);
        if (!drive.file.IsOpen()) return;
        drive.Set(kWriteProtected);
    }
    drive.Set(kDiskPresent);

    uint64_t size = fs::file_size(path, ignored);
    if (IsThirteenSectorImage(drive.fileName, size)) {
        drive.Set(kFormat13);
        drive.format = &ThirteenSectorFormat;
    }
}

void LoadTrack(Machine& m, DriveState& drive) {
    uint8_t track = drive.Track();
    const size_t length = drive.format->trackLength;
    if (drive.Has(kTrackDirty) && drive.nibbleTrackNumber != track) {
        FlushTrack(m, drive);
        if (drive.Has(kTrackDirty)) {
            drive.unwrittenTracks[drive.nibbleTrackNumber].assign(drive.nibbleTrack, drive.nibbleTrack + length);
            drive.Clear(kTrackDirty);
        }
    }
    if (drive.Has(kTrackDirty)) {  // this track's newest nibbles, not yet in the file
        drive.Set(kTrackLoaded);
        return;
    }
    if (auto held = drive.unwrittenTracks.find(track); held != drive.unwrittenTracks.end()) {
        std::memcpy(drive.nibbleTrack, held->second.data(), length);
        drive.unwrittenTracks.erase(held);
        drive.nibbleTrackNumber = track;
        drive.Set(kTrackLoaded | kTrackDirty);
        return;
    }
    CodecBuffers& buffers = Buffers(m);
    if (ReadTrackBytes(drive, track, buffers.trackData) != 0) return;
    NibblizeTrack(*drive.format, track, buffers, drive.nibbleTrack);
    drive.nibbleTrackNumber = track;
    drive.Set(kTrackLoaded);
}

void FlushTrack(Machine& m, DriveState& drive) {
    // A protected disk takes no writes; the nibbles written are dropped.
    if (drive.Has(kWriteProtected)) {
        drive.Clear(kTrackDirty);
        return;
    }
    if (int error = WriteNibbles(m, drive, drive.nibbleTrackNumber, drive.nibbleTrack)) {
        ReportFailure(drive, drive.nibbleTrackNumber, error);
        return;
    }
    drive.Clear(kTrackDirty);
    ForgetReportWhenAllWritten(drive);
}

void WriteBack(Machine& m, DriveState& drive) {
    if (drive.Has(kTrackDirty)) FlushTrack(m, drive);
    for (auto held = drive.unwrittenTracks.begin(); held != drive.unwrittenTracks.end();) {
        if (int error = WriteNibbles(m, drive, held->first, held->second.data())) {
            ReportFailure(drive, held->first, error);
            ++held;
        } else {
            held = drive.unwrittenTracks.erase(held);
        }
    }
    ForgetReportWhenAllWritten(drive);
}

}  // namespace a2
