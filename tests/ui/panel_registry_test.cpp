// Panel classes registered beside their classes: every one of them reaches the templates by name.
#include "ui/panel_registry.h"

#include <gtest/gtest.h>

#include "ui/confirm_box.h"
#include "ui/info_box.h"
#include "ui/ui_fixture.h"

namespace {

class 登记面板 : public Mod_ui基类 {};
// At namespace scope this runs before the tests, so the class is known by its own name without a
// call in the fixture.
CARTLINE_PANEL(登记面板);

class PanelRegistryTest : public UiTest {};

TEST_F(PanelRegistryTest, ARegisteredPanelIsMadeByNameFromATemplate) {
  Define("UI/测试/登记", R"({"style": "全屏", "components": ["登记面板"]})");
  Node* root = Engine().Instantiate("UI/测试/登记");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponent<登记面板>(), nullptr);
  EXPECT_EQ(root->GetComponent<登记面板>()->type_name(), "登记面板");
}

TEST_F(PanelRegistryTest, TheFrameworkPanelsAreRegisteredByTheirClassNames) {
  struct Case {
    const char* name;
    // A non-null result alone would not tell the classes apart. The Mod_ui基类 case is the loosest,
    // since the cast also accepts derived classes.
    std::function<bool(Component*)> is;
  };
  const std::vector<Case> cases = {
      {"Mod_ui基类", [](Component* c) { return dynamic_cast<Mod_ui基类*>(c) != nullptr; }},
      {"信息框", [](Component* c) { return dynamic_cast<信息框*>(c) != nullptr; }},
      {"确定框", [](Component* c) { return dynamic_cast<确定框*>(c) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made on its own, without a node, so the unique_ptr owns it and frees it at the end of the
    // round.
    std::unique_ptr<Component> made = Engine().templates().Make(c.name);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.is(made.get()));
  }
}

}  // namespace
