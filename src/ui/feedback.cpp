/*
 * Routes a message, a rising text or an amount to the shared UI singletons and the number
 * formatter, keeping no state of its own.
 */
#include "ui/feedback.h"

#include "ui/floating_text.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"

namespace feedback {

namespace {
constexpr const char* kFloatColour = "E53C3C";
constexpr int kFloatSize = 30;
}  // namespace

void Say(const std::string& text) {
  Mod_单例模式<Mod_信息框>::GetInstance().SetText(text);
}

void Float(const std::string& text, Node* at) {
  Mod_单例模式<Mod_飘字>::GetInstance().SetText(text, at, kFloatColour, kFloatSize, false,
                                                枚举_飘字位置::centre);
}

std::string Short(const BigInt& amount) {
  return Mod_方法::Fun_大额数值处理(amount);
}

// Goes through decimal text to reach the same formatter as the BigInt overload: 24000 becomes
// "24000", then "2.40万".
std::string Short(std::int64_t amount) {
  return Mod_方法::Fun_大额数值处理(std::to_string(amount));
}

}  // namespace feedback
