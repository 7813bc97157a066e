// Redeem codes: the built-in codes of the deployment file, and what a saved table keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "platform/assets.h"
#include "platform/dev_log.h"
#include "state/all_stores.h"
#include "support/test_support.h"

namespace {

// Covers how the table of redeem codes comes about: the built-in codes are read from
// redeem_codes.json, and the saved file then adds its used marks, its keywords and codes of its
// own. Most tests work on the deployed codes file, while the later fixture swaps in a temporary
// assets folder to try missing and damaged ones. The keywords below stand in the order of the
// deployed file, and one test compares them in that order.
const std::vector<std::string> kKeywords = {"百亿", "千亿",   "百兆",   "千兆",     "百京",
                                            "千京", "五商人", "十商人", "存储补偿", "六千京金"};

Date_兑换信息& Reload() {
  Mod_单例模式<Date_兑换信息>::ResetInstance();
  兑换().Fun_初始化();
  return 兑换();
}

// A keyword seen for the first time starts from zero, because operator[] creates the entry.
std::map<std::string, int> CountPerKeyword(const Date_兑换信息& codes) {
  std::map<std::string, int> count;
  for (const auto& [code, r] : codes.Dict) ++count[r.关键字];
  return count;
}

class RedeemTest : public GameTest {};

TEST_F(RedeemTest, CodesFileHoldsTenDistinctCodesPerKeywordInOrder) {
  auto text = assets::ReadText("redeem_codes.json");
  ASSERT_TRUE(text);
  Json doc = Json::parse(*text);
  ASSERT_TRUE(doc.is_object());
  std::vector<std::string> keywords;
  // A set drops repeats, so 100 entries at the end prove that no code occurs twice, even under
  // different keywords. The table is keyed by code, and a repeated one would leave it short.
  std::set<std::string> all;
  for (const auto& [keyword, codes] : doc.items()) {
    keywords.push_back(keyword);
    ASSERT_TRUE(codes.is_array()) << keyword;
    EXPECT_EQ(codes.size(), 10u) << keyword;
    for (const auto& c : codes) {
      std::string code = c.get<std::string>();
      EXPECT_EQ(code.size(), 6u) << code;
      for (char ch : code) EXPECT_TRUE(ch >= 'a' && ch <= 'z') << code;
      all.insert(code);
    }
  }
  // This holds only while Json keeps members in file order. A type that sorts its keys would put
  // 五商人 before 百亿.
  EXPECT_EQ(keywords, kKeywords);
  EXPECT_EQ(all.size(), 100u);
}

TEST_F(RedeemTest, NewGameHasEveryCodeUnused) {
  auto& codes = Reload();
  ASSERT_EQ(codes.Dict.size(), 100u);
  for (const auto& [code, r] : codes.Dict) EXPECT_FALSE(r.是否使用) << code;
  auto count = CountPerKeyword(codes);
  for (const auto& keyword : kKeywords) EXPECT_EQ(count[keyword], 10) << keyword;
}

TEST_F(RedeemTest, UsedMarksAndOtherKeywordsSurviveARestart) {
  Json doc = Json::parse(*assets::ReadText("redeem_codes.json"));
  const std::string used = doc["百亿"][0];
  const std::string moved = doc["千亿"][3];
  auto& codes = Reload();
  codes.Dict.at(used).是否使用 = true;
  // The deployed file lists this code under 千亿, so finding the new keyword after the restart shows
  // that the saved one wins.
  codes.Dict.at(moved).关键字 = "六千京金";
  codes.Dict["retired"] = {"百京", true};  // a code a later build no longer ships
  codes.Fun_存储数据();

  // Start-up loads the store twice; both loads leave the same table.
  Reload();
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    // The second load runs on the filled instance, without a reset, and must neither duplicate
    // entries nor clear the used mark.
    if (load == 2) 兑换().Fun_初始化();
    const auto& loaded = 兑换();
    // The 100 built-in codes plus "retired", which exists only in the save.
    EXPECT_EQ(loaded.Dict.size(), 101u);
    EXPECT_TRUE(loaded.Dict.at(used).是否使用);
    EXPECT_EQ(loaded.Dict.at(used).关键字, "百亿");
    EXPECT_EQ(loaded.Dict.at(moved).关键字, "六千京金");
    EXPECT_FALSE(loaded.Dict.at(moved).是否使用);
    EXPECT_TRUE(loaded.Dict.at("retired").是否使用);
  }
}

TEST_F(RedeemTest, CodesAreComparedExactly) {
  auto& codes = Reload();
  const std::string code = codes.Dict.begin()->first;
  std::string upper = code;
  // The shift works because the codes consist of the letters a to z alone.
  for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
  EXPECT_FALSE(codes.Dict.contains(upper));
  EXPECT_FALSE(codes.Dict.contains(" " + code));
}

TEST_F(RedeemTest, UnreadableSaveGivesTheBuiltInCodesUnused) {
  // The texts fail at different depths: broken JSON, a list in place of the table, and a used mark
  // that is not a boolean.
  for (const std::string text : {"{not json", R"({"duihuanxinxi": ["abcdef"]})",
                                 R"({"duihuanxinxi": {"abcdef": {"是否使用": "yes"}}})"}) {
    SCOPED_TRACE(text);
    WriteFile("duihuanxinxi.json", text);
    auto& codes = Reload();
    EXPECT_EQ(codes.Dict.size(), 100u);
    EXPECT_FALSE(codes.Dict.contains("abcdef"));
  }
}

TEST_F(RedeemTest, DeleteRemovesTheFileAndKeepsTheTable) {
  auto& codes = Reload();
  codes.Fun_存储数据();
  // Only the file goes. The codes in memory stay usable until the next load.
  codes.Fun_删除数据();
  EXPECT_FALSE(FileExists("duihuanxinxi.json"));
  EXPECT_EQ(codes.Dict.size(), 100u);
}

// A deployment whose codes file is missing or damaged: the game goes on without built-in codes.
class RedeemCodesFileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The value is copied into a string before unsetenv, which may invalidate the pointer that
    // getenv returned.
    if (const char* env = std::getenv("CARTLINE_ASSETS")) savedEnv_ = env;
    unsetenv("CARTLINE_ASSETS");
    savedFolder_ = assets::Folder();
    assets::SetFolder(dir_ / "assets");
    std::filesystem::create_directories(dir_ / "assets");
  }
  // Folder and variable belong to the whole process, so they are put back for the tests that
  // follow. An empty savedEnv_ means the variable was not set, and it then stays unset.
  void TearDown() override {
    assets::SetFolder(savedFolder_);
    if (savedEnv_) setenv("CARTLINE_ASSETS", savedEnv_->c_str(), 1);
    GameTest::TearDown();
  }
  void WriteCodes(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it.
    std::ofstream(dir_ / "assets" / "redeem_codes.json", std::ios::binary) << text;
  }

  std::filesystem::path savedFolder_;
  std::optional<std::string> savedEnv_;
};

TEST_F(RedeemCodesFileTest, BrokenFileRegistersNothing) {
  // nullopt stands for no file at all. In the fourth text a valid code precedes the number 7, and
  // the table must still end up empty, so a bad file registers none of its codes.
  const std::vector<std::optional<std::string>> files = {
      std::nullopt, "{\"百亿\": [", R"(["abcdef"])", R"({"百亿": ["abcdef", 7]})", R"({"百亿": "abcdef"})"};
  for (const auto& text : files) {
    SCOPED_TRACE(text.value_or("(missing)"));
    // Removing a file that is not there is no error, so the first round passes through here too.
    std::filesystem::remove(dir_ / "assets" / "redeem_codes.json");
    if (text) WriteCodes(*text);
    devlog::StartCapture();
    auto& codes = Reload();
    EXPECT_TRUE(codes.Dict.empty());
    EXPECT_TRUE(devlog::CapturedContains("兑换码文件"));
  }
}

TEST_F(RedeemCodesFileTest, GroupsAreRegisteredInFileOrder) {
  // A code listed under two keywords belongs to the group that comes first.
  WriteCodes(R"({"十商人": ["aaaaaa", "bbbbbb"], "百亿": ["bbbbbb", "cccccc"]})");
  auto& codes = Reload();
  // Four listings give three entries, because "bbbbbb" appears twice. The groups stand in the
  // opposite order to kKeywords, so the file's own order must decide.
  ASSERT_EQ(codes.Dict.size(), 3u);
  EXPECT_EQ(codes.Dict.at("aaaaaa").关键字, "十商人");
  EXPECT_EQ(codes.Dict.at("bbbbbb").关键字, "十商人");
  EXPECT_EQ(codes.Dict.at("cccccc").关键字, "百亿");
}

}  // namespace
