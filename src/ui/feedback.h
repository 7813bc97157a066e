#pragma once
// What the game tells the player about one press, each in one call: a message in the info box, a
// floating text over the control that was pressed (the game's red, size 30, from the control's
// centre), and an amount in the short format of the top bar ("2.40万", "3.10亿").
#include <cstdint>
#include <string>

#include "platform/bigint.h"

class Node;

namespace feedback {

void Say(const std::string& text);
// Over `at`; with no control to rise over only the log line is written.
void Float(const std::string& text, Node* at);
std::string Short(const BigInt& amount);
std::string Short(std::int64_t amount);

}  // namespace feedback
