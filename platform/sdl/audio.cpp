#include "platform/sdl/audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace a2 {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kBufferFrames = 512;  // about 11 ms a callback
// One buffer for the callback's own length, and room for its jitter; the
// device's queue comes on top, all within about 50 ms.
constexpr int64_t kJitterNs = 8'000'000;

int64_t HostNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t LatencyNs(int sampleRate, int bufferFrames) {
    return static_cast<int64_t>(bufferFrames) * 1'000'000'000 / sampleRate + kJitterNs;
}

// Sound libraries report a missing sound card on standard error, where only the
// program's own messages belong; they are silenced while the device opens.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

SdlAudio::SdlAudio(int sampleRate, int bufferFrames) : renderer_(sampleRate, LatencyNs(sampleRate, bufferFrames)) {}

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = Callback;
    // No changes allowed: SDL converts to the device's own format, so the
    // renderer can be made for the rate asked for before the device opens.
    std::unique_ptr<SdlAudio> audio(new SdlAudio(kSampleRate, kBufferFrames));
    wanted.userdata = audio.get();
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Toggle() { renderer_.Toggle(HostNowNs()); }

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->renderer_.Render(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(sizeof(int16_t)),
                            HostNowNs());
}

}  // namespace a2
