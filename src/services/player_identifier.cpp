#include "services/player_identifier.h"

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "platform/dev_log.h"
#include "platform/tree/widgets.h"
#include "state/store.h"
#include "ui/app_hooks.h"
#include "ui/mod_singleton.h"
#include "ui/panel_registry.h"
#include "ui/resources.h"

#if __has_include(<sys/random.h>)
#include <sys/random.h>
#include <unistd.h>
#define CARTLINE_HAS_GETENTROPY 1
#endif

// Registered, so that a scene template may carry it; none does.
CARTLINE_PANEL(Fcm);

namespace {

std::array<std::uint8_t, 16> SystemRandomBytes() {
  std::array<std::uint8_t, 16> bytes{};
#ifdef CARTLINE_HAS_GETENTROPY
  // The platform's random source: the kernel's pool on Linux and Android, the browser's
  // crypto.getRandomValues in the web build.
  if (getentropy(bytes.data(), bytes.size()) == 0) return bytes;
#endif
  // The kernel's pool through its device file, not a generator that a processor instruction feeds.
  std::random_device device("/dev/urandom");
  for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
  return bytes;
}

}  // namespace

std::string Fcm::Fun_新标识() {
  std::array<std::uint8_t, 16> bytes = SystemRandomBytes();
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  static const char* const kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

bool Fcm::IsIdentifier(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void Fcm::OnCreate() {
  SaveSerializer& saves = store::Saves();
  auto result = saves.Load(kKey, kKey, [this](const Json& value) {
    // Anything but an identifier counts as unreadable: the file is set aside and a new id made.
    std::string text = value.get<std::string>();
    if (!IsIdentifier(text)) throw std::runtime_error("not a player identifier");
    userIdentifier = text;
  });
  if (result.outcome != SaveSerializer::Outcome::Loaded) {
    if (result.outcome == SaveSerializer::Outcome::Failed) devlog::Warn("玩家标识读取失败: {}", result.error);
    userIdentifier = Fun_新标识();
    Json document;
    document[kKey] = userIdentifier;
    try {
      saves.Save(kKey, document);
      saves.Writer().Flush();
    } catch (const std::exception& e) {
      devlog::Error("玩家标识存档失败: {}", e.what());
    }
  }
  if (Text* shown = txt.get()) shown->text = userIdentifier;
  Fun_防沉迷初始化();
}

void Fcm::Fun_防沉迷初始化() {
  if (app_hooks::TheDevice().IsAndroid()) return;
  Mod_单例模式<Mod_场景>::GetInstance().LoadScene("Game");
}
