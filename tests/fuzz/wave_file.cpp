// Wave files: the bytes read as a RIFF "WAVE" image. A sound that reads is one the sound calls can play:
// 8- or 16-bit samples, 1 to 8 channels, and whole sample frames that lie within the bytes given.
#include <cstdint>
#include <string>

#include "platform/devices/wave_format.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveSound sound;
    std::string why;
    if (!wave_read(data, size, &sound, &why)) {
        if (why.empty()) fuzz_fail("a wave file refused without a reason");
        return 0;
    }
    if (sound.channels < 1 || sound.channels > 8) fuzz_fail("a wave sound of an unplayable channel count");
    if (sound.bits_per_sample != 8 && sound.bits_per_sample != 16)
        fuzz_fail("a wave sound of unplayable samples");
    if (sound.data_offset > size || sound.data_size > size - sound.data_offset)
        fuzz_fail("a wave sound's samples lie beyond its bytes");
    if (sound.data_size % (sound.channels * (sound.bits_per_sample / 8u)) != 0)
        fuzz_fail("a wave sound ends within a sample frame");
    return 0;
}
