// Where quizfile's messages go: standard error, one a line. Standard output carries
// only the data a command was asked for (and check's findings, which are its data).
#pragma once

#include <exception>
#include <iostream>
#include <ostream>
#include <string>

namespace quizfile {

class MessageSink {
 public:
  // `data`, when given, is flushed before a failure is told, so that on a terminal the
  // failure follows what was printed before it.
  explicit MessageSink(std::ostream& out, std::ostream* data = nullptr) : out_(out), data_(data) {}

  void Say(const std::string& line);
  // A failure that ends the command (a file's trouble, a usage error): "quizfile: what".
  void Failure(const std::exception& failure);
  std::ostream& Stream() noexcept { return out_; }

 private:
  std::ostream& out_;
  std::ostream* data_;
};

// The program's own sink: standard error, after standard output.
MessageSink& Messages();

}  // namespace quizfile
