// The save-all writes each file as JSON text without building a document first. What it writes must be
// what the records' documents (to_json) would have given: the same members in the same order, the same
// values, text escaped the same way, compact; floats written short and read back as the same float.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "app/game_main.h"
#include "platform/saves/json_writer.h"
#include "state/all_stores.h"
#include "state/table_json.h"
#include "support/test_support.h"

namespace {

// Text that needs every kind of care: quotes, a backslash, the control characters with and without a
// short escape, DEL, Chinese and a character beyond the basic plane.
const std::string kAwkward = "引号\"反斜杠\\换行\n制表\t回车\r\b\f\x01\x1f\x7f/末尾😀";

// Loads every store in the game's own order, as start-up does.
void InitAllStores() {
  Main::Fun_加载数据();
}

class SaveTextTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    InitAllStores();
  }
};

struct StoreCase {
  std::string key;
  std::function<void()> save;
  std::function<Json()> document;  // the file as the records' documents make it
};

TEST_F(SaveTextTest, EveryStoreWritesTheDumpOfItsRecordsDocument) {
  // State beyond the new game's: big numbers, awkward text in names and codes, a used code.
  玩家().Date.金币Ex(BigInt("123456789012345678901234567890"));
  玩家().Date.当前山体ID = 7;
  兑换().Dict[kAwkward] = Zdy_兑换信息{kAwkward, true};
  矿车().Date.at(1).矿车名称 = kAwkward;
  矿车().Date.at(1).矿车等级 = 4'000'000'000;
  仓库().Date.已存容量Ex(BigInt("98765432109876543210"));
  山体().Dict.at(3).山体名称 = kAwkward;
  山体().Dict.at(3).已挖取Ex = BigInt("5") * boost::multiprecision::pow(BigInt(10), 30);
  山体().Dict.at(3).已过时间 = 12.5f;
  派遣().Dict[0].总派遣数量 = -3;
  商人().Date.出售数量str = kAwkward;
  挂机().Date.未领取奖励 = BigInt("-42");
  // Floats that both writers render alike; the others have their own test.
  设置().Date.背景声音大小 = 0.5f;
  设置().Date.音效声音大小 = 0.25f;
  成就().Date.at(2).成就详情 = kAwkward;

  auto table = [](const auto& t) { return store::IndexTableToJson(t); };
  const std::vector<StoreCase> cases = {
      {"Playerinformation", [] { 玩家().Fun_存储数据(); }, [] { return Json(玩家().Date); }},
      {"duihuanxinxi", [] { 兑换().Fun_存储数据(); }, [] { return Json(兑换().Dict); }},
      {"Minecarinformation", [] { 矿车().Fun_存储数据(); }, [&] { return table(矿车().Date); }},
      {"Warehouseinformation", [] { 仓库().Fun_存储数据(); }, [] { return Json(仓库().Date); }},
      {"Mountaininformation", [] { 山体().Fun_存储数据(); }, [&] { return table(山体().Dict); }},
      {"Dispatchinformation1", [] { 派遣().Fun_存储数据(); }, [&] { return table(派遣().Dict); }},
      {"Saleinformation", [] { 商人().Fun_存储数据(); }, [] { return Json(商人().Date); }},
      {"guajixinxi", [] { 挂机().Fun_存储数据(); }, [] { return Json(挂机().Date); }},
      {"shezhixinxi", [] { 设置().Fun_存储数据(); }, [] { return Json(设置().Date); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    c.save();  // first, since a save refreshes the big integers' mirrors
    Json doc = Json::object();
    doc[c.key] = c.document();
    EXPECT_EQ(ReadFile(c.key + ".json"), doc.dump());
  }

  // The achievements keep their midnight beside the table, in the same file.
  成就().Fun_存储数据();
  Json doc = Json::object();
  doc[成就().key] = table(成就().Date);
  doc[Date_成就信息::kMidnightKey] = 成就().StateJson()["下一个凌晨的时间"];
  EXPECT_EQ(ReadFile("Achievementinformation.json"), doc.dump());
}

TEST_F(SaveTextTest, AwkwardTextComesBackAsItWas) {
  山体().Dict.at(0).山体名称 = kAwkward;
  兑换().Dict[kAwkward] = Zdy_兑换信息{kAwkward, true};
  山体().Fun_存储数据();
  兑换().Fun_存储数据();

  Restart(1'800'000'000);
  InitAllStores();
  EXPECT_EQ(山体().Dict.at(0).山体名称, kAwkward);
  ASSERT_EQ(兑换().Dict.count(kAwkward), 1u);
  EXPECT_EQ(兑换().Dict.at(kAwkward).关键字, kAwkward);
  EXPECT_TRUE(兑换().Dict.at(kAwkward).是否使用);
}

TEST_F(SaveTextTest, FloatsAreWrittenShortAndReadBackAsTheSameFloat) {
  struct Case {
    float value;
    const char* text;  // nullptr: only the value matters
  };
  const std::vector<Case> cases = {
      {0.3f, "0.3"},
      {0.2f, "0.2"},
      {6.0f, "6.0"},  // a whole number stays a JSON float
      {1e-7f, "1e-07"},
      {3.4e38f, "3.4e+38"},
      {-0.0f, "-0.0"},
      {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::max(), nullptr},
      {std::numeric_limits<float>::denorm_min(), nullptr},
      {0.1f + 0.2f, nullptr},
      // The one float (with its negative) whose shortest text, read as a double and then rounded to a
      // float, lands on its neighbour; every float was checked once, offline.
      {7.038531e-26f, "7.038530691851209e-26"},
      {-7.038531e-26f, "-7.038530691851209e-26"},
  };
  // Through the writer and the reader that every store's float fields use (a store keeps its own
  // fields within their ranges, so the volumes take only the first cases).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    JsonWriter out;
    out.BeginObject();
    out.Member("背景声音大小", c.value);
    out.EndObject();
    std::string text = out.Take();
    if (c.text) {
      EXPECT_EQ(text, std::string(R"({"背景声音大小":)") + c.text + "}");
    }
    float back = 0;
    store::Read(Json::parse(text), "背景声音大小", back);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << "read back as " << back;
  }
  设置().Date.背景声音大小 = 0.3f;
  设置().Fun_存储数据();
  EXPECT_EQ(ReadFile("shezhixinxi.json"), R"({"shezhixinxi":{"背景声音大小":0.3,"音效声音大小":0.2}})");
  Restart(1'800'000'000);
  设置().Fun_初始化();
  EXPECT_EQ(设置().Date.背景声音大小, 0.3f);
}

TEST(JsonWriterTest, TextIsEscapedAsNlohmannEscapesIt) {
  using namespace std::string_literals;
  std::string everyControl;
  for (char c = 1; c < 0x20; ++c) everyControl += c;
  const std::vector<std::string> cases = {"", "plain ascii", kAwkward, everyControl, "空\0字节"s};
  for (const auto& text : cases) {
    SCOPED_TRACE(Json(text).dump());
    JsonWriter out;
    out.Value(text);
    EXPECT_EQ(out.Text(), Json(text).dump());
  }
}

TEST_F(SaveTextTest, InvalidUtf8IsRefusedAndTheSavedFileStays) {
  山体().Fun_存储数据();
  const std::string before = ReadFile("Mountaininformation.json");
  const std::vector<std::string> cases = {
      "\xff",              // never a UTF-8 byte
      "矿\xe5\xb1",        // cut short at the end
      "\xe5\xb1矿",        // cut short before another character
      "\xc0\xaf",          // overlong "/"
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // past U+10FFFF
      "\x80",              // a continuation byte alone
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_THROW(Json(bad).dump(), std::exception);  // the document's dump refuses it too
    JsonWriter out;
    EXPECT_THROW(out.Value(bad), std::invalid_argument);
    山体().Dict.at(0).山体名称 = bad;
    EXPECT_THROW(山体().Fun_存储数据(), std::invalid_argument);
    EXPECT_EQ(ReadFile("Mountaininformation.json"), before);
  }
}

}  // namespace
