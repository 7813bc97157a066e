#include "ui/info_box.h"

#include "platform/dev_log.h"

void Mod_信息框::SetText(const std::string& str) {
  devlog::Info("信息框: {}", str);
  if (presenter) presenter(str);
}
