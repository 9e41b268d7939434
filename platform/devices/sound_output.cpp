#include "platform/devices/sound_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/display.h"
#include "platform/display/sdl_library.h"
#include "platform/window/desktop.h"

namespace {

// SDL's functions; reached only once sdl_library() has loaded them.
const SdlLibrary& sdl() {
    return *sdl_library();
}

// The one voice. `frames` and `pos` are shared with SDL's audio thread and guarded by the device lock.
struct Voice {
    SDL_AudioDeviceID device = 0;
    bool tried = false; // opening was tried (and failed when device is 0)
    std::vector<int16_t> frames;
    size_t pos = 0; // in samples
    bool loop = false;
};

Voice& voice() {
    static Voice v;
    return v;
}

void fill(void*, Uint8* stream, int len) {
    Voice& v = voice();
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t want = static_cast<size_t>(len) / sizeof(int16_t);
    size_t i = 0;
    while (i < want && !v.frames.empty()) {
        if (v.pos >= v.frames.size()) {
            if (!v.loop) break;
            v.pos = 0;
        }
        size_t n = std::min(want - i, v.frames.size() - v.pos);
        std::memcpy(out + i, v.frames.data() + v.pos, n * sizeof(int16_t));
        i += n;
        v.pos += n;
    }
    std::memset(out + i, 0, (want - i) * sizeof(int16_t));
}

void close_device() {
    Voice& v = voice();
    if (v.device) sdl().SDL_CloseAudioDevice(v.device);
    v.device = 0;
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The sound library under SDL prints its own errors on standard error (eight lines on a machine without a
// sound card); it is told to keep them to itself, as a failure to open the device is reported once by us.
void no_report(const char*, int, const char*, int, const char*, ...) {}

void silence_sound_library() {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return; // SDL plays through something else
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(no_report);
    // The library stays loaded: SDL uses it, with the handler set.
}

bool open_device() {
    Voice& v = voice();
    if (v.device || v.tried) return v.device != 0;
    v.tried = true;
    if (!sdl_library()) return false;
    silence_sound_library();
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio output (%s)\n", sdl().SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = SOUND_OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    v.device = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!v.device) {
        std::fprintf(stderr, "sound: the audio device could not be opened (%s)\n", sdl().SDL_GetError());
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::atexit(close_device);
    sdl().SDL_PauseAudioDevice(v.device, 0);
    return true;
}

} // namespace

bool sound_output_available() {
    if (!desktop_is_open() || display_kind() != DisplayKind::Sdl) return false;
    return open_device();
}

bool sound_output_play(std::vector<int16_t> frames, bool loop) {
    if (!sound_output_available()) return false;
    Voice& v = voice();
    sdl().SDL_LockAudioDevice(v.device);
    v.frames.swap(frames);
    v.pos = 0;
    v.loop = loop;
    sdl().SDL_UnlockAudioDevice(v.device);
    return true;
}

void sound_output_stop() {
    Voice& v = voice();
    if (!v.device) return;
    sdl().SDL_LockAudioDevice(v.device);
    v.frames.clear();
    v.pos = 0;
    v.loop = false;
    sdl().SDL_UnlockAudioDevice(v.device);
}

bool sound_output_busy() {
    Voice& v = voice();
    if (!v.device) return false;
    sdl().SDL_LockAudioDevice(v.device);
    bool busy = !v.frames.empty() && (v.loop || v.pos < v.frames.size());
    sdl().SDL_UnlockAudioDevice(v.device);
    return busy;
}

std::vector<int16_t> sound_output_convert(const WaveSound& wave, const BYTE* samples) {
    if (!sdl_library()) return {};
    SDL_AudioCVT cvt;
    SDL_AudioFormat from = wave.bits_per_sample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (sdl().SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wave.channels),
                                static_cast<int>(wave.samples_per_second), AUDIO_S16SYS, 2,
                                SOUND_OUTPUT_RATE) < 0 ||
        wave.data_size > static_cast<size_t>(INT32_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1)))
        return {};
    std::vector<Uint8> buffer(wave.data_size * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), samples, wave.data_size);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(wave.data_size);
    if (cvt.needed && sdl().SDL_ConvertAudio(&cvt) != 0) return {};
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : wave.data_size;
    std::vector<int16_t> out(bytes / sizeof(int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(int16_t));
    return out;
}
