/*
 * Ties the how-to-play panel to the panel registry's macro.
 */
#include "windows/how_to_play_window.h"

#include "ui/panel_registry.h"

CARTLINE_PANEL(玩法窗口);
