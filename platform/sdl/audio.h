// The Apple speaker through SDL audio: toggles are time-stamped on the
// emulation thread and rendered in the audio callback.
#pragma once
#include <SDL.h>

#include <memory>

#include "platform/speaker.h"
#include "platform/speaker_renderer.h"

namespace a2 {

class SdlAudio : public SpeakerSink {
public:
    // Opens the default audio output; nullptr when there is none.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Toggle() override;

private:
    SdlAudio(int sampleRate, int bufferFrames);
    static void Callback(void* self, Uint8* stream, int length);

    SpeakerRenderer renderer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace a2
