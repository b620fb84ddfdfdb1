/*
 * Records which image a drive held when a state was saved and checks it against the drive at load.
 * SaveImageIdentity writes presence, path and checksum even for an empty drive, so
 * CheckImageIdentity can read all three in that order without branching.
 */
#include "cards/image_state.h"

namespace a2 {

namespace {
constexpr size_t kPathLimit = 4096;
}  // namespace

void SaveImageIdentity(const DriveImage& image, StateWriter& out) {
    out.Bool(image.present);
    out.String(image.present ? image.path : std::string());
    out.U32(image.present ? image.checksum() : 0);
}

void CheckImageIdentity(const DriveImage& live, const std::string& drive, bool force, StateReader& in) {
    const bool present = in.Bool();
    const std::string path = in.String(kPathLimit);
    const uint32_t checksum = in.U32();
    if (present != live.present)
        throw StateError{"the state was made with " + (present ? "the disk " + path : std::string("no disk")) + " in " + drive +
                         ", which now holds " + (live.present ? live.path : std::string("none"))};
    // Force lifts only this check, not the one on presence above; with it the live checksum is not
    // worked out.
    if (present && !force && checksum != live.checksum())
        throw StateError{"the disk image " + live.path + " in " + drive + " changed since the state was saved" +
                         (path != live.path ? " (it was " + path + ")" : std::string()) + "; --state-force takes it as it is"};
}

}  // namespace a2
