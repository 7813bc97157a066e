/*
 * Creates the shared bus on first use and returns it thereafter.
 */
#include "platform/event_bus.h"

EventBus& Bus() {
  static EventBus bus;
  return bus;
}
