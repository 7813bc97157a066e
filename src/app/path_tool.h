#pragma once
// `cartline path`: the grid path finder on a designer's map, from the shell.
#include <iosfwd>
#include <string>

#include "pathfinding/astar.h"

// The finder's sink into the developer log: warnings and refusals as such, each step's open list as
// trace lines while the log is at trace level.
AStarTrace DevLogTrace();

// A map as text: one row per line from y = 0, '.' walkable and '#' blocked, every row equally long.
// Throws std::invalid_argument, naming the line, for anything else.
void LoadGridText(const std::string& text, AStarMgr& finder);

// "X,Y" as two floats exactly as written, "nan" and "inf" included: the finder's own range rules
// answer for them. Throws std::invalid_argument when the text is not two numbers.
AStarPos ParseGridPos(const std::string& text);

// Prints the path as "x,y" lines and answers 0, or prints the finder's message and answers 1.
int RunPathTool(const std::string& gridFile, AStarPos from, AStarPos to, std::ostream& out);
