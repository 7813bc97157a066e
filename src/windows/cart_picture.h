#pragma once
// A cart type's picture in a window: the road's two halves, each in the type's own colour, so that a
// type looks the same in every row as it does on the road.
class Image;
struct Zdy_矿车信息;

void Fun_画矿车(Image& 上, Image& 下, const Zdy_矿车信息& 信息);
