#pragma once
// The settings of a deployment, read from assets/deploy.json: the players' chat-group link and the ad
// service's app id, app key and the one rewarded-video placement. They are data, so a build changes
// them without code:
//
//   { "chat_group_url": "https://…",
//     "ads": { "appid": "a…(14)", "appkey": "…(32 hexadecimal digits)", "placement": "b…(14)" } }
//
// A missing file, a missing key or a value of the wrong type is logged and leaves that setting empty;
// nothing throws. The app key is a secret of the deployment: no log line shows it.
#include <string>
#include <string_view>

struct DeploySettings {
  std::string chat_group_url;
  std::string ad_app_id;
  std::string ad_app_key;
  std::string ad_placement;
};

inline constexpr const char* kDeploySettingsFile = "deploy.json";

// The settings in text (source names it in the log).
DeploySettings ParseDeploySettings(std::string_view text, std::string_view source);
// The settings of the assets folder's deploy.json.
DeploySettings LoadDeploySettings();
