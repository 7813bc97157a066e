#pragma once
// The player's two settings: music and sound-effect volume, each from 0 to 1.
#include <string>

#include "platform/saves/save_serializer.h"

struct Zdy_设置信息 {
  float 背景声音大小 = 0.3f;
  float 音效声音大小 = 0.2f;
};

void to_json(Json& j, const Zdy_设置信息& r);
void from_json(const Json& j, Zdy_设置信息& r);

class Date_设置信息 {
 public:
  std::string key = "shezhixinxi";
  std::string path;
  Zdy_设置信息 Date;

  void Fun_初始化();
  void Fun_删除数据();
  void Fun_存储数据();
  Json StateJson() const { return Date; }
};
