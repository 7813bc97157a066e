#pragma once
// The scripted driver: plays the game from a script, one command a line, the way a player would
// (presses go through the same hit test as a real press). Used from the shell and by the tests.
//
//   agree                    the consent step every script starts with: wait for the privacy policy
//                            window, press its Button_确定 as a player would, and run frames until the
//                            game has started; nothing when it has already (--agree)
//   wait SECONDS             run that much game time in 1/60 s frames
//   click NAME               press the topmost active button NAME
//   type NAME TEXT           focus the input field NAME and type TEXT (the rest of the line); typing
//                            appends to what the field holds, as a keyboard does
//   clear NAME               empty the input field NAME, key by key
//   slide NAME VALUE         move the slider NAME to VALUE, firing its change
//   expect NAME TEXT         the first active text NAME (or the label of button NAME) is exactly TEXT
//   expect-contains NAME T   that text contains T
//   expect-active NAME       an active object NAME exists
//   expect-absent NAME       none does
//   expect-interactable NAME the button, toggle, slider or input field NAME takes input
//   expect-disabled NAME     it does not
//   expect-log TEXT          a line of the developer log since the script started contains TEXT (info
//                            boxes log "信息框: <text>", floating texts "飘字: <text>")
//   ads MODE                 what the ad stand-in answers from now on: reward, close, play-fail or
//                            load-fail (the command line's --ads sets the first one; default reward)
//   key KEY                  a key of the window's keyboard: return or space (the focused or default
//                            button of the front box or window), tab or shift-tab (the focus)
//   dump-ui FILE             the object tree as JSON, with "counts": live timers, tweens, event
//                            handlers and objects
//   dump-state FILE          the records, as `cartline state` prints them
//   screenshot FILE          a PNG of the screen (needs a renderer)
//   quit                     quit the way the app quits; no later command runs, nor after the game
//                            itself quits (clearing the save)
//
// A NAME is an object's name or the end of its path ("窗口/Button_关闭"), only active objects count,
// and it may be scoped: "A//B" is a B under an A, "B#2" the second B in hierarchy order (roots in order,
// each depth first), and they combine ("派遣模板_1//InputField_派遣数量", "A#2//B", "A//B#2"). Rows made
// from a template are named "<template>_<id>" where their window knows an id, so a row's controls are
// "<template>_<id>//<control>"; rows without one are told apart by "#N".
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/saves/save_serializer.h"

class Node;

struct ScriptHooks {
  // Quits the way the app quits (saving).
  std::function<void()> quit;
  // Writes a PNG of the screen; answers an error, or empty when done. Null: no renderer in this build.
  std::function<std::string(const std::string& file)> screenshot;
  // Whether the player asked the program to stop (SIGINT, SIGTERM): the script ends at once, saving as
  // a quit does. Checked between commands and every game second of a wait.
  std::function<bool()> stop_requested;
  // Whether the game scene has started (start-up has run). Null: it has, there is no consent screen.
  std::function<bool()> game_started;
};

// The policy window's agree button, as a scoped name.
inline constexpr const char* kAgreeButton = "隐私政策窗口//Button_确定";

// Presses the topmost active button of that name through the same hit test as a player's press;
// answers why it could not, or empty when the press went through.
std::string PressButton(const std::string& name);

// Runs the script; a failing command prints "line N: <command>: <why>" to err. Answers the exit
// status: 0 when the script ran to its end (or quit), 1 when a command failed. Either way the game
// has quit the way the app quits when this returns.
int RunScript(std::istream& script, std::ostream& err, const ScriptHooks& hooks);

// The object tree under every root, for dump-ui.
Json DumpUi();
