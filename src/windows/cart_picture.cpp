/*
 * Tints two given images with the colours in a cart type's record.
 */
#include "windows/cart_picture.h"

#include "platform/tree/widgets.h"
#include "state/carts.h"
#include "ui/mod_methods.h"

void Fun_画矿车(Image& 上, Image& 下, const Zdy_矿车信息& 信息) {
  上.color = Mod_方法::Fun_转换颜色(信息.矿车颜色_上);
  下.color = Mod_方法::Fun_转换颜色(信息.矿车颜色_下);
}
