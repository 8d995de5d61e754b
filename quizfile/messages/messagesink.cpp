/*
 * Writes each message with its line end to the sink's stream; the shared sink is made at the first
 * call of Messages.
 */
#include "quizfile/messages/messagesink.h"

namespace quizfile {

void MessageSink::Say(const std::string& line) { out_ << line << '\n'; }

void MessageSink::Failure(const std::exception& failure) {
  if (data_ != nullptr) data_->flush();
  out_ << "quizfile: " << failure.what() << '\n';
}

MessageSink& Messages() {
  static MessageSink sink(std::cerr, &std::cout);
  return sink;
}

}  // namespace quizfile
