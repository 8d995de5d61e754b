/*
 * Checks the framing and the message bodies that pass between the exam's two sides, with no
 * process or pipe involved. Frames are encoded to bytes, fed to a FrameReader in pieces and taken
 * out again. Message values are turned into frames and parsed back, and a table of damaged frames
 * goes through each parser to show that it yields nothing. The byte strings written by hand fix
 * the wire layout, so a change of layout has to change them too.
 */
#include <gtest/gtest.h>

#include <string>

#include "exam/frame.h"
#include "exam/messages.h"
#include "tests/support/casename.h"

namespace {

using exam::Frame;
using exam::FrameReader;

TEST(FrameTest, FramesComeBackWholeHoweverTheBytesAreCut) {
  const Frame first{'S', "exam"};
  const Frame second = exam::QuestionFrame({"Вопрос?", {"один", "два", ""}});
  const std::string stream =
      exam::Encoded(first) + exam::Encoded(second) + exam::Encoded({'N', ""});
  // Cut sizes run from one byte to the whole stream, so a header split in the middle and three
  // frames arriving in one piece are both tried. Take is called until it is empty after each Feed,
  // because one piece may complete several frames.
  for (std::size_t cut = 1; cut <= stream.size(); ++cut) {
    FrameReader reader;
    std::vector<Frame> frames;
    for (std::size_t at = 0; at < stream.size(); at += cut) {
      reader.Feed(std::string_view(stream).substr(at, cut));
      while (std::optional<Frame> frame = reader.Take()) frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 3u) << "cut every " << cut;
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(frames[1], second);
    EXPECT_EQ(frames[2], (Frame{'N', ""}));
    EXPECT_EQ(reader.Pending(), 0u);
  }
}

TEST(FrameTest, ALengthOverTheLimitBreaksTheStreamForGood) {
  FrameReader reader;
  const std::size_t over = exam::kMaxPayload + 1;
  // The header is written by hand, type byte first and then the length with its low byte first,
  // because Encoded throws for a payload this long.
  const std::string header{'Q', static_cast<char>(over & 0xff), static_cast<char>(over >> 8)};
  EXPECT_EQ(reader.Feed(header), FrameReader::State::Broken);
  // A sound frame after the bad header must not revive the reader: once the length is wrong, there
  // is no telling where the next frame begins.
  EXPECT_EQ(reader.Feed(exam::Encoded({'N', ""})), FrameReader::State::Broken);
  EXPECT_FALSE(reader.Take());
  EXPECT_THROW(exam::Encoded({'O', std::string(over, 'x')}), std::length_error);
  // The longest allowed goes through.
  FrameReader fits;
  EXPECT_EQ(fits.Feed(exam::Encoded({'O', std::string(exam::kMaxPayload, 'x')})),
            FrameReader::State::Ready);
}

TEST(MessagesTest, EachMessageComesBackAsItWasSent) {
  EXPECT_EQ(exam::ErrorCode(exam::ErrorFrame(1921)), 1921);
  // 255 is the longest text its one-byte length can describe. The 0xff bytes are not valid UTF-8,
  // so they show that texts travel as plain bytes.
  const exam::QuestionTexts texts{std::string(255, 'q'), {"", "b", std::string(255, '\xff')}};
  EXPECT_EQ(exam::Question(exam::QuestionFrame(texts)), texts);
  // Four different numbers, so that two fields swapped in encoding or parsing would show.
  const exam::Total total{3, 4, 5, 112};
  EXPECT_EQ(exam::TotalOf(exam::TotalFrame(total)), total);
  for (int option = 0; option <= 3; ++option) {
    EXPECT_EQ(exam::AnswerOption(exam::AnswerFrame(option)), option);
  }
}

TEST(MessagesTest, AQuestionTextLongerThanASlotIsCutToIt) {
  const exam::QuestionTexts sent{std::string(300, 'q'), {"a", "b", "c"}};
  EXPECT_EQ(exam::Question(exam::QuestionFrame(sent))->question, std::string(255, 'q'));
}

struct Malformed {
  const char* what;
  Frame frame;
  friend void PrintTo(const Malformed& c, std::ostream* out) { *out << c.what; }
};

class MalformedTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedTest, IsNoMessageAtAll) {
  const Frame& frame = GetParam().frame;
  EXPECT_FALSE(exam::ErrorCode(frame));
  EXPECT_FALSE(exam::Question(frame));
  EXPECT_FALSE(exam::TotalOf(frame));
  EXPECT_FALSE(exam::AnswerOption(frame));
}

// Lengths are one byte before each text, so "\x05" promises five bytes where two follow. Literals
// are split after some escapes because \x would swallow a following a or b as hex digits. The
// question with bytes after it passes its size of 5, since the string holds NULs: four empty
// texts, then a stray x. A total takes 16 bytes, so 15 is short, and four 0xff bytes make its
// score -1.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedTest,
    ::testing::Values(Malformed{"error_code_too_short", {'E', "abc"}},
                      Malformed{"error_code_too_long", {'E', "abcde"}},
                      Malformed{"question_text_runs_past_the_end",
                                {'Q', std::string("\x05"
                                                  "ab")}},
                      Malformed{"question_with_two_options",
                                {'Q', std::string("\x01q\x01"
                                                  "a\x01"
                                                  "b")}},
                      Malformed{"question_with_bytes_after_it",
                                {'Q', std::string("\x00\x00\x00\x00x", 5)}},
                      Malformed{"total_too_short", {'T', std::string(15, '\0')}},
                      Malformed{"total_negative_score",
                                {'T', std::string("\xff\xff\xff\xff") + std::string(12, '\0')}},
                      Malformed{"answer_four", {'A', std::string("\x04")}},
                      Malformed{"answer_two_bytes", {'A', std::string("\x01\x01")}},
                      Malformed{"answer_empty", {'A', ""}}),
    support::CaseName());

}  // namespace
