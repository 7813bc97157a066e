#pragma once
// A window of the game on the real UI with a new game's stores, for the window suites: opened and
// closed through the UI manager as the game's buttons do, its fields typed into as a player types,
// and the events it sends counted.
#include <memory>
#include <string>
#include <vector>

#include "platform/event_bus.h"
#include "platform/tree/widgets.h"
#include "scene/site_panels_fixture.h"

// Counts the events of kind E into a counter for as long as it lives.
template <class E>
class EventSpy {
 public:
  explicit EventSpy(int& counter) : counter_(counter) { Bus().Register(this, &EventSpy::On); }
  ~EventSpy() { Bus().Unregister(this, &EventSpy::On); }
  EventSpy(const EventSpy&) = delete;
  EventSpy& operator=(const EventSpy&) = delete;
  void On(E&) { ++counter_; }

 private:
  int& counter_;
};

template <class W>
class WindowTest : public SitePanelsTest {
 protected:
  void TearDown() override {
    spies_.clear();
    SitePanelsTest::TearDown();
  }

  static W* Window() { return Ui().template GetPanel<W>(); }
  // Opens the window, then lets `frames` frames pass (its pop-in takes 15).
  void Open(int frames = 3) {
    Ui().template ShowPanel<W>();
    Frames(frames);
    ASSERT_TRUE(Ui().IsOpen(W::kPath));
  }
  // Closes it, lets `frames` frames pass (its shrink takes 15), and closes the info boxes it left
  // unless told not to.
  void CloseWindow(int frames = 30, bool dismissBoxes = true) {
    Ui().template HidePanel<W>();
    Frames(frames);
    if (dismissBoxes) DismissBoxes();
  }
  static InputField* Field(const std::string& name) {
    Node* n = Find(name);
    return n ? n->GetComponent<InputField>() : nullptr;
  }
  // Types into an emptied field, as the player does.
  static void Enter(const std::string& field, const std::string& text) {
    InputField* input = Field(field);
    ASSERT_NE(input, nullptr) << field;
    input->SetText("");
    input->Focus();
    input->Type(text);
    input->EndEdit();
  }
  // Counts the events of kind E into counter until the test ends.
  template <class E>
  void Count(int& counter) {
    spies_.push_back(std::make_shared<EventSpy<E>>(counter));
  }

 private:
  std::vector<std::shared_ptr<void>> spies_;
};
