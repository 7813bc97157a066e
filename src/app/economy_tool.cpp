/*
 * Prints balance sheets of the economy as CSV or as an aligned table. PrintEconomySheet picks a
 * builder by name; the builder makes a local store object, asks it for the figures and hands rows
 * of text to PrintTable. The game's shared stores are not used, so a player's progress does not
 * show in the figures. The csv flag goes all the way down and decides headers, number format and
 * layout.
 */
#include "app/economy_tool.h"

#include <algorithm>
#include <ostream>

#include "state/all_stores.h"
#include "ui/mod_methods.h"

namespace {

using Row = std::vector<std::string>;

// Columns as a terminal shows them: CJK characters take two cells.
size_t DisplayWidth(const std::string& s) {
  size_t width = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length of a UTF-8 character: 110xxxxx starts two bytes, 1110xxxx
    // three. "矿车" is six bytes, read as two characters of three, so its width is 4. The text must
    // be valid UTF-8.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    width += len >= 3 ? 2 : 1;
    i += len;
  }
  return width;
}

// A row may have no more cells than the header, which sets the number of widths. CSV cells go out
// unquoted, so they must hold no comma or line break.
void PrintTable(const Row& header, const std::vector<Row>& rows, bool csv, std::ostream& out) {
  if (csv) {
    auto print = [&](const Row& row) {
      for (size_t i = 0; i < row.size(); ++i) out << (i ? "," : "") << row[i];
      out << '\n';
    };
    print(header);
    for (const Row& row : rows) print(row);
    return;
  }
  std::vector<size_t> widths(header.size(), 0);
  auto measure = [&](const Row& row) {
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  };
  measure(header);
  for (const Row& row : rows) measure(row);
  auto print = [&](const Row& row) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out << "  ";
      // Padding in front aligns columns to the right. It cannot go below zero, because the header
      // and the rows were all measured first.
      out << std::string(widths[i] - DisplayWidth(row[i]), ' ') << row[i];
    }
    out << '\n';
  };
  print(header);
  for (const Row& row : rows) print(row);
}

// Takes a BigInt so that amounts beyond 64 bits keep their digits; callers wrap smaller numbers.
std::string Amount(const BigInt& x, bool csv) { return csv ? x.str() : Mod_方法::Fun_大额数值处理(x); }

void Carts(const std::vector<std::int64_t>& levels, bool csv, std::ostream& out) {
  Date_矿车信息 carts;
  carts.Fun_数据初始化();
  Row header = csv ? Row{"type", "level", "load", "freight", "upgrade_cost", "dispatch_price"}
                   : Row{"矿车", "等级", "装载数量", "每趟运费", "升级所需金币", "派遣价格"};
  std::vector<Row> rows;
  for (auto& [id, record] : carts.Date) {
    for (std::int64_t level : levels) {
      // A copy, so the store's record stays as it was. Level and load are both set before the
      // freight and the dispatch price are asked for, since those two take the whole record.
      Zdy_矿车信息 at = record;
      at.矿车等级 = level;
      at.装载数量 = carts.Fun_升级后的装载量(id, level);
      rows.push_back({csv ? std::to_string(id) : record.矿车名称, std::to_string(level),
                      Amount(at.装载数量, csv), Amount(carts.Fun_获取运费(at), csv),
                      Amount(carts.Fun_升级所需金币(id, level), csv),
                      Amount(BigInt(carts.Fun_获取派遣价格(at)), csv)});
    }
  }
  PrintTable(header, rows, csv, out);
}

void Warehouse(const std::vector<std::int64_t>& levels, bool csv, std::ostream& out) {
  Date_仓库信息 warehouse;
  Row header = csv ? Row{"level", "capacity", "upgrade_cost", "cart_limit"}
                   : Row{"等级", "容量", "升级所需金币", "最大可派遣"};
  std::vector<Row> rows;
  for (std::int64_t level : levels) {
    // Level 50 gives a cart limit of 150. Widening to BigInt before adding keeps even the highest
    // 64-bit level from overflowing.
    rows.push_back({std::to_string(level), Amount(warehouse.Fun_升级增加容量(level), csv),
                    Amount(warehouse.Fun_升级所需金币(level), csv), Amount(BigInt(level) + 100, csv)});
  }
  PrintTable(header, rows, csv, out);
}

void Merchants(const std::vector<std::int64_t>& levels, bool csv, std::ostream& out) {
  Date_商人信息 merchants;
  Row header = csv ? Row{"level", "sold_per_merchant", "upgrade_cost"}
                   : Row{"等级", "每个商人出售数量", "升级所需金币"};
  std::vector<Row> rows;
  for (std::int64_t level : levels) {
    rows.push_back({std::to_string(level), Amount(merchants.Fun_升级后的出售数量(level), csv),
                    Amount(merchants.Fun_升级所需金币(level), csv)});
  }
  PrintTable(header, rows, csv, out);
}

// One row per site and no levels, which is why RunCommandLine refuses --levels for this sheet.
void Mountains(bool csv, std::ostream& out) {
  Date_山体信息 mountains;
  mountains.Fun_数据初始化();
  Row header = csv ? Row{"index", "name", "size"} : Row{"序号", "山体名称", "山体大小"};
  std::vector<Row> rows;
  for (auto& [id, site] : mountains.Dict) {
    rows.push_back({std::to_string(id), site.山体名称, Amount(site.山体大小Ex, csv)});
  }
  PrintTable(header, rows, csv, out);
}

}  // namespace

// Used when --levels is omitted. The last level, 4000000000, does not fit a signed 32-bit integer,
// so levels are 64-bit throughout.
std::vector<std::int64_t> DefaultEconomyLevels() {
  return {1,     2,      3,       4,        5,        10,       20,        50,         100,
          200,   500,    1000,    2000,     3000,     3500,     4000,      5000,       10000,
          50000, 100000, 1000000, 10000000, 20000000, 30000000, 100000000, 1000000000, 4000000000};
}

void PrintEconomySheet(const std::string& sheet, const std::vector<std::int64_t>& levels, bool csv,
                       std::ostream& out) {
  // An unknown name would print nothing; the command line lets only these four through.
  if (sheet == "carts") Carts(levels, csv, out);
  if (sheet == "warehouse") Warehouse(levels, csv, out);
  if (sheet == "merchants") Merchants(levels, csv, out);
  if (sheet == "mountains") Mountains(csv, out);
}
