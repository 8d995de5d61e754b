/*
 * Runs the exam helper as a child process and turns each step of an attempt into one request and
 * one reply. The public calls go through Ask, which starts the helper if process_ is null, writes
 * the frame and waits in ReadFrame; a reply of another type than expected goes to Fail. StopHelper
 * clears process_, so the next request starts a new helper. The calls block until the reply comes
 * or the wait ends.
 */
#include "runner/examclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include "testfiles/ioerror.h"

namespace runner {
namespace {

// The helper answers at once; a helper silent this long is not coming back.
constexpr int kAnswerWaitMs = 10000;

QString Unreachable() {
  return QStringLiteral("Помощник экзамена не отвечает. Сообщите администратору.");
}

}  // namespace

QString InstalledExamHelper() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/quizsmith-exam-helper");
}

ExamClient::ExamClient(QString helper) : helper_(std::move(helper)) {}

ExamClient::~ExamClient() { StopHelper(); }

void ExamClient::Open(const std::string& testName) {
  const exam::Frame reply = Ask({exam::request::kOpen, testName});
  if (reply.type != exam::reply::kDone) Fail(reply);
}

exam::QuestionTexts ExamClient::Start(const std::string& testName, bool shuffled) {
  return QuestionFrom(
      Ask({shuffled ? exam::request::kStartShuffled : exam::request::kStart, testName}));
}

exam::QuestionTexts ExamClient::Next() { return QuestionFrom(Ask({exam::request::kNext, {}})); }

void ExamClient::Answer(int option) {
  const exam::Frame reply = Ask(exam::AnswerFrame(option));
  if (reply.type != exam::reply::kDone) Fail(reply);
}

exam::Total ExamClient::Finish() {
  const exam::Frame reply = Ask({exam::request::kFinish, {}});
  const std::optional<exam::Total> total = exam::TotalOf(reply);
  if (!total) Fail(reply);
  return *total;
}

exam::QuestionTexts ExamClient::QuestionFrom(const exam::Frame& reply) {
  const std::optional<exam::QuestionTexts> texts = exam::Question(reply);
  if (!texts) Fail(reply);
  return *texts;
}

void ExamClient::Fail(const exam::Frame& reply) {
  if (const std::optional<std::int32_t> code = exam::ErrorCode(reply))
    throw testfiles::IoError(*code);
  // A reported file error or problem leaves the helper running; any other unexpected reply ends
  // it, as the two sides may be out of step.
  if (reply.type == exam::reply::kProblem) throw ExamRefusal(reply.payload);
  StopHelper();
  throw ExamRefusal(Unreachable().toStdString());
}

exam::Frame ExamClient::Ask(const exam::Frame& request) {
  if (!process_) StartHelper();
  const std::string bytes = exam::Encoded(request);
  if (process_->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    StopHelper();
    throw ExamRefusal(Unreachable().toStdString());
  }
  return ReadFrame();
}

void ExamClient::StartHelper() {
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Bytes left over from an earlier helper would otherwise be read as the start of this one's
  // greeting.
  reader_ = exam::FrameReader();
  process_->start(helper_, {});
  if (!process_->waitForStarted(kAnswerWaitMs)) {
    StopHelper();
    throw ExamRefusal(Unreachable().toStdString());
  }
  // The helper speaks first; unread, its greeting would be taken for the reply to the first
  // request.
  const exam::Frame hello = ReadFrame();
  if (hello.type == exam::reply::kReady) return;
  StopHelper();
  if (hello.type == exam::reply::kProblem) throw ExamRefusal(hello.payload);
  throw ExamRefusal(Unreachable().toStdString());
}

// The next whole frame; a helper that ends, breaks the framing or keeps silent past the
// wait gives an empty one, and is let go.
exam::Frame ExamClient::ReadFrame() {
  // One deadline serves the whole frame: if part of it arrives after 4000 ms, the next wait is at
  // most 6000 ms, not a fresh 10000.
  const QDeadlineTimer deadline(kAnswerWaitMs);
  for (;;) {
    if (std::optional<exam::Frame> frame = reader_.Take()) return *frame;
    if (reader_.Broken()) break;
    const QByteArray bytes = process_->readAllStandardOutput();
    if (!bytes.isEmpty()) {
      reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      continue;
    }
    if (deadline.hasExpired() || process_->state() == QProcess::NotRunning) break;
    process_->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    // A helper that has ended may have left its last reply unread, so the loop goes round again
    // while bytes are waiting.
    if (process_->state() == QProcess::NotRunning && process_->bytesAvailable() == 0) break;
  }
  StopHelper();
  return {};
}

void ExamClient::StopHelper() {
  if (!process_) return;
  // Closing its input lets the helper end by itself; after 1000 ms it is killed.
  process_->closeWriteChannel();
  if (!process_->waitForFinished(1000)) {
    process_->kill();
    process_->waitForFinished(1000);
  }
  process_.reset();
}

}  // namespace runner
