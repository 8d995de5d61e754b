/*
 * Runs the platform file calls against real files in a temporary folder and compares their
 * outcomes with Windows error numbers such as 2, 3, 5 and 33. Tests get their handles mostly
 * through a helper that insists on success, then check the effect from outside the layer with
 * stat, fcntl or a separate read of the whole file. Failures the disk will not produce on demand
 * come from fault plans, which replace single system calls while a ScopedFaults object lives. Such
 * a test creates that object first, then assigns a plan just before the call it concerns, since
 * assigning a plan also restarts its call count.
 */
#include "platform/fileservices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/casename.h"
#include "tests/support/descriptors.h"
#include "tests/support/files.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"

namespace {

using platform::Access;
using platform::Disposition;
using support::ReadWholeFile;
using support::WriteWholeFile;

class FileServicesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so names such as "f" can be used again without
  // meeting an earlier test's file.
  support::TempFolder folder;

  // Opens, insisting on success.
  platform::FileHandle OpenOk(const std::string& name, Access access, Disposition disposition) {
    // The checks are EXPECT, not ASSERT, because the helper returns a value: after a failed
    // opening the test runs on with the handle it got.
    const platform::OpenResult r = platform::OpenFile(name, access, disposition);
    EXPECT_EQ(r.error, platform::kNoError) << name;
    EXPECT_NE(r.handle, platform::kInvalidHandle);
    return r.handle;
  }
};

// The name is a function rather than a string because the table is built when the tests are
// registered, before any fixture has a folder to put the name in.
struct RefusedOpen {
  const char* what;
  std::string (*name)(const support::TempFolder&);
  Disposition disposition;
  platform::WinError expected;
};

void PrintTo(const RefusedOpen& c, std::ostream* out) { *out << c.what; }

class RefusedOpenTest : public FileServicesTest,
                        public ::testing::WithParamInterface<RefusedOpen> {};

TEST_P(RefusedOpenTest, GivesTheWindowsNumberAndNoHandle) {
  // Gives the case "plain/math" a regular file where a folder should be; the other cases do not
  // touch it.
  WriteWholeFile(folder.Path("plain"), "x");
  const RefusedOpen& c = GetParam();
  const platform::OpenResult r =
      platform::OpenFile(c.name(folder), Access::ReadWrite, c.disposition);
  EXPECT_EQ(r.error, c.expected) << c.what;
  EXPECT_EQ(r.handle, platform::kInvalidHandle) << c.what;
}

// Separates 2, the last name missing from a folder that exists, from 3, a path that breaks off
// earlier. The system reports ENOENT both for "none" and for "none/math", so errno alone cannot
// tell them apart. Opening a folder itself gives 5, with or without leave to create.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOpenTest,
    ::testing::Values(
        RefusedOpen{"missing file", [](const support::TempFolder& f) { return f.Path("none"); },
                    Disposition::OpenExisting, 2},
        RefusedOpen{"missing file, relative name in a missing folder",
                    [](const support::TempFolder&) { return std::string("no-such-folder-here/x"); },
                    Disposition::OpenExisting, 3},
        RefusedOpen{"missing folder",
                    [](const support::TempFolder& f) { return f.Path("none/math"); },
                    Disposition::OpenExisting, 3},
        RefusedOpen{"missing folder on create",
                    [](const support::TempFolder& f) { return f.Path("none/math"); },
                    Disposition::OpenAlways, 3},
        RefusedOpen{"a file used as a folder",
                    [](const support::TempFolder& f) { return f.Path("plain/math"); },
                    Disposition::OpenExisting, 3},
        RefusedOpen{"a folder's name", [](const support::TempFolder& f) { return f.Path(""); },
                    Disposition::OpenExisting, 5},
        RefusedOpen{"a folder's name on create",
                    [](const support::TempFolder& f) { return f.Path("."); },
                    Disposition::OpenAlways, 5},
        RefusedOpen{"a name part longer than the system allows",
                    [](const support::TempFolder& f) { return f.Path(std::string(4096, 'n')); },
                    Disposition::OpenAlways, 3}),
    support::CaseName());

TEST_F(FileServicesTest, DescriptorsAreClosedOnExec) {
  // The order matters: the first pass creates "f", and the second needs it to be there already.
  // That way both a created and a found file are checked for the flag.
  for (Disposition d : {Disposition::OpenAlways, Disposition::OpenExisting}) {
    const platform::FileHandle h = OpenOk(folder.Path("f"), Access::ReadWrite, d);
    EXPECT_NE(fcntl(h, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(platform::CloseFile(h), platform::kNoError);
  }
}

TEST_F(FileServicesTest, CreatedFilesHaveNormalModeLessTheUmask) {
  // Each expected mode is 0666 with the umask's bits taken out, for example 0666 & ~027 = 0640.
  const struct {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {027, 0640}, {0, 0666}, {077, 0600}};
  for (const auto& c : cases) {
    // The umask belongs to the whole process, so it is changed only around the opening and put
    // back before the ASSERT below could leave the test early.
    const mode_t saved = umask(c.umask);
    // A new name for each case, because a mode is applied only when a file is created. The number
    // is printed in decimal, so umask 022 gives "m18".
    const std::string name = folder.Path("m" + std::to_string(c.umask));
    const platform::FileHandle h = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
    umask(saved);
    platform::CloseFile(h);
    struct stat info = {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.expected) << "umask " << c.umask;
  }
}

// Emptying a test is the file layer's, after it holds the lock: no opening cuts a file.
TEST_F(FileServicesTest, OpenAlwaysAndOpenExistingKeepAnExistingFile) {
  const std::string name = folder.Path("f");
  WriteWholeFile(name, "content");
  platform::CloseFile(OpenOk(name, Access::ReadWrite, Disposition::OpenExisting));
  EXPECT_EQ(ReadWholeFile(name), "content");
  platform::CloseFile(OpenOk(name, Access::ReadWrite, Disposition::OpenAlways));
  EXPECT_EQ(ReadWholeFile(name), "content");
}

TEST_F(FileServicesTest, ReadAndWriteMoveBytesAtTheCurrentPosition) {
  const std::string name = folder.Path("f");
  const platform::FileHandle w = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  // Two writes through one handle: "abc" fills offsets 0 to 2 and "defg" has to carry on at 3, not
  // start over.
  for (const char* part : {"abc", "defg"}) {
    const platform::TransferResult r = platform::WriteFile(
        w, part, static_cast<std::uint32_t>(std::char_traits<char>::length(part)));
    EXPECT_EQ(r.error, platform::kNoError);
  }
  // Read while the writer is still open, so bytes held back in a buffer until closing would be
  // missed here.
  EXPECT_EQ(ReadWholeFile(name), "abcdefg");

  // A second opening has its own position and starts at 0, while the writer's stands at 7.
  const platform::FileHandle r = OpenOk(name, Access::ReadOnly, Disposition::OpenExisting);
  char buffer[5] = {};
  // Seven bytes read in fives come as 5, then 2, then 0. The end of the file is therefore a count
  // of zero with no error, and a short count before it is no failure.
  platform::TransferResult first = platform::ReadFile(r, buffer, 5);
  EXPECT_EQ(first.bytes, 5U);
  EXPECT_EQ(std::string(buffer, 5), "abcde");
  platform::TransferResult rest = platform::ReadFile(r, buffer, 5);
  EXPECT_EQ(rest.bytes, 2U);
  platform::TransferResult end = platform::ReadFile(r, buffer, 5);
  EXPECT_EQ(end.bytes, 0U);
  EXPECT_EQ(end.error, platform::kNoError);
  platform::CloseFile(r);
  platform::CloseFile(w);
}

TEST_F(FileServicesTest, WriteThroughAReadOnlyHandleIsAccessDenied) {
  const std::string name = folder.Path("f");
  WriteWholeFile(name, "keep");
  const platform::FileHandle h = OpenOk(name, Access::ReadOnly, Disposition::OpenExisting);
  // The system answers EBADF for a descriptor not open for writing, which the error table turns
  // into 5, access denied.
  const platform::TransferResult r = platform::WriteFile(h, "xx", 2);
  EXPECT_EQ(r.error, 5);
  EXPECT_EQ(r.bytes, 0U);
  platform::CloseFile(h);
  EXPECT_EQ(ReadWholeFile(name), "keep");
}

// A signal arriving mid-call is not the system refusing: the call is made again.
TEST_F(FileServicesTest, InterruptedCallsAreMadeAgain) {
  const std::string name = folder.Path("f");
  support::ScopedFaults faults;
  // Calls 1 and 2 fail with EINTR and the third goes through, hence the count of 3 below. One
  // retry alone would not be enough.
  support::openPlan = {.failOnCall = 1, .err = EINTR, .failTimes = 2};
  const platform::FileHandle h = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  EXPECT_EQ(support::openPlan.calls, 3);

  // Only the first write is interrupted, so the count is 2: the refused call and the one that
  // moves the four bytes.
  support::writePlan = {.failOnCall = 1, .err = EINTR};
  const platform::TransferResult w = platform::WriteFile(h, "abcd", 4);
  EXPECT_EQ(w.error, platform::kNoError);
  EXPECT_EQ(w.bytes, 4U);
  EXPECT_EQ(support::writePlan.calls, 2);

  platform::CloseFile(h);
  EXPECT_EQ(ReadWholeFile(name), "abcd") << "written once, not twice";

  const platform::FileHandle r = OpenOk(name, Access::ReadOnly, Disposition::OpenExisting);
  support::readPlan = {.failOnCall = 1, .err = EINTR};
  char buffer[4] = {};
  const platform::TransferResult got = platform::ReadFile(r, buffer, 4);
  EXPECT_EQ(got.error, platform::kNoError);
  EXPECT_EQ(got.bytes, 4U);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(support::readPlan.calls, 2);
  platform::CloseFile(r);
}

TEST_F(FileServicesTest, EachTransferIsOneSystemCall) {
  // Needed even before a fault is planned, as the calls are counted by the replaced functions.
  support::ScopedFaults faults;
  const platform::FileHandle h =
      OpenOk(folder.Path("f"), Access::ReadWrite, Disposition::OpenAlways);
  const std::string block = support::PatternBytes(1024);
  platform::WriteFile(h, block.data(), 1024);
  EXPECT_EQ(support::writePlan.calls, 1);
  // A short write is reported as it is, not topped up by a second call.
  support::writePlan = {.failOnCall = 1, .shortBy = 100};
  const platform::TransferResult r = platform::WriteFile(h, block.data(), 1024);
  // 1024 - 100 = 924 with no error set: a caller learns of the missing bytes only by comparing the
  // count with what it asked for.
  EXPECT_EQ(r.bytes, 924U);
  EXPECT_EQ(r.error, platform::kNoError);
  EXPECT_EQ(support::writePlan.calls, 1);
  platform::CloseFile(h);
}

TEST_F(FileServicesTest, RefusedTransfersGiveTheWindowsNumber) {
  support::ScopedFaults faults;
  const platform::FileHandle h =
      OpenOk(folder.Path("f"), Access::ReadWrite, Disposition::OpenAlways);
  // A full disk and a used-up quota both come out as 112, so callers cannot tell them apart by the
  // number.
  const struct {
    int err;
    platform::WinError expected;
  } cases[] = {{EIO, 1117}, {ENOSPC, 112}, {EDQUOT, 112}, {EFBIG, 223}};
  char buffer[8] = {};
  for (const auto& c : cases) {
    // The plan is assigned anew in each pass, so that its first call fails again with that pass's
    // errno.
    support::writePlan = {.failOnCall = 1, .err = c.err};
    EXPECT_EQ(platform::WriteFile(h, buffer, 8).error, c.expected);
    support::readPlan = {.failOnCall = 1, .err = c.err};
    EXPECT_EQ(platform::ReadFile(h, buffer, 8).error, c.expected);
  }
  platform::CloseFile(h);
}

TEST_F(FileServicesTest, TruncateCutsAndPutsThePositionAtTheCut) {
  const std::string name = folder.Path("f");
  const platform::FileHandle h = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  platform::WriteFile(h, "0123456789", 10);
  // After ten bytes the position is 10, and ftruncate alone would leave it there. The next write
  // would then land at 10 and fill offsets 4 to 9 with zeros, 11 bytes in all, instead of giving
  // "0123x".
  ASSERT_EQ(platform::TruncateFile(h, 4), platform::kNoError);
  EXPECT_EQ(ReadWholeFile(name), "0123");
  platform::WriteFile(h, "x", 1);
  EXPECT_EQ(ReadWholeFile(name), "0123x");
  platform::CloseFile(h);
}

TEST_F(FileServicesTest, ARefusedTruncateGivesTheWindowsNumber) {
  support::ScopedFaults faults;
  const platform::FileHandle h =
      OpenOk(folder.Path("f"), Access::ReadWrite, Disposition::OpenAlways);
  // The file is empty already, so cutting it to 0 has no reason to fail but the planned EIO.
  support::truncatePlan = {.failOnCall = 1, .err = EIO};
  EXPECT_EQ(platform::TruncateFile(h, 0), 1117);
  platform::CloseFile(h);
}

TEST_F(FileServicesTest, TruncateOfAReadOnlyHandleIsRefused) {
  const std::string name = folder.Path("f");
  WriteWholeFile(name, "keep");
  const platform::FileHandle h = OpenOk(name, Access::ReadOnly, Disposition::OpenExisting);
  // Only some error is required, not a certain number, since systems may answer either EBADF or
  // EINVAL here.
  EXPECT_NE(platform::TruncateFile(h, 0), platform::kNoError);
  platform::CloseFile(h);
  EXPECT_EQ(ReadWholeFile(name), "keep");
}

TEST_F(FileServicesTest, CloseReleasesAndReportsARefusal) {
  const platform::FileHandle h =
      OpenOk(folder.Path("f"), Access::ReadWrite, Disposition::OpenAlways);
  EXPECT_EQ(platform::CloseFile(h), platform::kNoError);
  // Asks the system about the old number directly. Nothing may be opened between the close and
  // this check, or the number could be in use again.
  EXPECT_EQ(fcntl(h, F_GETFD), -1) << "descriptor still open";
  {
    support::ScopedFaults faults;
    const platform::FileHandle g =
        OpenOk(folder.Path("g"), Access::ReadWrite, Disposition::OpenAlways);
    // Planned after the opening, so that the fault is still there for CloseFile.
    support::closePlan = {.failOnCall = 1, .err = EIO};
    EXPECT_EQ(platform::CloseFile(g), 1117);
    // Linux has released the descriptor by the time close returns EINTR, so unlike for open, read
    // and write this counts as success. Closing the number again could hit a descriptor that
    // another thread has just been given.
    support::closePlan = {.failOnCall = 1, .err = EINTR};
    const platform::FileHandle k =
        OpenOk(folder.Path("k"), Access::ReadWrite, Disposition::OpenAlways);
    EXPECT_EQ(platform::CloseFile(k), platform::kNoError) << "EINTR on close loses nothing";
  }
}

TEST_F(FileServicesTest, FileExistsForFilesAndFoldersOnly) {
  WriteWholeFile(folder.Path("there"), "");
  // An empty file counts as existing, a missing parent folder is a plain false, and so is the
  // empty name.
  const struct {
    std::string name;
    bool expected;
  } cases[] = {{folder.Path("there"), true},
               {folder.Path("."), true},
               {folder.Path("missing"), false},
               {folder.Path("missing/there"), false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::FileExists(c.name), c.expected) << c.name;
}

// --- what is not a regular file, and links ---

// Opens on another thread and waits a bounded time, so a call that blocks fails the test
// instead of hanging it (the blocked thread is left behind).
platform::OpenResult OpenWithin(const std::string& name, Access access, Disposition disposition) {
  // Shared with the thread, because after a timeout this function returns while the blocked thread
  // may still need the promise.
  auto done = std::make_shared<std::promise<platform::OpenResult>>();
  std::future<platform::OpenResult> result = done->get_future();
  // Capturing by copy gives the thread its own name string, which must outlive the caller's. The
  // thread is detached because joining a blocked one would hang the test after all.
  std::thread([=] { done->set_value(platform::OpenFile(name, access, disposition)); }).detach();
  if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "opening " << name << " blocked";
    return {};
  }
  return result.get();
}

// A bound socket under `name`, removed with its folder; the descriptor stays with the test.
void MakeSocket(const std::string& name) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, so that at least one zero of the cleared address stays behind the name; copy()
  // adds no terminator.
  ASSERT_LT(name.size(), sizeof address.sun_path);
  name.copy(address.sun_path, name.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

TEST_F(FileServicesTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0666), 0);
  // An ASSERT inside MakeSocket only leaves MakeSocket; this wrapper makes the test stop too.
  ASSERT_NO_FATAL_FAILURE(MakeSocket(folder.Path("socket")));
  std::filesystem::create_directory(folder.Path("folder"));
  std::filesystem::create_symlink("/dev/zero", folder.Path("zero"));
  const struct {
    const char* what;
    std::string name;
  } cases[] = {{"a FIFO", folder.Path("fifo")},
               {"a socket", folder.Path("socket")},
               {"a folder", folder.Path("folder")},
               {"a device", "/dev/null"},
               {"a link to a device", folder.Path("zero")}};
  for (const auto& c : cases) {
    for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
      for (Disposition d : {Disposition::OpenExisting, Disposition::OpenAlways}) {
        // Reading is tried with OpenExisting only, which leaves three openings for each name.
        if (access == Access::ReadOnly && d != Disposition::OpenExisting) continue;
        // A plain read-only opening of a FIFO waits until a writer comes, hence the time limit.
        const platform::OpenResult r = OpenWithin(c.name, access, d);
        EXPECT_EQ(r.error, 5) << c.what << (access == Access::ReadOnly ? " read" : " write");
        EXPECT_EQ(r.handle, platform::kInvalidHandle) << c.what;
      }
    }
  }
  // The type may be found out only after a descriptor was obtained, so a refusal must also close
  // it.
  EXPECT_EQ(support::OpenDescriptorsTo(folder.Path("fifo")), 0) << "no descriptor kept";
}

TEST_F(FileServicesTest, AnOpenedFileBlocksAgainForItsTransfers) {
  const std::string name = folder.Path("f");
  const platform::FileHandle h = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  // O_NONBLOCK keeps an opening from waiting on a FIFO, but must not stay on the handle that is
  // given out.
  EXPECT_EQ(fcntl(h, F_GETFL) & O_NONBLOCK, 0);
  platform::CloseFile(h);
}

TEST_F(FileServicesTest, AWriterNeverFollowsALinkAReaderDoes) {
  WriteWholeFile(folder.Path("target"), "target");
  std::filesystem::create_symlink(folder.Path("target"), folder.Path("link"));
  // Following this link with leave to create would make "nowhere", which is checked for below.
  std::filesystem::create_symlink(folder.Path("nowhere"), folder.Path("dangling"));
  for (Disposition d : {Disposition::OpenExisting, Disposition::OpenAlways}) {
    for (const char* link : {"link", "dangling"}) {
      const platform::OpenResult r = platform::OpenFile(folder.Path(link), Access::ReadWrite, d);
      // Links give a writer 5, like other things that are not regular files, and not the 1921 the
      // error table has for ELOOP.
      EXPECT_EQ(r.error, 5) << link;
      EXPECT_EQ(r.handle, platform::kInvalidHandle) << link;
    }
  }
  EXPECT_EQ(ReadWholeFile(folder.Path("target")), "target");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("nowhere")));

  const platform::FileHandle r =
      OpenOk(folder.Path("link"), Access::ReadOnly, Disposition::OpenExisting);
  char buffer[6] = {};
  EXPECT_EQ(platform::ReadFile(r, buffer, 6).bytes, 6U);
  EXPECT_EQ(std::string(buffer, 6), "target");
  platform::CloseFile(r);
}

TEST_F(FileServicesTest, OpeningToWriteSaysWhetherItMadeTheFileAndKeepsWhatItHolds) {
  const std::string name = folder.Path("f");
  // Calls OpenFile directly, as OpenOk passes on the handle only and drops `created`.
  platform::OpenResult made = platform::OpenFile(name, Access::ReadWrite, Disposition::OpenAlways);
  EXPECT_TRUE(made.created);
  platform::WriteFile(made.handle, "kept", 4);
  platform::CloseFile(made.handle);
  platform::OpenResult found = platform::OpenFile(name, Access::ReadWrite, Disposition::OpenAlways);
  EXPECT_EQ(found.error, platform::kNoError);
  EXPECT_FALSE(found.created);
  platform::CloseFile(found.handle);
  EXPECT_EQ(ReadWholeFile(name), "kept");
}

// flock(2) locks belong to the opening, so two openings in one process exclude each other
// as two processes do.
TEST_F(FileServicesTest, ALockExcludesEveryOtherOpeningUntilItsHandleIsClosed) {
  constexpr std::chrono::milliseconds kNoWait{0};
  const std::string name = folder.Path("f");
  const platform::FileHandle first = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  const platform::FileHandle second = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  // Stays open throughout without taking a lock, which shows that a mere reader does not hold up
  // the writers.
  const platform::FileHandle reader = OpenOk(name, Access::ReadOnly, Disposition::OpenExisting);
  EXPECT_EQ(platform::LockFileWaiting(first, kNoWait), platform::kNoError);
  // With no time to wait, the held lock is answered at once with 33, the table's number for
  // EWOULDBLOCK.
  EXPECT_EQ(platform::LockFileWaiting(second, kNoWait), 33);
  EXPECT_EQ(platform::WriteFile(second, "x", 1).error, platform::kNoError) << "advisory only";
  platform::CloseFile(first);
  EXPECT_EQ(platform::LockFileWaiting(second, kNoWait), platform::kNoError);
  platform::CloseFile(second);
  platform::CloseFile(reader);
}

TEST_F(FileServicesTest, FlushAndDeleteReportTheSystemsRefusal) {
  const std::string name = folder.Path("f");
  const platform::FileHandle h = OpenOk(name, Access::ReadWrite, Disposition::OpenAlways);
  EXPECT_EQ(platform::FlushFile(h), platform::kNoError);
  {
    // The scope ends before the file is closed and deleted, so those steps use the real calls
    // again.
    support::ScopedFaults faults;
    support::flushPlan = {.failOnCall = 1, .err = EIO};
    EXPECT_EQ(platform::FlushFile(h), 1117);
    support::flushPlan = {.failOnCall = 1, .err = EINTR};
    EXPECT_EQ(platform::FlushFile(h), platform::kNoError) << "an interrupted flush is made again";
  }
  platform::CloseFile(h);
  EXPECT_EQ(platform::DeleteFile(name), platform::kNoError);
  EXPECT_FALSE(std::filesystem::exists(name));
  // The first deletion removed the name while its folder remains, so the second reports 2, not 3.
  EXPECT_EQ(platform::DeleteFile(name), 2);
}

TEST_F(FileServicesTest, OpeningToWriteIgnoresTheFileSizeSignal) {
  struct sigaction saved = {};
  sigaction(SIGXFSZ, nullptr, &saved);
  // By default this signal ends the process when a write passes the file size limit; ignored, the
  // write fails with EFBIG instead, which callers see as 223. Setting the default first ensures
  // that the opening below did the work, not one in an earlier test.
  signal(SIGXFSZ, SIG_DFL);
  platform::CloseFile(OpenOk(folder.Path("f"), Access::ReadWrite, Disposition::OpenAlways));
  struct sigaction now = {};
  sigaction(SIGXFSZ, nullptr, &now);
  // The old handling is put back before the check, once the current one has been read.
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

}  // namespace
