#include "window/audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace a2 {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kBufferFrames = 512;  // about 11 ms a callback
// The sound lies a buffer behind the emulation, with room for the callback's
// jitter and the millisecond slices of the paced emulation.
constexpr double kJitterSeconds = 0.010;
// A callback waits at most this part of its buffer's time for the emulation,
// so that a device that takes sound a little fast gets all of it, and one that
// is left without (the debugger, a slowed machine) still plays on.
constexpr int kWaitDivisor = 2;
constexpr auto kWaitStep = std::chrono::microseconds(250);
// At the end, toggles not yet heard are played out for at most this long.
constexpr auto kLongestDrain = std::chrono::seconds(1);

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

std::unique_ptr<SdlAudio> SdlAudio::Open(CycleSound& card, std::string& error) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return error = SDL_GetError(), nullptr;
    SDL_AudioSpec wanted{}, obtained{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;  // the card's two chips left and right; the speaker in both
    wanted.samples = kBufferFrames;
    wanted.callback = Callback;
    std::unique_ptr<SdlAudio> audio(new SdlAudio);
    wanted.userdata = audio.get();
    // SDL converts the format; the rate and the buffer are taken as the device
    // has them. The device stays paused until the renderer exists.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audio->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    double bufferSeconds = static_cast<double>(obtained.samples) / obtained.freq;
    audio->renderer_ = std::make_unique<SpeakerRenderer>(obtained.freq, bufferSeconds + kJitterSeconds, &card);
    audio->longestWait_ = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::duration<double>(bufferSeconds / kWaitDivisor));
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    auto until = std::chrono::steady_clock::now() + kLongestDrain;
    while (renderer_->TogglesPending() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    int frames = length / static_cast<int>(sizeof(int16_t) * audio->renderer_->Channels());
    auto until = std::chrono::steady_clock::now() + audio->longestWait_;
    while (!audio->renderer_->Ready(frames) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kWaitStep);
    audio->renderer_->Render(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace a2
