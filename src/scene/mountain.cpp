#include "scene/mountain.h"

#include <spdlog/fmt/fmt.h>

#include "platform/tree/widgets.h"
#include "scene/cleared_window.h"
#include "state/announce.h"
#include "state/global_flags.h"
#include "state/mountains.h"
#include "state/player.h"
#include "ui/feedback.h"
#include "ui/floating_text.h"
#include "ui/info_box.h"
#include "ui/mod_methods.h"
#include "ui/mod_singleton.h"
#include "ui/sound.h"
#include "ui/ui_manager.h"

namespace {

// By their classes: the store functions of the same names would hide this panel's class.
Date_玩家信息& Players() {
  return Mod_单例模式<Date_玩家信息>::GetInstance();
}
Date_山体信息& Sites() {
  return Mod_单例模式<Date_山体信息>::GetInstance();
}
Date_全局信息& Flags() {
  return Mod_单例模式<Date_全局信息>::GetInstance();
}

}  // namespace

void 山体::OnCreate() {
  Mod_ui基类::OnCreate();
  Listen<Event_山体更新>(&山体::Fun_山体更新);
  Listen<Event_山体初始化>(&山体::Fun_山体初始化);
}

void 山体::OnFirstFrame() {
  Fun_通知山体初始化();
}

void 山体::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName == "Button_详情") feedback::Say(kRageWarning);
}

void 山体::Fun_山体初始化(Event_山体初始化&) {
  auto& player = Players().Date;
  auto& sites = Sites();
  devlog::Info("玩家信息.当前山体ID{}", player.当前山体ID);
  // No site under the index (past the last one, or an index no site has): all is cleared. The dug-out
  // flag stays as it is, so the carts keep standing.
  山体信息 = sites.Fun_当前山体();
  if (!山体信息) {
    Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<通关窗口>();
    return;
  }
  Flags().G_是否挖空 = false;
  ShowPicture(player.当前山体ID);
  SetText("Text_山体大小", fmt::format("山体大小：{}m³", Mod_方法::Fun_大额数值处理(山体信息->山体大小Ex)));
  SetText("Text_山体名称",
          fmt::format("{}【{}/{}】", 山体信息->山体名称, player.当前山体ID + 1, sites.List_山体名称.size()));
  Fun_通知山体更新();
}

void 山体::Fun_山体更新(Event_山体更新&) {
  山体信息 = Sites().Fun_当前山体();
  if (!山体信息 || 挖空中) return;
  SetText("Text_已挖取", fmt::format("已挖取：{}m³", Mod_方法::Fun_大额数值处理(山体信息->已挖取Ex)));
  Fun_显示进度();
  if (山体信息->已挖取Ex >= 山体信息->山体大小Ex) Fun_挖空();
}

void 山体::Fun_挖空() {
  // The carts wait while the player hears and reads that the site is done; then the next site is set
  // up and shows its own dug amount. The flag is set for good only after the last site.
  挖空中 = true;
  Flags().G_是否挖空 = true;
  // From the mountain's foot, over its picture.
  Node* at = node().FindDescendant("飘字点");
  Mod_单例模式<Mod_飘字>::GetInstance().SetText(fmt::format("{}已挖空！", 山体信息->山体名称),
                                                at ? at : &node(), "FFE27A", 34, true, 枚举_飘字位置::centre);
  Mod_单例模式<Mod_声音>::GetInstance().Fun_播放音效("挖空声音", false, nullptr);
  After(kNextSiteDelay, [this] {
    挖空中 = false;
    Players().Date.当前山体ID += 1;
    Fun_通知山体初始化();
  });
}

void 山体::Fun_显示进度() {
  // Per mille, so that a site of any size moves the bar in steps a player can see.
  BigInt size = 山体信息->山体大小Ex;
  BigInt permille = size > 0 ? std::min<BigInt>(山体信息->已挖取Ex * 1000 / size, 1000) : BigInt(0);
  int share = permille.convert_to<int>();
  Fun_Get控件<Image>("Image_进度")->SetFillAmount(share / 1000.0f);
  SetText("Text_进度", fmt::format("{}.{}%", share / 10, share % 10));
}

Image* 山体::Picture(const std::string& name) {
  // Looked up in the tree, not among the gathered controls: the one not on show starts inactive.
  Node* found = node().FindDescendant(name);
  Image* image = found ? found->GetComponent<Image>() : nullptr;
  if (!image) devlog::Warn("{} - 没有获取到这个控件", name);
  return image;
}

void 山体::ShowPicture(int id) {
  Image* mountain = Picture("Image_山");
  Image* planet = Picture("Image_星球");
  Image* shown = id >= kFirstPlanet ? planet : mountain;
  Image* hidden = id >= kFirstPlanet ? mountain : planet;
  shown->sprite = "Res/山/" + std::to_string(id);
  shown->node().SetActive(true);
  hidden->node().SetActive(false);
}

CARTLINE_PANEL(山体);
