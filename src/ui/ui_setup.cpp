/*
 * Hands the given templates to the panel registry in one call.
 */
#include "ui/ui_setup.h"

#include "ui/panel_registry.h"

void RegisterFrameworkPanels(Templates& templates) {
  PanelRegistry::RegisterAll(templates);
}
