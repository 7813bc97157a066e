// Sound through SDL_mixer on SDL's silent "dummy" output, which plays in real time without a sound card:
// loading clips, looping music beside one-shot effects, many effects at once at their own volumes,
// pausing, channels passed on, sources that outlive the device, and a machine without any output.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/dev_log.h"
#include "platform/sdl/sdl_support.h"
#include "support/ci_skip.h"
#include "support/test_support.h"

namespace {

const char* const kClick = "Music/Sound/点击声音";  // under a tenth of a second
const char* const kMusic = "Music/BK/背景音乐";

// Each test runs with SDL_AUDIODRIVER changed for the whole process, so the fixture saves the
// value in SetUp and puts it back in TearDown. Tests call Open before Playing, which uses audio_
// without checking it.
class SdlAudioTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Copied before UseDriver overwrites it. An unset variable leaves saved_driver_ empty, and
    // TearDown then unsets it again instead of leaving "dummy" behind.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) saved_driver_ = driver;
    UseDriver("dummy");
    // Only the click's .wav is looked for; it stands for the whole generated set, the music
    // included.
    if (!std::filesystem::exists(sdlfront::GeneratedFolder() / "Music/Sound/点击声音.wav")) {
      CARTLINE_SKIP_UNLESS_CI("the generated sounds are not built");
    }
  }
  void TearDown() override {
    // The device goes before the driver variable is restored. Sources local to a test body are
    // already destroyed by now, so device-first destruction needs its own test, which resets
    // audio_ itself.
    audio_.reset();
    if (saved_driver_) {
      setenv("SDL_AUDIODRIVER", saved_driver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    GameTest::TearDown();
  }
  static void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

  SdlAudio& Open() {
    audio_ = std::make_unique<SdlAudio>();
    // EXPECT, because ASSERT cannot be used in a function that returns a value: after a failure
    // the test still runs on.
    EXPECT_TRUE(audio_->Open()) << audio_->error();
    return *audio_;
  }
  std::unique_ptr<AudioSource> Playing(const char* clip, bool loop = false, float volume = 1) {
    auto source = audio_->CreateSource();
    source->SetClip(audio_->LoadClip(clip));
    source->SetLoop(loop);
    source->SetVolume(volume);
    source->Play();
    return source;
  }
  // Real time passes on the silent output: waits until the source is done, up to two seconds.
  static bool EndsWithin2s(const AudioSource& source) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (source.IsPlaying() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks once more instead of reporting a timeout, so a sound that ends during the last sleep
    // still counts as ended.
    return !source.IsPlaying();
  }

  std::unique_ptr<SdlAudio> audio_;
  std::optional<std::string> saved_driver_;
};

TEST_F(SdlAudioTest, WithoutSoundOutputOpenFailsAndTheGamePlaysSilently) {
  // Must come before Open, since SDL reads the variable when its audio starts; it replaces the
  // "dummy" from SetUp.
  UseDriver("no-such-output");
  SdlAudio audio;
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.is_open());
  EXPECT_NE(audio.error(), "");
  EXPECT_EQ(audio.LoadClip(kClick), std::nullopt);
  auto source = audio.CreateSource();
  // LoadClip gave nothing here, so the clip is built by hand to let Play run with one set.
  source->SetClip(AudioClip{kClick, 0.1});
  source->Play();
  EXPECT_FALSE(source->IsPlaying());

  auto device = MakeAudioDevice();
  EXPECT_NE(dynamic_cast<NullAudio*>(device.get()), nullptr);
  int lines = 0;
  // Each matching line adds 1, over everything logged since the test began, including the failed
  // Open above.
  for (const auto& line : devlog::Captured())
    lines += line.find("playing without sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(SdlAudioTest, LoadsClipsByPathWithTheirLength) {
  SdlAudio& audio = Open();
  auto click = audio.LoadClip(kClick);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->path, kClick);
  EXPECT_NEAR(click->length, 0.09, 0.02);
  auto music = audio.LoadClip(kMusic);
  ASSERT_TRUE(music);
  EXPECT_GT(music->length, 2.0);
  EXPECT_EQ(audio.LoadClip("Music/Sound/没有这个声音"), std::nullopt);
  EXPECT_TRUE(devlog::CapturedContains("Music/Sound/没有这个声音"));
}

TEST_F(SdlAudioTest, MusicLoopsWhileAnEffectEnds) {
  Open();
  auto music = Playing(kMusic, true, 0.5f);
  auto click = Playing(kClick);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(click->IsPlaying());
  EXPECT_TRUE(EndsWithin2s(*click));
  EXPECT_TRUE(music->IsPlaying());
  // Played again, a one-shot starts over.
  click->Play();
  EXPECT_TRUE(click->IsPlaying());
}

TEST_F(SdlAudioTest, ManyEffectsPlayAtOnceEachAtItsVolume) {
  Open();
  std::vector<std::unique_ptr<AudioSource>> effects;
  std::set<int> channels;
  // The music is longer than two seconds, so all forty should still be playing when checked; the
  // click could end first. Volumes run from 0 to 0.975.
  for (int i = 0; i < 40; ++i) effects.push_back(Playing(kMusic, false, i / 40.0f));
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(effects[i]->IsPlaying()) << i;
    int channel = SdlAudioChannel(*effects[i]);
    channels.insert(channel);
    // A volume of -1 only queries the channel. With MIX_MAX_VOLUME at 128, i = 20 gives 64 and i =
    // 3 gives 9.6, rounded to 10.
    EXPECT_EQ(Mix_Volume(channel, -1), std::lround(i / 40.0 * MIX_MAX_VOLUME)) << i;
  }
  // Forty distinct numbers mean no two sources share a channel.
  EXPECT_EQ(channels.size(), 40u);
  effects[3]->SetVolume(1);
  EXPECT_EQ(Mix_Volume(SdlAudioChannel(*effects[3]), -1), MIX_MAX_VOLUME);
  effects[3]->SetVolume(7);
  EXPECT_EQ(effects[3]->volume(), 1) << "volumes stay between 0 and 1";
}

TEST_F(SdlAudioTest, PauseResumesWhereItStoppedAndStopEnds) {
  SdlAudio& audio = Open();
  auto music = Playing(kMusic, true);
  int channel = SdlAudioChannel(*music);
  music->Pause();
  // SDL_mixer itself counts a paused channel as playing, so IsPlaying has to take the pause into
  // account.
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(Mix_Paused(channel));
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(SdlAudioChannel(*music), channel) << "resumed, not started again elsewhere";

  // The app in the background: all quiet; back again, what was paused on its own stays paused.
  auto effect = Playing(kMusic);
  effect->Pause();
  // The music is paused only by this call, the effect already by its own Pause; ResumeAll has to
  // tell the two apart.
  audio.PauseAll();
  EXPECT_TRUE(Mix_Paused(channel));
  audio.ResumeAll();
  EXPECT_FALSE(Mix_Paused(channel));
  EXPECT_TRUE(Mix_Paused(SdlAudioChannel(*effect)));

  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(SdlAudioChannel(*music), -1);
}

TEST_F(SdlAudioTest, AChannelPassedOnNoLongerPlaysForItsOldSource) {
  Open();
  auto first = Playing(kClick);
  int channel = SdlAudioChannel(*first);
  ASSERT_TRUE(EndsWithin2s(*first));
  auto second = Playing(kMusic, true);
  // The checks below mean something only if both sources got the same channel number, hence
  // ASSERT.
  ASSERT_EQ(SdlAudioChannel(*second), channel) << "the freed channel is the first free one";
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_EQ(SdlAudioChannel(*first), -1);
  first->Stop();  // must not stop the music that now plays there
  EXPECT_TRUE(second->IsPlaying());
}

TEST_F(SdlAudioTest, SourcesOutliveTheDevice) {
  Open();
  auto music = Playing(kMusic, true);
  // The source now outlives its device: the calls below, and its destructor at the end of the
  // test, must cope without one.
  audio_.reset();
  EXPECT_FALSE(music->IsPlaying());
  music->Play();
  music->SetVolume(0.3f);
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

}  // namespace
