/*
 * Runs SdlSound with SDL's dummy driver, with a driver name that does not exist and with whatever
 * the machine offers, and checks what it reports and logs. The driver is chosen through
 * SDL_AUDIODRIVER, which stays set after a test ends, so each test that opens a sound object sets
 * or clears it first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/sdl/sdl_sound.h"

namespace {

using platform::sdl::SdlSound;

const std::string kWav = SDL_FIXTURES "/tone.wav";
const std::string kMp3 = SDL_FIXTURES "/tone.mp3";

TEST(Sound, PlaysEffectsAndLoopsMusicWithPauseAndResume) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSound sound;
    ASSERT_TRUE(sound.hasDevice());
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    sound.preloadEffect(kWav);
    sound.preloadEffect(kMp3);
    sound.playEffect(kWav);
    sound.playEffect(kMp3);
    sound.playMusic(kMp3, true);
    EXPECT_TRUE(sound.isMusicPlaying());
    SDL_Delay(150);  // longer than the track, so only looping keeps it going
    EXPECT_TRUE(sound.isMusicPlaying());
    sound.pauseMusic();
    EXPECT_FALSE(sound.isMusicPlaying());
    sound.resumeMusic();
    EXPECT_TRUE(sound.isMusicPlaying());
    sound.stopMusic();
    EXPECT_FALSE(sound.isMusicPlaying());
    sound.playEffect("no/such.wav");
    // The second try at the same missing file must not log again, which is why one line is
    // expected below.
    sound.playEffect("no/such.wav");
    platform::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no/such.wav"), std::string::npos);
}

TEST(Sound, WithoutADeviceEverythingIsSilent) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    {
        SdlSound sound;
        EXPECT_FALSE(sound.hasDevice());
        sound.preloadEffect(kWav);
        sound.playEffect(kWav);
        sound.playMusic(kMp3, true);
        sound.pauseMusic();
        sound.resumeMusic();
        EXPECT_FALSE(sound.isMusicPlaying());
        // The destructor still runs after this explicit shutdown, so the object has to bear both,
        // and without a second log line.
        sound.shutdown();
    }
    platform::setLogSink({});
    EXPECT_EQ(lines.size(), 1u);
}

// The order given is kept. disk and dummy are dropped in both cases; without a device alsa and
// sndio go too, and a list with nothing left becomes an empty string.
TEST(Sound, DriversAreSdlsOwnWithoutTheSilentOnesAndAlsaOnlyWithADevice) {
    const std::vector<std::string> compiled = {"pulseaudio", "alsa", "sndio", "pipewire",
                                               "dsp",        "disk", "dummy"};
    EXPECT_EQ(platform::sdl::audioDriverList(compiled, true), "pulseaudio,alsa,sndio,pipewire,dsp");
    EXPECT_EQ(platform::sdl::audioDriverList(compiled, false), "pulseaudio,pipewire,dsp");
    EXPECT_EQ(platform::sdl::audioDriverList({"alsa", "dummy"}, false), "");
}

// With a device or without one, the only word about sound is our own log line.
TEST(Sound, OpeningWithTheDriversOfThisMachineWritesNothingToTheConsole) {
    unsetenv("SDL_AUDIODRIVER");
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    testing::internal::CaptureStderr();
    {
        SdlSound sound;
        sound.playEffect(kWav);
    }
    // Read only after the object is gone, so that anything printed while closing counts too.
    const std::string console = testing::internal::GetCapturedStderr();
    platform::setLogSink({});
    EXPECT_EQ(console, "");
    EXPECT_LE(lines.size(), 1u);
}

}  // namespace
