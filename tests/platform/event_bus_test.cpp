#include "platform/event_bus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts how many records of its type were ever made, to see when the bus makes one itself.
struct Counted {
  static inline int made = 0;
  int value = 42;
  Counted() { ++made; }
};
struct Ping {
  std::vector<std::string> seen;
};
struct Pong {};

// A panel-like listener: a name, a shared log and two operations for the same record type.
struct Listener {
  std::string name;
  std::vector<std::string>* log;
  void OnPing(Ping& p) {
    log->push_back(name + ".OnPing");
    p.seen.push_back(name);
  }
  void OnPingAgain(Ping&) { log->push_back(name + ".OnPingAgain"); }
  void OnPong(Pong&) { log->push_back(name + ".OnPong"); }
};

class EventBusTest : public ::testing::Test {
 protected:
  EventBus bus;
  std::vector<std::string> log;
  Listener a{"a", &log}, b{"b", &log}, c{"c", &log};
};

TEST_F(EventBusTest, DeliversOneRecordToEveryHandlerInRegistrationOrder) {
  bus.Register(&c, &Listener::OnPing);
  bus.Register(&a, &Listener::OnPing);
  bus.Register(&b, &Listener::OnPing);
  bus.Register(&a, &Listener::OnPong);
  Ping ping;
  bus.Send(ping);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnPing", "a.OnPing", "b.OnPing"}));
  // One record travels through all of them, so a later handler sees what an earlier one wrote.
  EXPECT_EQ(ping.seen, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(EventBusTest, AHandlerIsItsObjectAndOperation) {
  bus.Register(&a, &Listener::OnPing);
  bus.Register(&a, &Listener::OnPingAgain);
  bus.Register(&b, &Listener::OnPing);
  bus.Register(&a, &Listener::OnPing);  // the same pair again stays one registration
  EXPECT_EQ(bus.HandlerCount<Ping>(), 3u);

  bus.Unregister(&a, &Listener::OnPing);
  bus.Unregister(&c, &Listener::OnPing);  // never registered: nothing happens
  bus.Unregister(&a, &Listener::OnPong);  // another type: nothing happens
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnPingAgain", "b.OnPing"}));
}

TEST_F(EventBusTest, ReopeningAPanelLeavesOneRegistration) {
  for (int i = 0; i < 3; ++i) {
    bus.Register(&a, &Listener::OnPing);    // creation hook
    bus.Unregister(&a, &Listener::OnPing);  // destroy hook
  }
  bus.Register(&a, &Listener::OnPing);
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnPing"}));
}

TEST_F(EventBusTest, ARecordOfItsOwnIsMadeOnlyWhenSomebodyListens) {
  struct Sink {
    int got = 0;
    void On(Counted& r) { got = r.value; }
  } sink;
  Counted::made = 0;
  bus.Send<Counted>();
  EXPECT_EQ(Counted::made, 0);

  bus.Register(&sink, &Sink::On);
  bus.Send<Counted>();
  EXPECT_EQ(Counted::made, 1);
  EXPECT_EQ(sink.got, 42);  // the record's defaults

  bus.Unregister(&sink, &Sink::On);
  bus.Send<Counted>();
  EXPECT_EQ(Counted::made, 1);
}

// The mountain panel's pattern: an update that finds the mountain dug out sends the set-up of the next,
// which sends its own first update; all of it completes before the first update returns.
TEST_F(EventBusTest, NestedSendsCompleteInsideTheHandler) {
  struct Mountain {
    EventBus* bus;
    std::vector<std::string>* log;
    int dug_out = 1;
    void OnUpdate(Ping&) {
      log->push_back("update begin");
      if (dug_out-- > 0) bus->Send<Pong>();
      log->push_back("update end");
    }
    void OnInit(Pong&) {
      log->push_back("init");
      bus->Send<Ping>();
    }
  } mountain{&bus, &log};
  bus.Register(&mountain, &Mountain::OnUpdate);
  bus.Register(&mountain, &Mountain::OnInit);
  bus.Send<Ping>();
  log.push_back("sender continues");
  EXPECT_EQ(log, (std::vector<std::string>{"update begin", "init", "update begin", "update end", "update end",
                                           "sender continues"}));
}

// Handlers that change the registrations while a record is being delivered.
struct Changer {
  EventBus* bus;
  std::vector<std::string>* log;
  std::function<void()> action;
  void OnPing(Ping&) {
    log->push_back("changer");
    if (action) action();
  }
};

TEST_F(EventBusTest, AHandlerUnregisteredDuringASendIsNotCalledAfterwards) {
  Changer changer{&bus, &log, nullptr};
  changer.action = [&] {
    bus.Unregister(&b, &Listener::OnPing);
    bus.Unregister(&changer, &Changer::OnPing);  // itself: finishes this call, then is gone
  };
  bus.Register(&a, &Listener::OnPing);
  bus.Register(&changer, &Changer::OnPing);
  bus.Register(&b, &Listener::OnPing);
  bus.Register(&c, &Listener::OnPing);
  bus.Send<Ping>();
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnPing", "changer", "c.OnPing", "a.OnPing", "c.OnPing"}));
}

TEST_F(EventBusTest, AHandlerRegisteredDuringASendWaitsForTheNextOne) {
  Changer changer{&bus, &log, nullptr};
  changer.action = [&] { bus.Register(&b, &Listener::OnPing); };
  bus.Register(&changer, &Changer::OnPing);
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"changer"}));
  log.clear();
  changer.action = nullptr;
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"changer", "b.OnPing"}));
}

// A window closed by an earlier handler unregisters in its destructor; the send must not reach it.
TEST_F(EventBusTest, AnObjectDestroyedDuringASendIsNotReached) {
  struct Window {
    EventBus* bus;
    std::vector<std::string>* log;
    Window(EventBus* b, std::vector<std::string>* l) : bus(b), log(l) {
      bus->Register(this, &Window::OnPing);
    }
    ~Window() { bus->Unregister(this, &Window::OnPing); }
    void OnPing(Ping&) { log->push_back("window"); }
  };
  auto window = std::make_unique<Window>(&bus, &log);
  Changer closer{&bus, &log, [&] { window.reset(); }};
  bus.Unregister(window.get(), &Window::OnPing);
  bus.Register(&closer, &Changer::OnPing);
  bus.Register(window.get(), &Window::OnPing);
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"changer"}));
  EXPECT_EQ(bus.HandlerCount<Ping>(), 1u);
}

TEST_F(EventBusTest, ClearingDuringASendStopsTheRestOfIt) {
  Changer clearer{&bus, &log, [&] { bus.Clear(); }};
  bus.Register(&clearer, &Changer::OnPing);
  bus.Register(&a, &Listener::OnPing);
  bus.Send<Ping>();
  EXPECT_EQ(log, (std::vector<std::string>{"changer"}));
  EXPECT_EQ(bus.HandlerCount<Ping>(), 0u);
}

}  // namespace
