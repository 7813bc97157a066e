#pragma once
// Redeem codes: the codes the game accepts, each tied to a reward keyword and marked once used.
#include <map>
#include <string>
#include <vector>

#include "platform/saves/save_serializer.h"

struct Zdy_兑换信息 {
  std::string 关键字;
  bool 是否使用 = false;
};

void to_json(Json& j, const Zdy_兑换信息& r);
void from_json(const Json& j, Zdy_兑换信息& r);

class Date_兑换信息 {
 public:
  std::map<std::string, Zdy_兑换信息> Dict;
  std::string key = "duihuanxinxi";
  std::string path;

  void Fun_初始化();
  void Fun_兑换码初始化();
  void Fun_兑换码处理(const std::vector<std::string>& list, const std::string& 关键字);
  void Fun_存储数据();
  void Fun_删除数据();
  Json StateJson() const;
};
