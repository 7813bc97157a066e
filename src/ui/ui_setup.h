#pragma once
// The panel classes of the UI framework, registered by name so that templates attach them.
#include "platform/templates.h"

void RegisterFrameworkPanels(Templates& templates);
