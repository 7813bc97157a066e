#pragma once
// Main: the game's start-up and save cycle. It checks the save version (a save of another build is
// replaced by a gift save), loads every store in a fixed order, saves all every 10 seconds and when the
// app is paused or quits, and can clear the save.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/device.h"

// The game's name, as its window, its message boxes and its log give it.
inline constexpr char kGameName[] = "矿车远征";

// The UI engine with the game's panel classes, and the canvas with its layers. Start-up opens the
// first screen only when this has been done.
void SetUpGameUi();

class Main;
// The game opens on the home scene with the privacy consent; agreeing loads the scene "Game", whose
// object carries the component "Main" that starts this game.
void OpenHomeScene(Main& game);

class Main {
 public:
  explicit Main(Device& device);
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // The start-up sequence: screen sleep off, version check, load all, autosave, first screen. Without
  // the UI (tests of the save cycle) there is no first screen. It runs once; a second call does nothing.
  void Start();
  // Whether start-up has run: until then the stores hold nothing loaded, and pausing or quitting
  // saves nothing (the player's files stay as they are).
  bool Started() const { return started_; }

  // The line that refuses a save written by a newer build (a version above this one's), or nothing.
  // Start-up then leaves the save untouched and quits; the command line prints it and exits with 1.
  static std::optional<std::string> NewerSaveRefusal();

  static void Fun_加载数据();
  // Saves every store unless saving is switched off. Errors of a store's save reach the caller.
  static void Fun_存储数据();
  // Saves all and waits until every file is on disk (pause and quit).
  static void Fun_存储数据_等待写完();
  static void Fun_清除存档(bool 是否自动退出);
  // The gift added to a running game by the "存储补偿" redeem code.
  static void Fun_存档补偿();
  // Starts the game again in place (after 重玩一次, 无尽模式 and 清除存档): saves what can be saved,
  // closes every window and runs start-up again on the stores' files.
  void Fun_重新开始();

  void OnPause();
  void OnResume() {}
  // Answers whether the save reached the disk.
  bool OnQuit();

  static constexpr double kAutosaveSeconds = 10.0;
  static constexpr const char* kDiskFullMessage =
      "存档无法写入：磁盘空间不足。请释放一些空间，游戏会继续自动保存，上一次的存档仍然完好。";
  static constexpr const char* kSaveFailedMessage =
      "存档无法写入，游戏会继续自动保存，上一次的存档仍然完好。详情见开发日志。";
  static constexpr int kGiftAttempts = 3;

 private:
  bool SaveForStop(const char* moment);
  // What the gift save and the compensation both give: gold, 200 merchants at a level, a warehouse
  // level and the last cart type at level 10000 (with the warehouse's cart limit of carts, for a gift
  // save).
  static void GiveGift(std::int64_t merchantLevel, std::int64_t warehouseLevel, const std::string& message,
                       bool fillLastType);
  void Fun_存档清空_补偿存档();
  void Fun_赠送存档();
  // The player file was lost without a backup: a player record for the stores that are left.
  void Fun_重建玩家信息();
  void Fun_自动存档();
  // The loading bar over the game screen; when the UI is up.
  void Fun_初始界面加载();
  // After every object of the first screen exists: the volumes, then the music.
  void Fun_首帧();
  // Every second of play: a new day's achievements once the clock passes midnight, then one more
  // second online.
  void Fun_成就刷新();
  // A save that could not be written is told once, in the info box; the autosave goes on trying.
  void Fun_存档失败提示();

  Device& device_;
  bool started_ = false;
  bool stores_loaded_ = false;  // what pausing and quitting may save
  bool 重建玩家_ = false;
};
