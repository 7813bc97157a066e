// The sound manager: one looping music source, effects on sources of their own that go when finished.
#include "ui/sound.h"

#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace {

// Drives the sound singleton through the frame loop and checks it from two sides: the list of live
// sources it keeps, and the null audio device's record of what was played. A request only starts a
// load, so each test runs a frame before it looks for a source. Volumes outlive the sources they
// were set for, which lets a test set one before the clip it applies to exists.
class SoundTest : public UiTest {
 protected:
  static Mod_声音& Sound() { return Mod_单例模式<Mod_声音>::GetInstance(); }
};

TEST_F(SoundTest, AVolumeChangeReachesEveryPlayingEffectAndTheNextOnes) {
  for (const char* name : {"挖矿声音", "卸货声音1", "喇叭声音"}) Sound().Fun_播放音效(name, false, nullptr);
  EXPECT_TRUE(Sound().soundList().empty()) << "the clips load on the next frame";
  Frame();
  ASSERT_EQ(Sound().soundList().size(), 3u);
  // No volume has been set yet, so 0.5 is the starting one.
  for (auto& source : Sound().soundList()) EXPECT_FLOAT_EQ(source->volume(), 0.5f);

  Sound().Fun_改变音效大小(0.3f);
  for (auto& source : Sound().soundList()) EXPECT_FLOAT_EQ(source->volume(), 0.3f);
  // Requested after the change, so 0.3 can only come from the manager's stored volume.
  Sound().Fun_播放音效("点击声音", false, nullptr);
  Frame();
  EXPECT_FLOAT_EQ(Audio().played().back().volume, 0.3f);
}

TEST_F(SoundTest, AMusicVolumeSetBeforeTheMusicIsKeptForIt) {
  Sound().Fun_改变背景大小(0.2f);
  EXPECT_EQ(Sound().bkMusic(), nullptr);
  Sound().Fun_播放背景音乐("背景音乐");
  Frame();
  ASSERT_NE(Sound().bkMusic(), nullptr);
  EXPECT_EQ(Audio().played().back(), (NullAudio::Played{"Music/BK/背景音乐", 0.2f, true}));
  EXPECT_TRUE(Sound().bkMusic()->IsPlaying());

  Sound().Fun_改变背景大小(0.7f);
  EXPECT_FLOAT_EQ(Sound().bkMusic()->volume(), 0.7f);
  Sound().Fun_暂停播放背景();
  EXPECT_FALSE(Sound().bkMusic()->IsPlaying());
}

TEST_F(SoundTest, AFinishedEffectIsGoneAfterTheNextFrameAndALoopingOneOnlyWhenStopped) {
  // Shorter than the 0.25 seconds run below, so the one-shot ends within that wait.
  Audio().clip_length = 0.2;
  Sound().Fun_播放音效("挖矿声音", false, nullptr);
  AudioSource* looping = nullptr;
  Sound().Fun_播放音效("矿车移动声音", true, [&](AudioSource* s) { looping = s; });
  Frame();
  ASSERT_NE(looping, nullptr);
  EXPECT_EQ(Sound().soundList().size(), 2u);

  RunFor(0.25);  // the one-shot clip ran out, and a frame's clean-up came after
  ASSERT_EQ(Sound().soundList().size(), 1u);
  EXPECT_EQ(Sound().soundList().front().get(), looping);
  // Ten clip lengths: the looping source must survive every one of them.
  RunFor(2);
  EXPECT_EQ(Sound().soundList().size(), 1u);

  Sound().Fun_停止音效(looping);
  EXPECT_TRUE(Sound().soundList().empty());
  Sound().Fun_停止音效(looping);  // no longer listed: nothing happens
}

TEST_F(SoundTest, AClipThatCannotLoadIsSilentAndCleanedUp) {
  Audio().missing.insert("Music/Sound/没有的声音");
  Sound().Fun_播放音效("没有的声音", false, nullptr);
  Frame();
  EXPECT_TRUE(devlog::CapturedContains("audio clip not found: Music/Sound/没有的声音"));
  EXPECT_TRUE(Audio().played().empty());
  // The first frame tried the load and failed; the clean-up is only required by the end of this
  // second one.
  Frame();
  EXPECT_TRUE(Sound().soundList().empty());
}

}  // namespace
