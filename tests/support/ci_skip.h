#pragma once
// For a test that needs what the build generates (art, sounds) or the machine provides (a CJK font):
// skipped where they are missing, but a failure in CI (the environment variable CI set), whose build
// always has them, so that a build without them is never green there.
#include <gtest/gtest.h>

#include <cstdlib>

#define CARTLINE_SKIP_UNLESS_CI(why)   \
  do {                                 \
    if (std::getenv("CI")) {           \
      FAIL() << why << " (CI is set)"; \
    } else {                           \
      GTEST_SKIP() << why;             \
    }                                  \
  } while (0)
