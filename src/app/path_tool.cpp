/*
 * Finds a path on a text map and prints its cells. RunPathTool reads the whole file, has
 * LoadGridText check it and fill the finder, then runs one search and writes the result. Malformed
 * input leaves as an exception, while a search that finds no path is an ordinary answer with the
 * finder's message and status 1.
 */
#include "app/path_tool.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "platform/dev_log.h"

namespace {

// A final newline adds no row, so "..\n.#\n" gives two. A blank line in between does give an empty
// row, which the width check then refuses.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.pop_back();  // a map saved on another desktop
    rows.push_back(std::move(row));
    start = end + 1;
  }
  return rows;
}

float ParseCoordinate(const std::string& part, const std::string& whole) {
  // strtof would read an empty part as 0, and ",5" would pass as a position.
  if (part.empty()) throw std::invalid_argument("\"" + whole + "\" is not X,Y");
  char* end = nullptr;
  errno = 0;
  float value = std::strtof(part.c_str(), &end);
  // strtof answers an out-of-range number with infinity or zero; both are what was asked for here.
  if (end != part.c_str() + part.size()) throw std::invalid_argument("\"" + whole + "\" is not X,Y");
  return value;
}

}  // namespace

void LoadGridText(const std::string& text, AStarMgr& finder) {
  std::vector<std::string> rows = Rows(text);
  const int h = static_cast<int>(rows.size());
  const int w = h == 0 ? 0 : static_cast<int>(rows[0].size());
  // Every row is checked before the finder is touched, so a refused text leaves its map as it was.
  for (int y = 0; y < h; ++y) {
    if (static_cast<int>(rows[y].size()) != w) {
      throw std::invalid_argument("line " + std::to_string(y + 1) + " is " + std::to_string(rows[y].size()) +
                                  " cells wide, the first " + std::to_string(w));
    }
    if (auto bad = rows[y].find_first_not_of(".#"); bad != std::string::npos) {
      throw std::invalid_argument("line " + std::to_string(y + 1) + " has '" + rows[y][bad] +
                                  "': only '.' (walkable) and '#' (blocked)");
    }
  }
  if (!finder.InitMap(w, h)) throw std::invalid_argument("the map is too large");
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The finder is indexed by column first, the text by row first: the '#' in a second line
      // ".#" blocks nodes[1][1].
      if (rows[y][x] == '#') finder.nodes[x][y].type = E_Node_Type::Stop;
    }
  }
}

AStarTrace DevLogTrace() {
  AStarTrace trace;
  // The line goes in as an argument, not as the format, so braces in it are printed as they are.
  trace.warn = [](const std::string& line) { devlog::Warn("{}", line); };
  trace.info = [](const std::string& line) { devlog::Info("{}", line); };
  trace.tracing = [] { return devlog::Get().should_log(spdlog::level::trace); };
  trace.trace = [](const std::string& line) { devlog::Get().trace("{}", line); };
  return trace;
}

AStarPos ParseGridPos(const std::string& text) {
  std::size_t comma = text.find(',');
  if (comma == std::string::npos) throw std::invalid_argument("\"" + text + "\" is not X,Y");
  // Splits at the first comma; anything after it, further commas included, belongs to Y.
  return {ParseCoordinate(text.substr(0, comma), text), ParseCoordinate(text.substr(comma + 1), text)};
}

int RunPathTool(const std::string& gridFile, AStarPos from, AStarPos to, std::ostream& out) {
  std::ifstream in(gridFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the map " + gridFile);
  std::string text(std::istreambuf_iterator<char>(in), {});
  AStarMgr finder(DevLogTrace());
  LoadGridText(text, finder);
  auto path = finder.FindPath(from, to);
  if (!path) {
    out << finder.message << '\n';
    return 1;
  }
  for (const AStarNode& cell : *path) out << cell.x << ',' << cell.y << '\n';
  return 0;
}
