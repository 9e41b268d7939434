// Sounds in the Win32 manner: wave files played with PlaySoundA (synchronously or not, once or in a loop, and
// stopped), and the message beeps of MessageBeep.
//
// On the sdl display sounds go to the machine's audio output through SDL2, one at a time: a new sound stops
// the one playing. Everywhere else (the headless display, no display, no audio device) nothing is heard. In
// every case each request is recorded with its arguments and its outcome, so that tests can see what would
// have sounded.
//
// A sound that cannot be played (no such file, an unreadable or damaged wave, a format we do not play) makes
// PlaySoundA return FALSE without a message; unless SND_NODEFAULT is given, the default beep sounds instead.
// Only wave files and wave resources are played: SND_ALIAS and SND_MEMORY are refused in the same quiet way.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/devices/wave_format.h"

// PlaySoundA flags (the documented values).
constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_NOWAIT = 0x2000;
constexpr DWORD SND_ALIAS = 0x10000;
constexpr DWORD SND_FILENAME = 0x20000;
constexpr DWORD SND_RESOURCE = 0x40004;

// Message-beep types: the simple beep, and the sounds of the message-box icons.
constexpr UINT MB_SIMPLE_BEEP = 0xFFFFFFFF;

// Plays `sound`: a wave file (SND_FILENAME, or no kind given) named by an ANSI path, or a wave resource of
// `module` (SND_RESOURCE: a number made with MAKEINTRESOURCE, or "#n", of type "WAVE"). SND_ASYNC returns at
// once, otherwise the call returns when the sound has ended; SND_LOOP (with SND_ASYNC) repeats it until it is
// stopped; SND_NOSTOP leaves a sound that is playing alone and returns FALSE. A null `sound`, or SND_PURGE,
// stops the sound playing. TRUE when the sound was played (or stopped).
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundA
// Sounds the beep of a message-box icon type (MB_OK, MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONASTERISK) or the simple beep (MB_SIMPLE_BEEP); other types sound as MB_OK. Always TRUE.
BOOL MessageBeep(UINT type);

// One recorded request.
struct SoundEvent {
    enum class Kind { Play, Stop, Beep };
    Kind kind = Kind::Play;
    std::string sound;         // Play: the file name or "#n" of the resource, as given
    DWORD flags = 0;           // Play: the flags given
    UINT beep = 0;             // Beep: the type
    BOOL result = FALSE;       // the call's result
    bool default_beep = false; // Play: the wave could not be played and the default beep sounded instead
    WaveSound wave;            // Play: the format of the wave played
};
// The requests since the start or the last clear, oldest first (the latest 256 are kept).
std::vector<SoundEvent> sound_events();
void sound_events_clear();

// Whether a sound is being heard now (always false where nothing is heard).
bool sound_playing();
