/*
 * Checks that log captures nest: the inner one takes the lines while it lives, then the outer one
 * collects again.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"

using namespace engine;

TEST(Log, CaptureCollectsLinesAndRestoresPreviousSink) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Error("scene \"x\" is missing");
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "missing"));
    EXPECT_EQ(inner.Count(LogLevel::Info), 0);
  }
  Log::Info("after");
  // A single entry means the inner error never reached the outer capture.
  ASSERT_EQ(outer.Entries().size(), 1u);
  EXPECT_EQ(outer.Entries()[0].message, "after");
}
