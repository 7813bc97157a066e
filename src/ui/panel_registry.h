#pragma once
// The panel classes that templates may attach by name, each registered by one line beside its class:
//
//   // 升级仓库窗口.cpp
//   CARTLINE_PANEL(升级仓库窗口);
//
// PanelRegistry::RegisterAll hands every registered class to the templates at start-up, so
// that adding a window never means editing a central list. The registrations run before main; the
// library is linked as whole object files, so a panel whose file nothing else references still counts.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tree/templates.h"

class PanelRegistry {
 public:
  using Entry = std::pair<std::string, ComponentFactory>;

  // Always answers true, so that the macro can keep it in a static constant.
  static bool Add(std::string name, ComponentFactory factory);
  static const std::vector<Entry>& All() { return Entries(); }
  static void RegisterAll(Templates& templates);

 private:
  // Built on first use: registrations in other files may run before this file's statics.
  static std::vector<Entry>& Entries();
};

// Registers a panel class under its own name (the name templates give in "components").
#define CARTLINE_PANEL(Class)                                            \
  [[maybe_unused]] static const bool cartline_panel_registered_##Class = \
      ::PanelRegistry::Add(#Class, [] { return std::unique_ptr<Component>(std::make_unique<Class>()); })
