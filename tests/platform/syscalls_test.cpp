#include "platform/syscalls.h"

#include <gtest/gtest.h>

#include "platform/fileservices.h"
#include "tests/support/syscallfaults.h"

namespace {

TEST(SyscallsTest, LiveTableStartsAsTheRealCallsAndCanBeRestored) {
  {
    support::ScopedFaults faults;
    EXPECT_NE(platform::Syscalls().write, platform::RealSyscalls().write);
  }
  const platform::SystemCalls& live = platform::Syscalls();
  const platform::SystemCalls& real = platform::RealSyscalls();
  EXPECT_EQ(live.open, real.open);
  EXPECT_EQ(live.read, real.read);
  EXPECT_EQ(live.write, real.write);
  EXPECT_EQ(live.ftruncate, real.ftruncate);
  EXPECT_EQ(live.lseek, real.lseek);
  EXPECT_EQ(live.close, real.close);
  EXPECT_EQ(live.stat, real.stat);
  EXPECT_EQ(live.fstat, real.fstat);
  EXPECT_EQ(live.setStatusFlags, real.setStatusFlags);
  EXPECT_EQ(live.flock, real.flock);
  EXPECT_EQ(live.fdatasync, real.fdatasync);
  EXPECT_EQ(live.unlink, real.unlink);
  EXPECT_EQ(live.sigaction, real.sigaction);
  EXPECT_EQ(live.lstat, real.lstat);
  EXPECT_EQ(live.rename, real.rename);
  // The whole table, so that an entry added later cannot be left out of the check.
  EXPECT_TRUE(live == real) << "an entry of the live table is still replaced";
}

// The comparison sees every entry, the last ones included.
TEST(SyscallsTest, TablesDifferingInAnyEntryCompareUnequal) {
  const platform::SystemCalls& real = platform::RealSyscalls();
  platform::SystemCalls renamed = real;
  renamed.rename = nullptr;
  platform::SystemCalls lstatted = real;
  lstatted.lstat = nullptr;
  platform::SystemCalls opened = real;
  opened.open = nullptr;
  EXPECT_TRUE(real == platform::SystemCalls(real));
  EXPECT_FALSE(renamed == real);
  EXPECT_FALSE(lstatted == real);
  EXPECT_FALSE(opened == real);
}

int failingStatCalls = 0;
int FailingStat(const char*, struct stat*) {
  ++failingStatCalls;
  return -1;
}

// The layer reaches the system only through the table: a replaced entry is what it calls.
TEST(SyscallsTest, FileServicesCallThroughTheTable) {
  platform::SystemCalls saved = platform::Syscalls();
  platform::Syscalls().stat = FailingStat;
  failingStatCalls = 0;
  const bool rootExists = platform::FileExists("/");
  platform::Syscalls() = saved;
  EXPECT_FALSE(rootExists);
  EXPECT_EQ(failingStatCalls, 1);
  EXPECT_TRUE(platform::FileExists("/"));
}

}  // namespace
