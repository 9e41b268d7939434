// The reader of wave files (RIFF "WAVE"): the sample format and where the samples lie. Only uncompressed PCM
// is played, as the sound calls offer it: 8-bit unsigned or 16-bit signed samples, 1 to 8 channels, given as
// format 1 or as the extensible format with the PCM sub-format.
//
// Every size is checked against the bytes there are: chunks are walked within the file (an odd size is padded
// to an even one), the format chunk must be long enough, and a data chunk that claims more bytes than the
// file holds is cut to what is there, in whole sample frames. A file without a usable format or data chunk is
// refused.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/types.h"

struct WaveSound {
    WORD channels = 0;
    DWORD samples_per_second = 0;
    WORD bits_per_sample = 0; // 8 or 16
    size_t data_offset = 0;   // the samples' first byte, within the bytes read
    size_t data_size = 0;     // whole frames only
    // Frames of all channels.
    size_t frames() const { return data_size / (channels * (bits_per_sample / 8u)); }
};

// True with `*out` filled in for a playable wave image; false, with the reason in `*why` when it is not null,
// for anything else.
bool wave_read(const BYTE* data, size_t size, WaveSound* out, std::string* why = nullptr);
