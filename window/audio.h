// The Apple speaker and a sound card's chips through SDL audio, in stereo:
// toggles and chip writes carry their emulated cycle and are rendered in the
// audio callback, which waits a little for an emulation that has not yet run
// as far as the device wants sound.
#pragma once
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/speaker_sink.h"
#include "host/speaker_renderer.h"

namespace a2 {

class SdlAudio {
public:
    // Opens the default audio output, in stereo with the card's sound (it must
    // outlive the device); nullptr, with SDL's reason in error, when there is none.
    static std::unique_ptr<SdlAudio> Open(CycleSound& card, std::string& error);
    // Plays out the toggles not yet heard, then closes the device.
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The machine's speaker: the renderer the callback plays.
    SpeakerSink& Speaker() { return *renderer_; }

private:
    SdlAudio() = default;
    static void Callback(void* self, Uint8* stream, int length);

    std::unique_ptr<SpeakerRenderer> renderer_;
    std::chrono::microseconds longestWait_{0};
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace a2
