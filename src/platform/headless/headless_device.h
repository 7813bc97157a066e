#pragma once
// The device of tests and tools: answers every question the game asks of a device, grants permissions
// at once (unless told not to) and records what it was asked.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/device.h"

class HeadlessDevice : public Device {
 public:
  int screen_sleep_timeout = 0;
  // What was asked, in order.
  std::vector<std::string> opened_urls;
  std::vector<std::string> permission_requests;
  // Whether a request is granted (at once); a test that plays a refusing player sets it false.
  bool grants_permissions = true;
  std::set<std::string> granted;

  void SetScreenSleepTimeout(int seconds) override { screen_sleep_timeout = seconds; }
  std::string PlatformName() const override { return "headless"; }
  bool IsAndroid() const override { return false; }
  std::filesystem::path DataFolder() const override;
  bool OpenUrl(const std::string& url) override;
  bool HasPermission(const std::string& permission) const override { return granted.contains(permission); }
  void RequestPermission(const std::string& permission) override;
};
