// The audio output behind the sound calls: one voice on the machine's audio device through SDL2, opened when
// first needed and only while the sdl display is open. Samples are handed over as 16-bit signed stereo at
// SOUND_OUTPUT_RATE; a new sound replaces the one playing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/devices/wave_format.h"

constexpr int SOUND_OUTPUT_RATE = 44100;

// True when sounds can be heard now (the sdl display is open and the audio device could be opened).
bool sound_output_available();
// Starts playing `frames` (interleaved left, right); with `loop` it repeats until stopped. False when nothing
// can be heard.
bool sound_output_play(std::vector<int16_t> frames, bool loop);
// Stops what is playing.
void sound_output_stop();
// Whether something is playing.
bool sound_output_busy();
// Converts a wave's samples to the output format (16-bit stereo at SOUND_OUTPUT_RATE). Empty when SDL cannot
// convert them.
std::vector<int16_t> sound_output_convert(const WaveSound& wave, const BYTE* samples);
