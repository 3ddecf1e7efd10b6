// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/platform.hpp"

#include <cassert>

namespace platform {

namespace {
// The vector's resting value in place of null, so RunTick can call through it untested.
void NoTick() {}
TickHandler tickVector = NoTick;
Platform* current = nullptr;
}  // namespace

TickHandler InstallTickHandler(TickHandler handler) {
  TickHandler previous = tickVector;
  tickVector = handler ? handler : NoTick;
  // Never null, so a new handler can chain to it unchecked.
  return previous;
}

void RunTick() { tickVector(); }

void BindPlatform(Platform* platform) { current = platform; }

// Needs an earlier BindPlatform; binding null ends that.
Platform& CurrentPlatform() {
  assert(current && "no platform bound");
  return *current;
}

}  // namespace platform
