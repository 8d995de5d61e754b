// The exam helper: run set-group-ID by the runner with a pipe on standard input and
// output, it answers the runner's requests about the one exam test it may open.
#include <exception>
#include <string>
#include <variant>

#include "exam/configfile.h"
#include "exam/examsession.h"
#include "exam/frame.h"
#include "exam/messages.h"
#include "platform/fileservices.h"
#include "platform/processseal.h"

#ifndef QUIZ_EXAM_CONFIG
#define QUIZ_EXAM_CONFIG kInstalledConfig
#endif

namespace {

constexpr platform::FileHandle kRequests = 0;
constexpr platform::FileHandle kReplies = 1;
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

bool Send(const exam::Frame& frame) {
  const std::string bytes = exam::Encoded(frame);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const platform::TransferResult written = platform::WriteFile(
        kReplies, bytes.data() + sent, static_cast<std::uint32_t>(bytes.size() - sent));
    if (written.error != platform::kNoError || written.bytes == 0) return false;
    sent += written.bytes;
  }
  return true;
}

// Answers requests until the runner closes the pipe; a stream that breaks the framing
// ends the conversation.
int Converse(exam::ExamSession& session) {
  exam::FrameReader reader;
  char block[4096];
  for (;;) {
    const platform::TransferResult read = platform::ReadFile(kRequests, block, sizeof block);
    if (read.error != platform::kNoError) return kExitRefused;
    if (read.bytes == 0) return reader.Pending() == 0 ? kExitDone : kExitRefused;
    if (reader.Feed({block, read.bytes}) == exam::FrameReader::State::Broken) return kExitRefused;
    while (std::optional<exam::Frame> request = reader.Take()) {
      if (!Send(session.Answer(*request))) return kExitRefused;
    }
  }
}

}  // namespace

int main(int argc, char** /*argv*/) {
  // Before anything is read: nothing inherited is trusted, nothing of this process shown.
  if (platform::SealProcess() != platform::kNoError) return kExitRefused;
  // It takes no arguments: whatever the runner's user passes has no say.
  if (argc > 1) return kExitUsage;
  try {
    using namespace exam;
    std::variant<ExamConfig, ConfigProblem> config = LoadConfig(QUIZ_EXAM_CONFIG);
    if (const auto* problem = std::get_if<ConfigProblem>(&config)) {
      Send({reply::kProblem, problem->text});
      return kExitRefused;
    }
    if (!Send({reply::kReady, {}})) return kExitRefused;
    ExamSession session(std::move(std::get<ExamConfig>(config)));
    return Converse(session);
  } catch (const std::exception&) {
    return kExitRefused;
  }
}
