#pragma once
// The play-time check's component: a permanent random player identifier, kept in its own save file
// "userIdentifier", shown in a text, and the decision whether the player goes on to the game scene. No
// compliance service is connected: on a phone the consent flow leads into the game, elsewhere this lets
// the player in at once. Nothing in the game makes this component; a scene that wants it carries it.
#include <string>

#include "platform/tree/node.h"

class Text;

class Fcm : public Component {
 public:
  static constexpr const char* kKey = "userIdentifier";

  // Loads the identifier, or makes and saves a new one; shows it; then the compliance set-up.
  void OnCreate() override;

  // If a real compliance service is ever wanted, its answer decides here whether the game opens.
  void Fun_防沉迷初始化();

  // A version-4 random identifier as 32 lower-case hexadecimal digits, from the operating system's
  // randomness: never from the game's seeded random, so that two installs started with one seed differ.
  static std::string Fun_新标识();
  // Whether text has the shape of an identifier (32 lower-case hexadecimal digits).
  static bool IsIdentifier(const std::string& text);

  Weak<Text> txt;
  std::string userIdentifier;
};
