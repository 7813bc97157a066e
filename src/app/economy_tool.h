#pragma once
// Balance sheets for the designer: per level what carts, the warehouse and the merchants carry, cost
// and sell, and the forty mountains' sizes.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

std::vector<std::int64_t> DefaultEconomyLevels();
// sheet: carts, warehouse, merchants or mountains. csv: a header line and plain integers; otherwise an
// aligned table with amounts in myriad units.
void PrintEconomySheet(const std::string& sheet, const std::vector<std::int64_t>& levels, bool csv,
                       std::ostream& out);
