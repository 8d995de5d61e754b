// Feeds arbitrary bytes through the runner's side of the file layer: the input becomes a
// questions file and a key file (its first four bytes, little-endian, say how many of the
// rest go to the questions file), which are opened and read to the end; every slot's text
// goes through both conversions. Broken invariants abort.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "testfiles/cp1251.h"
#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"
#include "fuzz/fuzzing.h"

namespace {

using fuzzing::Require;
using fuzzing::TestName;

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "writing an input file");
}

// The bytes converted to UTF-8 and back: all of them, but the one undefined byte
// comes back as '?', since its replacement character has no place in the code page.
void CheckConversions(const std::string& text) {
  const std::string utf8 = testfiles::Utf8FromCp1251(text);
  std::string expected = text;
  std::replace(expected.begin(), expected.end(), '\x98', '?');
  Require(testfiles::Cp1251FromUtf8(utf8) == expected, "a round trip through UTF-8");
}

void CheckSlot(const testfiles::TextSlot& slot) {
  const std::string text = slot.Text();
  Require(text.size() == slot.bytes[0], "a text as long as its length byte");
  CheckConversions(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint32_t split =
      static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
      static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t questionsLength = split % (rest.size() + 1);
  const std::string_view questions = rest.substr(0, questionsLength);
  const std::string_view keys = rest.substr(questionsLength);
  WriteFile(TestName(), questions);
  WriteFile(testfiles::KeyFileName(TestName()), keys);

  // Arbitrary bytes taken as UTF-8: never more characters out than bytes in.
  Require(testfiles::Cp1251FromUtf8(rest).size() <= rest.size(), "one byte at most per input byte");

  testfiles::TestFilePair pair;
  pair.Open(TestName());
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  std::size_t delivered = 0;
  try {
    for (;;) {
      pair.ReadNext(question, key);
      ++delivered;
      for (const testfiles::TextSlot* slot :
           {&question.Question, &question.Answer1, &question.Answer2, &question.Answer3}) {
        CheckSlot(*slot);
      }
      CheckSlot(key.CorrectAnswer);
    }
  } catch (const testfiles::IoError& e) {
    Require(e.Code() == testfiles::kReadBeyondEnd, "only the end of a file stops the reading");
  }
  const std::size_t whole = std::min(questions.size() / sizeof question, keys.size() / sizeof key);
  Require(delivered == whole, "every matched pair of whole records delivered");
  pair.Close();
  return 0;
}
