#include "windows/sell_carts_row.h"

#include <spdlog/fmt/fmt.h>

#include "platform/tree/widgets.h"
#include "state/all_stores.h"
#include "ui/feedback.h"
#include "ui/mod_methods.h"
#include "ui/ui_manager.h"
#include "windows/cart_picture.h"
#include "windows/sell_carts_dialog.h"

CARTLINE_PANEL(矿车显示);

std::int64_t 矿车显示::Fun_在役数量(std::int32_t 矿车ID) {
  return 派遣().Fun_派遣数量(矿车ID);
}

void 矿车显示::Fun_初始化(Zdy_矿车信息& 信息) {
  矿车信息 = &信息;
  SetText("Text_矿车", 信息.矿车名称);
  SetText("Text_数量", std::to_string(Fun_在役数量(信息.矿车ID)));
  SetText("Text_价格",
          fmt::format("{}一辆的出售价格", Mod_方法::Fun_大额数值处理(BigInt(矿车().Fun_获取派遣价格(信息)))));
  Fun_画矿车();
}

// The picture in the type's own colours, as the cart looks on the road.
void 矿车显示::Fun_画矿车() {
  ::Fun_画矿车(*Fun_Get控件<Image>("Image_上"), *Fun_Get控件<Image>("Image_下"), *矿车信息);
}

std::string 矿车显示::Fun_无车可卖(const Zdy_矿车信息& 信息) {
  if (信息.矿车ID == 出售矿车::kReservedType && Fun_在役数量(信息.矿车ID) > 0)
    return fmt::format("开局的{}辆{}不能出售", 出售矿车::kReserve, 信息.矿车名称);
  return fmt::format("没有可以出售的{}", 信息.矿车名称);
}

void 矿车显示::OnClick(const std::string& btnName) {
  Mod_ui基类::OnClick(btnName);
  if (btnName != "Button_出售" || !矿车信息) return;
  // The type is taken now: by the time the dialog arrives this row may have been rebuilt for another.
  Zdy_矿车信息* 信息 = 矿车信息;
  if (出售矿车::Fun_可出售数量(*信息) <= 0) return feedback::Say(Fun_无车可卖(*信息));
  Mod_单例模式<Mod_ui管理器>::GetInstance().ShowPanel<出售矿车>([信息](出售矿车* d) { d->Fun_初始化(*信息); },
                                                                this);
}
