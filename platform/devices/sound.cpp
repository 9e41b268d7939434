#include "platform/devices/sound.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/devices/sound_output.h"
#include "platform/resources/resources.h"
#include "platform/window/desktop.h"
#include "platform/window/window.h"

namespace {

constexpr size_t kMaxEvents = 256;
// Wave files above this size are not read.
constexpr size_t kMaxWaveBytes = size_t(64) << 20;
// A synchronous sound is waited for at most this long beyond its own length.
constexpr DWORD kSyncSlackMs = 1000;

// What the sound calls keep between calls.
struct SoundState {
    std::mutex lock;
    std::deque<SoundEvent> events; // the latest kMaxEvents requests
};

SoundState& state() {
    static SoundState s;
    return s;
}

void record(SoundEvent e) {
    SoundState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.events.size() == kMaxEvents) s.events.pop_front();
    s.events.push_back(std::move(e));
}

// A short tone for a beep type: square waves at the pitch of the type.
std::vector<int16_t> beep_tone(UINT type) {
    int hz = 880, ms = 120;
    switch (type) {
    case MB_ICONHAND:
        hz = 330;
        ms = 250;
        break;
    case MB_ICONQUESTION:
        hz = 660;
        break;
    case MB_ICONEXCLAMATION:
        hz = 523;
        ms = 200;
        break;
    case MB_ICONASTERISK:
        hz = 988;
        break;
    case MB_SIMPLE_BEEP:
        hz = 750;
        ms = 100;
        break;
    default:
        break;
    }
    size_t frames = static_cast<size_t>(SOUND_OUTPUT_RATE) * ms / 1000;
    std::vector<int16_t> out(frames * 2);
    const double period = static_cast<double>(SOUND_OUTPUT_RATE) / hz;
    for (size_t i = 0; i < frames; ++i) {
        int16_t v = std::fmod(static_cast<double>(i), period) < period / 2 ? 6000 : -6000;
        out[2 * i] = out[2 * i + 1] = v;
    }
    return out;
}

void sound_beep(UINT type) {
    count_desktop_beep();
    sound_output_play(beep_tone(type), false);
}

// The bytes of the wave to play, or false when there is none.
bool wave_bytes(LPCSTR sound, HMODULE module, DWORD flags, std::vector<BYTE>* bytes) {
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {
        HRSRC res = FindResourceA(module, sound, "WAVE");
        if (!res) return false;
        const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
        if (!p) return false;
        bytes->assign(p, p + SizeofResource(module, res));
        return true;
    }
    // A plain file only: a FIFO or a device named as the sound would hold the program up.
    std::string file;
    if (read_whole_file(map_path(sound), &file, kMaxWaveBytes) != 0) return false;
    bytes->assign(file.begin(), file.end());
    return true;
}

std::string sound_name(LPCSTR sound) {
    if (!IS_INTRESOURCE(sound)) return sound;
    return "#" + std::to_string(reinterpret_cast<UINT_PTR>(sound));
}

// Waits, on the real clock, until the sound playing has ended, for at most `ms`.
void wait_for_end(DWORD ms) {
    DWORD start = current_clock().tick_count();
    while (sound_output_busy() && current_clock().tick_count() - start < ms)
        current_clock().sleep_ms(10);
}

} // namespace

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
    SoundEvent e;
    e.flags = flags;
    if (!sound || (flags & SND_PURGE)) {
        e.kind = SoundEvent::Kind::Stop;
        e.result = TRUE;
        sound_output_stop();
        record(e);
        return TRUE;
    }
    e.sound = sound_name(sound);
    std::vector<BYTE> bytes;
    bool playable = !(flags & (SND_ALIAS | SND_MEMORY)) || (flags & SND_RESOURCE) == SND_RESOURCE;
    playable = playable && wave_bytes(sound, module, flags, &bytes) &&
               wave_read(bytes.data(), bytes.size(), &e.wave);
    if ((flags & SND_NOSTOP) && sound_output_busy()) {
        record(e);
        return FALSE;
    }
    if (!playable) {
        if (!(flags & SND_NODEFAULT)) {
            e.default_beep = true;
            sound_output_play(beep_tone(MB_OK), false);
        }
        record(e);
        return FALSE;
    }
    e.result = TRUE;
    const bool async = flags & SND_ASYNC;
    if (sound_output_available()) {
        sound_output_play(sound_output_convert(e.wave, bytes.data() + e.wave.data_offset),
                          async && (flags & SND_LOOP));
        if (!async)
            wait_for_end(static_cast<DWORD>(e.wave.frames() * 1000 / e.wave.samples_per_second) +
                         kSyncSlackMs);
    }
    record(e);
    return TRUE;
}

BOOL MessageBeep(UINT type) {
    SoundEvent e;
    e.kind = SoundEvent::Kind::Beep;
    e.beep = type;
    e.result = TRUE;
    record(e);
    sound_beep(type);
    return TRUE;
}

std::vector<SoundEvent> sound_events() {
    SoundState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return {s.events.begin(), s.events.end()};
}

void sound_events_clear() {
    SoundState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.events.clear();
}

bool sound_playing() {
    return sound_output_busy();
}
