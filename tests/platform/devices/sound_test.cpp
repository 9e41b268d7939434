/*
 * Checks the wave reader on byte strings, then the sound calls on a headless display and on the
 * SDL one. The helpers at the top build RIFF data from the inside out: numbers, chunks, a format
 * chunk, the RIFF wrapper, a whole wave. On the headless display the requests are judged by the
 * events they leave in a shared record, which the tests clear before they count. On the SDL
 * display sound_playing() tells whether a sound is running.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/devices/sound.h"
#include "platform/display/display.h"
#include "platform/resources/resources.h"
#include "platform/startup/platform_services.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes the low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
std::string le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string le32(unsigned v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// The size field counts the body alone, while a body of odd length is followed by one pad byte.
// chunk("LIST", "abc") therefore states 3 but takes 8 + 3 + 1 = 12 bytes. The id must have four
// characters, which is why "fmt " ends in a blank.
std::string chunk(const char* id, const std::string& body) {
    std::string c = std::string(id, 4) + le32(static_cast<unsigned>(body.size())) + body;
    if (body.size() & 1) c += '\0';
    return c;
}

// With align 0 the block size is worked out, for example 2 channels * 16 bits / 8 = 4. Another
// value is written as given, which lets a case state a block size that contradicts the channels
// and bits.
std::string format_chunk(unsigned tag, unsigned channels, unsigned rate, unsigned bits, unsigned align = 0) {
    if (!align) align = channels * bits / 8;
    return chunk("fmt ",
                 le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits));
}

// The RIFF size covers the "WAVE" mark as well as the chunks, hence the 4.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<unsigned>(chunks.size() + 4)) + "WAVE" + chunks;
}

// A playable wave: `frames` frames of silence.
std::string wave(unsigned channels, unsigned rate, unsigned bits, unsigned frames) {
    return riff(format_chunk(1, channels, rate, bits) +
                chunk("data", std::string(frames * channels * bits / 8, '\0')));
}

} // namespace

TEST(WaveReader, ReadsPcmAndRefusesTheRest) {
    // An extensible format chunk: the 16 usual bytes, the count 22 and 22 more bytes. The 1 after
    // the channel mask 3 is the format tag proper, PCM, at the head of the subformat; the 14
    // filler bytes after it must not make the reader refuse the wave.
    std::string extensible_body = le16(0xFFFE) + le16(2) + le32(22050) + le32(88200) + le16(4) + le16(16) +
                                  le16(22) + le16(16) + le32(3) + le16(1) + std::string(14, '\x01');
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        unsigned channels, rate, bits;
        size_t frames;
    } cases[] = {
        {"8-bit mono", wave(1, 11025, 8, 100), true, 1, 11025, 8, 100},
        {"16-bit stereo", wave(2, 44100, 16, 10), true, 2, 44100, 16, 10},
        {"extensible PCM", riff(chunk("fmt ", extensible_body) + chunk("data", std::string(8, 'x'))), true, 2,
         22050, 16, 2},
        {"chunks before and between",
         riff(chunk("LIST", "abc") + format_chunk(1, 1, 8000, 8) + chunk("fact", "1234") +
              chunk("data", "xyz")),
         true, 1, 8000, 8, 3},
        {"data cut short keeps whole frames",
         riff(format_chunk(1, 2, 8000, 16) + "data" + le32(1000) + "abcdefghij"), true, 2, 8000, 16, 2},
        {"empty", "", false, 0, 0, 0, 0},
        {"not RIFF", "RIFX" + le32(4) + "WAVE", false, 0, 0, 0, 0},
        {"no data chunk", riff(format_chunk(1, 1, 8000, 8)), false, 0, 0, 0, 0},
        {"no format chunk", riff(chunk("data", "abcd")), false, 0, 0, 0, 0},
        {"compressed samples", riff(format_chunk(2, 1, 8000, 4, 256) + chunk("data", "abcd")), false, 0, 0, 0,
         0},
        {"no channels", riff(format_chunk(1, 0, 8000, 8, 1) + chunk("data", "abcd")), false, 0, 0, 0, 0},
        {"24-bit samples", riff(format_chunk(1, 1, 8000, 24) + chunk("data", "abc")), false, 0, 0, 0, 0},
        {"wrong block alignment", riff(format_chunk(1, 2, 8000, 16, 3) + chunk("data", "abcd")), false, 0, 0,
         0, 0},
        {"rate zero", riff(format_chunk(1, 1, 0, 8) + chunk("data", "abcd")), false, 0, 0, 0, 0},
        {"format chunk too short", riff(chunk("fmt ", le16(1) + le16(1)) + chunk("data", "ab")), false, 0, 0,
         0, 0},
        {"format chunk past the end", riff("fmt " + le32(0xFFFFFFF0u) + le16(1)), false, 0, 0, 0, 0},
    };
    // Two cases turn on arithmetic. The cut data chunk claims 1000 bytes but has 10, and with
    // 4-byte frames only 2 whole ones count. The format chunk of size 0xFFFFFFF0 has its body at
    // offset 20, and their sum in 32 bits would wrap round to 4 and seem to fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveSound w;
        std::string why;
        ASSERT_EQ(wave_read(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), &w, &why), c.ok)
            << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.samples_per_second, c.rate);
        EXPECT_EQ(w.bits_per_sample, c.bits);
        EXPECT_EQ(w.frames(), c.frames);
        // The stated size of a chunk may exceed the file, so the range handed out has to be cut to
        // the bytes present.
        EXPECT_LE(w.data_offset + w.data_size, c.bytes.size());
    }
}

TEST(Sound, RequestsAreRecordedWithTheirArguments) {
    TestDesktop desk;
    TempDir dir;
    dir.write("K5-start.wav", wave(1, 22050, 16, 2205));
    dir.write("bad.wav", "RIFF junk");
    const std::string resource = wave(2, 8000, 8, 80);
    HMODULE module = register_resource_module(
        "sound-test", {{RT_WAVE_ID, 7, std::vector<BYTE>(resource.begin(), resource.end())}});
    sound_events_clear();
    const int beeps_before = desktop_beep_count();
    // The table keeps bare pointers into these two strings, so they must be named variables that
    // outlive it; c_str() of a temporary would dangle.
    const std::string good = dir / "K5-start.wav";
    const std::string bad = dir / "bad.wav";
    struct Case {
        const char* what;
        LPCSTR sound;
        DWORD flags;
        BOOL result;
        // Expected when a request fails and SND_NODEFAULT is not set. A failed request also leaves
        // a wave with 0 channels in its event, while the file gives 1 and the resource 2, which
        // tells the two sources apart.
        bool default_beep;
        unsigned channels;
    } cases[] = {
        {"a file, asynchronously", good.c_str(), SND_ASYNC | SND_FILENAME, TRUE, false, 1},
        {"a file, waiting", good.c_str(), SND_SYNC | SND_FILENAME | SND_NODEFAULT, TRUE, false, 1},
        {"a file without a kind flag", good.c_str(), SND_ASYNC, TRUE, false, 1},
        {"a resource", MAKEINTRESOURCE(7), SND_RESOURCE | SND_ASYNC, TRUE, false, 2},
        {"a missing file", "no-such.wav", SND_ASYNC | SND_FILENAME, FALSE, true, 0},
        {"a missing file without default", "no-such.wav", SND_ASYNC | SND_FILENAME | SND_NODEFAULT, FALSE,
         false, 0},
        {"a damaged file", bad.c_str(), SND_ASYNC | SND_FILENAME | SND_NODEFAULT, FALSE, false, 0},
        {"a missing resource", MAKEINTRESOURCE(8), SND_RESOURCE | SND_ASYNC, FALSE, true, 0},
        {"an alias", "SystemStart", SND_ALIAS | SND_NODEFAULT, FALSE, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_events_clear();
        // MAKEINTRESOURCE puts a number in the pointer, so the comparison is by value and the
        // pointer is not read as text. Only these two cases need the module that holds the
        // resource.
        if (c.sound == MAKEINTRESOURCE(7) || c.sound == MAKEINTRESOURCE(8))
            EXPECT_EQ(PlaySoundA(c.sound, module, c.flags), c.result);
        else
            EXPECT_EQ(PlaySoundA(c.sound, nullptr, c.flags), c.result);
        std::vector<SoundEvent> ev = sound_events();
        // A fallback to the default beep is noted inside the Play event and adds no event of its
        // own.
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].kind, SoundEvent::Kind::Play);
        EXPECT_EQ(ev[0].flags, c.flags);
        EXPECT_EQ(ev[0].result, c.result);
        EXPECT_EQ(ev[0].default_beep, c.default_beep);
        EXPECT_EQ(ev[0].wave.channels, c.channels);
    }
    sound_events_clear();
    EXPECT_EQ(sound_events().size(), 0u);
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    // SND_PURGE makes this a stop request whatever the name, so "x" does not have to exist.
    EXPECT_TRUE(PlaySoundA("x", nullptr, SND_PURGE));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(MB_SIMPLE_BEEP));
    std::vector<SoundEvent> ev = sound_events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, SoundEvent::Kind::Stop);
    EXPECT_EQ(ev[1].kind, SoundEvent::Kind::Stop);
    EXPECT_EQ(ev[2].kind, SoundEvent::Kind::Beep);
    EXPECT_EQ(ev[2].beep, MB_ICONEXCLAMATION);
    EXPECT_EQ(ev[3].beep, MB_SIMPLE_BEEP);
    // The starting count was read before the table, so the span covers two default beeps and two
    // MessageBeep calls, yet the counter may rise by only 2.
    EXPECT_EQ(desktop_beep_count() - beeps_before, 2);
    // Nothing is heard on the headless display.
    EXPECT_FALSE(sound_playing());
    unregister_resource_module(module);
}

// The record holds 256 events and drops the oldest first: of beeps 0 to 299 the first 300 - 256 =
// 44 go, so 44 is now at the front.
TEST(Sound, TheRecordKeepsTheLatestRequests) {
    sound_events_clear();
    for (int i = 0; i < 300; ++i)
        MessageBeep(static_cast<UINT>(i));
    std::vector<SoundEvent> ev = sound_events();
    ASSERT_EQ(ev.size(), 256u);
    EXPECT_EQ(ev.front().beep, 44u);
    EXPECT_EQ(ev.back().beep, 299u);
    sound_events_clear();
}

// On the sdl display a sound is heard (here on SDL's dummy audio output): it plays, loops and stops.
TEST(Sound, OnTheSdlDisplaySoundsPlayUntilStopped) {
    // SDL picks its drivers when it starts up, so both variables have to be set before
    // display_open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VirtualClock clock;
    ScopedClock use(clock);
    install_platform_services();
    ASSERT_EQ(display_open(DisplayKind::Sdl, 320, 240), DisplayKind::Sdl);
    TempDir dir;
    // 11025 frames at 11025 a second last one second; SND_LOOP keeps the sound going until
    // something stops it.
    dir.write("loop.wav", wave(1, 11025, 8, 11025));
    EXPECT_TRUE(PlaySoundA((dir / "loop.wav").c_str(), nullptr, SND_ASYNC | SND_LOOP | SND_FILENAME));
    EXPECT_TRUE(sound_playing());
    // Another sound is refused while this one plays when asked not to stop it.
    EXPECT_FALSE(PlaySoundA((dir / "loop.wav").c_str(), nullptr, SND_ASYNC | SND_NOSTOP | SND_FILENAME));
    EXPECT_TRUE(sound_playing());
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_FALSE(sound_playing());
    EXPECT_TRUE(PlaySoundA((dir / "loop.wav").c_str(), nullptr, SND_ASYNC | SND_LOOP | SND_FILENAME));
    PlaySoundA(nullptr, nullptr, SND_PURGE);
    EXPECT_FALSE(sound_playing());
    display_close();
}
