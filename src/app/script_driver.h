#pragma once
// The scripted driver: plays the game from a script, one command a line, the way a player would
// (presses go through the same hit test as a real press). Used from the shell and by the tests.
//
//   wait SECONDS             run that much game time in 1/60 s frames
//   click NAME               press the topmost active button NAME (or whose path ends in NAME)
//   type NAME TEXT           focus the input field NAME and type TEXT (the rest of the line)
//   slide NAME VALUE         move the slider NAME to VALUE, firing its change
//   expect NAME TEXT         the first active text NAME (or the label of button NAME) is exactly TEXT
//   expect-contains NAME T   that text contains T
//   expect-active NAME       an active object NAME exists
//   expect-absent NAME       none does
//   dump-ui FILE             the object tree as JSON
//   dump-state FILE          the records, as `cartline state` prints them
//   screenshot FILE          a PNG of the screen (needs a renderer)
//   quit                     quit the way the app quits
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/save_serializer.h"

class Node;

struct ScriptHooks {
  // Quits the way the app quits (saving).
  std::function<void()> quit;
  // Writes a PNG of the screen; answers an error, or empty when done. Null: no renderer in this build.
  std::function<std::string(const std::string& file)> screenshot;
};

// Runs the script; a failing command prints "line N: <command>: <why>" to err. Answers the exit
// status: 0 when the script ran to its end (or quit), 1 when a command failed. Either way the game
// has quit the way the app quits when this returns.
int RunScript(std::istream& script, std::ostream& err, const ScriptHooks& hooks);

// The object tree under every root, for dump-ui.
Json DumpUi();
