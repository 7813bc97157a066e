// A script that cannot end or was told to stop: absurd waits are refused, a stop signal ends even a
// long wait at once with the game saved, and a screenshot into a folder that is not there fails like
// every other file the driver writes.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/script_test.h"

namespace {

class ScriptStopTest : public SavedGameScriptTest {};

TEST_F(ScriptStopTest, WaitsThatWouldNeverEndAreRefused) {
  for (const char* wait : {"wait inf", "wait nan", "wait 1e300", "wait 40000000"}) {
    Outcome run = PlayText("agree\n" + std::string(wait) + "\n");
    EXPECT_EQ(run.status, 1) << wait;
    EXPECT_NE(run.err.find("line 2: " + std::string(wait) + ": cannot wait that long"), std::string::npos)
        << run.err;
  }
}

TEST_F(ScriptStopTest, AScreenshotIntoAMissingFolderFailsAndMakesNoFolder) {
  Outcome run = PlayText("agree\nwait 0.1\nscreenshot no-such-folder/shot.png\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 3: screenshot no-such-folder/shot.png: cannot write"), std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-folder"));
}

TEST_F(ScriptStopTest, ATerminateSignalEndsALongWaitAndTheGameIsSaved) {
  std::ofstream(dir_ / "play.txt") << "agree\nwait 10000000\n";
  const std::string command =
      std::string(CARTLINE_BINARY) + " --headless --verbose --seed 1 --clock 1800000000" + " --data-dir " +
      (dir_ / "saves").string() + " --script " + (dir_ / "play.txt").string() + " 2>" +
      (dir_ / "err.txt").string() +
      " & pid=$!;"
      // Signalled once the wait has begun: the welcome box comes at 2 s of it.
      " for i in $(seq 200); do grep -q 信息框 " +
      (dir_ / "err.txt").string() + " && break; sleep 0.1; done; kill -TERM $pid; wait $pid; echo $?";
  auto started = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  char status[16] = {0};
  ASSERT_NE(fgets(status, sizeof status, pipe), nullptr);
  pclose(pipe);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(seconds, 20) << "the wait ran on after the signal";
  EXPECT_EQ(std::atoi(status), 1);  // the script did not run to its end
  std::ifstream err(dir_ / "err.txt");
  std::string text(std::istreambuf_iterator<char>(err), {});
  EXPECT_NE(text.find("stopped by a signal"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "Playerinformation.json"));
}

}  // namespace
