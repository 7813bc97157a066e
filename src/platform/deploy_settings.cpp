/*
 * Turns the deployment JSON into a settings struct that starts out empty and is filled key by key.
 * LoadDeploySettings reads the text and hands it to ParseDeploySettings, which pulls out the
 * values through Reader and then has their shapes checked. Problems end up in the log and not in
 * the result, so a caller sees only that a field is empty.
 */
#include "platform/deploy_settings.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/dev_log.h"

namespace {

using Json = nlohmann::json;

// Holds a view of the source name, not a copy, so that text must outlive the reader.
struct Reader {
  std::string_view source;

  // A text setting under key of j. A secret's value is never written to the log, not even a wrong one.
  void Text(const Json& j, const char* key, std::string& out, bool secret = false) const {
    // Both failing branches leave out untouched; it ends up empty only because the caller passes a
    // field of a fresh struct.
    auto it = j.find(key);
    if (it == j.end()) {
      devlog::Warn("{}: no \"{}\"; left empty", source, key);
    } else if (!it->is_string()) {
      if (secret) {
        devlog::Warn("{}: \"{}\" is not a text; left empty", source, key);
      } else {
        devlog::Warn("{}: \"{}\" is not a text: {}; left empty", source, key, it->dump());
      }
    } else {
      out = it->get<std::string>();
    }
  }
};

// Accepts digits and a to f, lower case only. An empty text passes, so callers check the length as
// well. The characters are unsigned because the ctype functions are undefined for negative values.
bool IsHex(std::string_view s) {
  for (unsigned char c : s) {
    if (!std::isxdigit(c) || std::isupper(c)) return false;
  }
  return true;
}

// A lower-case letter followed by 13 hexadecimal digits: the shape of the ad service's ids.
bool IsAdId(std::string_view id) {
  // The length is tested first, which keeps id[0] within bounds.
  return id.size() == 14 && id[0] >= 'a' && id[0] <= 'z' && IsHex(id.substr(1));
}

// Shapes are only warned about: the service itself is the judge of its ids.
void CheckShapes(const DeploySettings& s, std::string_view source) {
  if (!s.ad_app_id.empty() && !IsAdId(s.ad_app_id)) {
    devlog::Warn("{}: the ad app id {} is not a letter and 13 hexadecimal digits", source, s.ad_app_id);
  }
  if (!s.ad_placement.empty() && !IsAdId(s.ad_placement)) {
    devlog::Warn("{}: the ad placement {} is not a letter and 13 hexadecimal digits", source, s.ad_placement);
  }
  // Unlike the two warnings above, this one leaves out the value, because the key is secret.
  if (!s.ad_app_key.empty() && (s.ad_app_key.size() != 32 || !IsHex(s.ad_app_key))) {
    devlog::Warn("{}: the ad app key is not 32 hexadecimal digits", source);
  }
}

}  // namespace

DeploySettings ParseDeploySettings(std::string_view text, std::string_view source) {
  DeploySettings settings;
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    devlog::Error("{}: not a JSON object; every deployment setting left empty", source);
    return settings;
  }
  Reader read{source};
  read.Text(doc, "chat_group_url", settings.chat_group_url);
  auto ads = doc.find("ads");
  // A missing or mistyped ads object gets one warning here instead of one for each of its three
  // keys.
  if (ads == doc.end() || !ads->is_object()) {
    devlog::Warn("{}: no \"ads\" object; the ad settings left empty", source);
  } else {
    read.Text(*ads, "appid", settings.ad_app_id);
    read.Text(*ads, "appkey", settings.ad_app_key, true);
    read.Text(*ads, "placement", settings.ad_placement);
  }
  CheckShapes(settings, source);
  return settings;
}

DeploySettings LoadDeploySettings() {
  auto text = assets::ReadText(kDeploySettingsFile);
  if (!text) {
    devlog::Error("{}: cannot be read from {}; every deployment setting left empty", kDeploySettingsFile,
                  assets::Folder().string());
    return {};
  }
  return ParseDeploySettings(*text, kDeploySettingsFile);
}
