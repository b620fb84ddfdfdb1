#include "cards/disk_image.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "core/machine.h"
#include "core/state_stream.h"

namespace a2 {

namespace {

CodecBuffers& Buffers(Machine& m) {
    // The cast and the dereference rely on a controller having been configured: that step creates
    // the shared state before any drive can load a track.
    return static_cast<FloppySharedState&>(*m.slots.sharedByType[kDeviceFloppy]).buffers;
}

uint64_t TrackStart(const DriveState& drive, uint8_t track) {
    return static_cast<uint64_t>(track) * drive.format->trackBytes;
}

// The host's error for the failed call, never 0.
int LastError() { return errno != 0 ? errno : EIO; }

// Reads the track's bytes as they are in the file; bytes past its end, or past
// the end of the image's data, are zeros. Returns 0, or the host's error.
int ReadTrackBytes(DriveState& drive, uint8_t track, uint8_t* bytes) {
    const size_t trackBytes = drive.format->trackBytes;
    const uint64_t start = TrackStart(drive, track);
    // Clips the read to the data's length. With 4,096-byte tracks and 10,000 bytes of data, track
    // 2 starts at 8,192, so 1,808 bytes are wanted and the other 2,288 become zeros.
    size_t wanted = start >= drive.dataLength ? 0 : static_cast<size_t>(std::min<uint64_t>(trackBytes, drive.dataLength - start));
    long count = 0;
    if (wanted > 0) {
        // Cleared so that LastError cannot pick up a code left by an earlier call; a failure that
        // sets none comes out as EIO.
        errno = 0;
        if (!drive.file.Seek(drive.dataOffset + start)) return LastError();
        count = drive.file.ReadFully(bytes, wanted);
        if (count < 0) return LastError();
    }
    std::memset(bytes + count, 0, trackBytes - static_cast<size_t>(count));
    return 0;
}

// An image whose data is bounded (a 2MG file, whose data may be followed by
// other chunks and whose header gives its length) does not grow.
// A growth cut short (a full file system, a file-size limit) is undone: a
// file left at a size between whole tracks could be read in another format
// at the next start.
int WriteTrackBytes(DriveState& drive, uint8_t track, const uint8_t* bytes) {
    const uint64_t start = TrackStart(drive, track);
    const uint64_t end = drive.dataOffset + start + drive.format->trackBytes;
    if (drive.dataLength != kGrowingImage && start + drive.format->trackBytes > drive.dataLength) return EFBIG;
    errno = 0;
    const int64_t size = drive.file.Size();
    if (size < 0) return LastError();
    int error = 0;
    if (!drive.file.Seek(drive.dataOffset + start) || drive.file.Write(bytes, drive.format->trackBytes) < 0)
        error = LastError();
    if (error != 0 && end > static_cast<uint64_t>(size)) drive.file.Truncate(static_cast<uint64_t>(size));
    return error;
}

// Sectors that the nibbles do not hold, or whose write was cut short, keep
// the bytes the track has for them: bytes holds the track as it stands and
// receives it as written.
void MergeNibbles(Machine& m, const DriveState& drive, const uint8_t* nibbles, const uint32_t* runs, uint8_t* bytes) {
    const int length = drive.format->trackLength;
    if (drive.format->IsNibbles()) {
        std::array<uint8_t, kMaxTrackLength> stored;
        std::memcpy(stored.data(), nibbles, static_cast<size_t>(length));
        RestoreTornFields(bytes, runs, length, stored.data());
        std::memcpy(bytes, stored.data(), static_cast<size_t>(length));
        return;
    }
    CodecBuffers& buffers = Buffers(m);
    std::memcpy(buffers.trackData, bytes, drive.format->trackBytes);
    DenibblizeTrack(*drive.format, nibbles, buffers, runs);
    std::memcpy(bytes, buffers.trackData, drive.format->trackBytes);
}

int WriteNibbles(Machine& m, DriveState& drive, uint8_t track, const uint8_t* nibbles, const uint32_t* runs) {
    std::array<uint8_t, kMaxTrackLength> bytes;
    if (int error = ReadTrackBytes(drive, track, bytes.data())) return error;
    MergeNibbles(m, drive, nibbles, runs, bytes.data());
    return WriteTrackBytes(drive, track, bytes.data());
}

void ReportFailure(DriveState& drive, uint8_t track, int error) {
    if (error == drive.reportedError) return;
    drive.reportedError = error;
    Tell(drive.file.Path() + ": track " + std::to_string(track) +
         " not written back: " + std::generic_category().message(error));
}

void ForgetReportWhenAllWritten(DriveState& drive) {
    // Once nothing is pending the error is forgotten, so the same failure happening later is told
    // again.
    if (!drive.HoldsUnwrittenData()) drive.reportedError = 0;
}

}  // namespace

void DriveState::UseLayout(const ImageLayout& layout) {
    format = layout.format;
    dataOffset = layout.dataOffset;
    dataLength = layout.dataLength;
    // Keeps the flag in step with the format, whichever layout was in use before.
    if (format == &ThirteenSectorFormat) Set(kFormat13);
    else Clear(kFormat13);
}

void LoadTrack(Machine& m, DriveState& drive) {
    uint8_t track = drive.Track();
    const size_t length = drive.format->trackLength;
    if (drive.Has(kTrackDirty) && drive.nibbleTrackNumber != track) {
        FlushTrack(m, drive);
        if (drive.Has(kTrackDirty)) {
            DriveState::HeldTrack& held = drive.unwrittenTracks[drive.nibbleTrackNumber];
            held.nibbles.assign(drive.nibbleTrack, drive.nibbleTrack + length);
            held.runs.assign(drive.nibbleRun, drive.nibbleRun + length);
            drive.Clear(kTrackDirty);
        }
    }
    if (drive.Has(kTrackDirty)) {  // this track's newest nibbles, not yet in the file
        drive.Set(kTrackLoaded);
        return;
    }
    if (auto held = drive.unwrittenTracks.find(track); held != drive.unwrittenTracks.end()) {
        std::memcpy(drive.nibbleTrack, held->second.nibbles.data(), length);
        std::memcpy(drive.nibbleRun, held->second.runs.data(), length * sizeof(uint32_t));
        drive.unwrittenTracks.erase(held);
        drive.nibbleTrackNumber = track;
        drive.Set(kTrackLoaded | kTrackDirty);
        return;
    }
    std::memset(drive.nibbleRun, 0, sizeof drive.nibbleRun);
    CodecBuffers& buffers = Buffers(m);
    uint8_t* bytes = drive.format->IsNibbles() ? drive.nibbleTrack : buffers.trackData;
    if (int error = ReadTrackBytes(drive, track, bytes)) {
        // Told once; the track then holds no nibble at all, as an unformatted
        // one, rather than the previous track's under this track's number.
        if (error != drive.reportedReadError)
            Tell(drive.file.Path() + ": track " + std::to_string(track) +
                 " not read: " + std::generic_category().message(error) + "; it reads as holding no data");
        drive.reportedReadError = error;
        std::memset(drive.nibbleTrack, 0, sizeof drive.nibbleTrack);
    } else {
        drive.reportedReadError = 0;
        if (!drive.format->IsNibbles()) NibblizeTrack(*drive.format, track, buffers, drive.nibbleTrack);
    }
    drive.nibbleTrackNumber = track;
    drive.Set(kTrackLoaded);
}

void FlushTrack(Machine& m, DriveState& drive) {
    if (int error = WriteNibbles(m, drive, drive.nibbleTrackNumber, drive.nibbleTrack, drive.nibbleRun)) {
        ReportFailure(drive, drive.nibbleTrackNumber, error);
        return;
    }
    drive.Clear(kTrackDirty);
    ForgetReportWhenAllWritten(drive);
}

void WriteBack(Machine& m, DriveState& drive) {
    if (!drive.HoldsUnwrittenData()) return;
    if (drive.Has(kTrackDirty)) FlushTrack(m, drive);
    for (auto held = drive.unwrittenTracks.begin(); held != drive.unwrittenTracks.end();) {
        if (int error = WriteNibbles(m, drive, held->first, held->second.nibbles.data(), held->second.runs.data())) {
            ReportFailure(drive, held->first, error);
            ++held;
        } else {
            held = drive.unwrittenTracks.erase(held);
        }
    }
    ForgetReportWhenAllWritten(drive);
    SaveWhenDisplaced(drive.file, drive.displacement);
}

uint32_t ImageChecksum(Machine& m, DriveState& drive) {
    std::vector<uint8_t> content;
    const int64_t size = drive.file.Size();
    if (size > 0 && drive.file.Seek(0)) {
        content.resize(static_cast<size_t>(size));
        long count = drive.file.ReadFully(content.data(), content.size());
        content.resize(count < 0 ? 0 : static_cast<size_t>(count));
    }
    auto merge = [&](uint8_t track, const uint8_t* nibbles, const uint32_t* runs) {
        const uint64_t start = TrackStart(drive, track);
        const size_t trackBytes = drive.format->trackBytes;
        // As WriteTrackBytes: a bounded image does not grow.
        if (drive.dataLength != kGrowingImage && start + trackBytes > drive.dataLength) return;
        const uint64_t at = drive.dataOffset + start;
        if (content.size() < at + trackBytes) content.resize(static_cast<size_t>(at + trackBytes));
        MergeNibbles(m, drive, nibbles, runs, content.data() + at);
    };
    if (drive.Has(kTrackDirty)) merge(drive.nibbleTrackNumber, drive.nibbleTrack, drive.nibbleRun);
    for (const auto& [track, held] : drive.unwrittenTracks) merge(track, held.nibbles.data(), held.runs.data());
    return Checksum(content.data(), content.size());
}

int WriteBackForExit(Machine& m, DriveState& drive) {
    WriteBack(m, drive);
    std::vector<uint8_t> lost;
    if (drive.Has(kTrackDirty)) lost.push_back(drive.nibbleTrackNumber);
    for (const auto& held : drive.unwrittenTracks) lost.push_back(held.first);
    std::sort(lost.begin(), lost.end());
    const std::string reason = std::generic_category().message(drive.reportedError);
    for (uint8_t track : lost)
        Tell(drive.file.Path() + ": track " + std::to_string(track) + " lost, not written back: " + reason);
    return static_cast<int>(lost.size()) + drive.displacement.files;
}

}  // namespace a2
