#include "ui/ui_setup.h"

#include "ui/confirm_box.h"
#include "ui/info_box.h"
#include "ui/panel_base.h"

void RegisterFrameworkPanels(Templates& templates) {
  // A plain panel for templates that only need their controls gathered and their presses sounded.
  templates.RegisterComponent<Mod_ui基类>("Mod_ui基类");
  templates.RegisterComponent<信息框>("信息框");
  templates.RegisterComponent<确定框>("确定框");
}
