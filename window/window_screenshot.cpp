/*
 * Finds a free time-stamped file name, chooses the directory to write to and stretches a frame to
 * the size shown. TimeStampedFileName serves screenshots and other files alike, with the extension
 * as the difference.
 */
#include "window/window_screenshot.h"

#include <unistd.h>

namespace a2 {

std::string ScreenshotFileName(std::time_t when, const std::filesystem::path& directory) {
    return TimeStampedFileName(when, directory, ".png");
}

std::string TimeStampedFileName(std::time_t when, const std::filesystem::path& directory, const std::string& extension) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "apple2-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + extension;
    std::error_code ignored;
    // An error while looking counts as no such file, so the search ends without throwing.
    for (int n = 2; std::filesystem::exists(directory / name, ignored); ++n)
        name = std::string(stamp) + "-" + std::to_string(n) + extension;
    return name;
}

std::filesystem::path ScreenshotDirectory(const std::filesystem::path& current, const char* pictures) {
    // A relative or missing pictures path leaves the current directory, even an unwritable one.
    if (::access(current.c_str(), W_OK) == 0 || !pictures || !std::filesystem::path(pictures).is_absolute()) return current;
    return pictures;
}

RgbFrame ScaledFrame(const RgbFrame& frame, int width, int height) {
    RgbFrame scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rounding down stays inside the frame: from 200 rows to 400, rows 0 and 1 read row 0, and
        // row 399 reads 199.
        int from = y * frame.height / height;
        for (int x = 0; x < width; ++x)
            scaled.pixels[static_cast<size_t>(y) * width + x] = frame.At(x * frame.width / width, from);
    }
    return scaled;
}

}  // namespace a2
