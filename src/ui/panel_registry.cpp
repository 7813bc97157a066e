#include "ui/panel_registry.h"

#include <cstdio>

std::vector<PanelRegistry::Entry>& PanelRegistry::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

bool PanelRegistry::Add(std::string name, ComponentFactory factory) {
  for (Entry& entry : Entries()) {
    if (entry.first != name) continue;
    // Before main the developer log is not up yet: say it on standard error.
    std::fprintf(stderr, "panel class %s registered twice; the later one wins\n", name.c_str());
    entry.second = std::move(factory);
    return true;
  }
  Entries().emplace_back(std::move(name), std::move(factory));
  return true;
}

void PanelRegistry::RegisterAll(Templates& templates) {
  for (const auto& [name, factory] : Entries()) templates.RegisterComponent(name, factory);
}
