#pragma once
// The panel classes registered beside their classes (CARTLINE_PANEL, panel_registry.h), handed to the
// templates by name so that templates attach them.
#include "platform/templates.h"

void RegisterFrameworkPanels(Templates& templates);
