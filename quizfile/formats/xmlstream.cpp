#include "quizfile/formats/xmlstream.h"

#include <algorithm>

#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include "quizfile/formats/textlines.h"
#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

// No network, and neither NOENT (entities replaced) nor DTDLOAD, DTDATTR or DTDVALID
// (an external DTD read): whatever the file declares, nothing outside it is opened.
// XML_PARSE_HUGE stays off, so libxml2's own bounds on text, names and depth hold too.
constexpr int kReadingOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

int ReadSome(void* context, char* buffer, int length) {
  auto& in = *static_cast<std::istream*>(context);
  in.read(buffer, length);
  if (in.bad()) return -1;
  return static_cast<int>(in.gcount());
}

int CloseNothing(void*) { return 0; }

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

}  // namespace

struct XmlStream::Parts {
  xmlTextReaderPtr reader = nullptr;
  // Once asked for, the document is no longer the reader's to free.
  xmlDocPtr document = nullptr;
  std::optional<XmlFailure> parserError;  // the first error libxml2 found
  bool endedEarly = false;                // its error at the end of an unfinished text

  static void NoteError(void* parts, xmlErrorPtr error) {
    auto& self = *static_cast<Parts*>(parts);
    if (error == nullptr || error->level < XML_ERR_ERROR || self.parserError) return;
    self.endedEarly = error->code == XML_ERR_DOCUMENT_END;
    // One line of its own, as every message is.
    std::string said(Trimmed(error->message == nullptr ? "" : error->message));
    std::replace(said.begin(), said.end(), '\n', ' ');
    self.parserError = XmlFailure{Format(Tr("not well-formed XML: {}"), {said}),
                                  static_cast<std::size_t>(error->line < 0 ? 0 : error->line),
                                  static_cast<std::size_t>(error->int2 < 0 ? 0 : error->int2)};
  }
};

XmlStream::XmlStream(std::istream& in) : parts_(std::make_unique<Parts>()) {
  parts_->reader = xmlReaderForIO(ReadSome, CloseNothing, &in, nullptr, nullptr, kReadingOptions);
  if (parts_->reader == nullptr) {
    Fail(Tr("the XML reader cannot be started"), 0);
    return;
  }
  xmlTextReaderSetStructuredErrorHandler(parts_->reader, Parts::NoteError, parts_.get());
}

XmlStream::~XmlStream() {
  if (parts_->reader != nullptr) xmlFreeTextReader(parts_->reader);
  if (parts_->document != nullptr) xmlFreeDoc(parts_->document);
}

std::optional<std::string> XmlStream::Attribute(const char* name) const {
  xmlChar* value =
      xmlTextReaderGetAttribute(parts_->reader, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text(View(value));
  xmlFree(value);
  return text;
}

bool XmlStream::Fail(std::string message, std::size_t line, std::size_t column) {
  failure_ = XmlFailure{std::move(message), line, column};
  return false;
}

bool XmlStream::Next() {
  if (failure_) return false;
  if (pendingEnd_) {
    pendingEnd_ = false;
    kind_ = Kind::End;
    return true;
  }
  for (;;) {
    const int read = xmlTextReaderRead(parts_->reader);
    if (parts_->parserError) return FailAsParsed();
    if (read < 0) return Fail(Tr("the XML cannot be read"), 0);
    if (read == 0) return false;
    if (Take(xmlTextReaderNodeType(parts_->reader))) return true;
    if (failure_) return false;
  }
}

// libxml2 tells a text that stops inside an element, or before any, as content after
// the document's end, which it is not.
bool XmlStream::FailAsParsed() {
  failure_ = parts_->parserError;
  if (!parts_->endedEarly) return false;
  if (open_.empty()) {
    failure_->message = Tr("not well-formed XML: the text holds no element");
  } else {
    failure_->message =
        Format(Tr("not well-formed XML: the text ends before <{}> of line {} is closed"),
               {open_.back().name, std::to_string(open_.back().line)});
  }
  return false;
}

// Whether the node is one the caller is told of; a refused one sets the failure.
bool XmlStream::Take(int type) {
  xmlTextReaderPtr reader = parts_->reader;
  const auto parserLine = static_cast<std::size_t>(xmlTextReaderGetParserLineNumber(reader));
  switch (type) {
    case XML_READER_TYPE_ELEMENT:
      line_ = static_cast<std::size_t>(xmlGetLineNo(xmlTextReaderCurrentNode(reader)));
      if (xmlTextReaderDepth(reader) >= kDeepest) {
        return Fail(Format(Tr("elements nested deeper than {}"), {std::to_string(kDeepest)}),
                    line_);
      }
      kind_ = Kind::Start;
      value_ = View(xmlTextReaderConstName(reader));
      pendingEnd_ = xmlTextReaderIsEmptyElement(reader) == 1;
      if (!pendingEnd_) open_.push_back({std::string(value_), line_});
      return true;
    case XML_READER_TYPE_END_ELEMENT:
      if (!open_.empty()) open_.pop_back();
      kind_ = Kind::End;
      value_ = View(xmlTextReaderConstName(reader));
      line_ = parserLine;
      return true;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      kind_ = Kind::Text;
      value_ = View(xmlTextReaderConstValue(reader));
      cut_ = value_.size() > kLongestText;
      if (cut_) value_ = value_.substr(0, kLongestText);
      return true;
    case XML_READER_TYPE_ENTITY_REFERENCE:
      return Fail(Format(Tr("the entity &{}; is refused: a question bank needs none but XML's own"),
                         {std::string(View(xmlTextReaderConstName(reader)))}),
                  parserLine);
    case XML_READER_TYPE_DOCUMENT_TYPE: {
      parts_->document = xmlTextReaderCurrentDoc(reader);
      const xmlDtdPtr declared =
          parts_->document == nullptr ? nullptr : parts_->document->intSubset;
      if (declared != nullptr &&
          (declared->entities != nullptr || declared->pentities != nullptr)) {
        // The parser has read on by then: the line it stands on is not the declaration's.
        return Fail(
            Tr("a document type that declares entities is refused: a question bank needs none"), 0);
      }
      return false;
    }
    default:
      return false;  // comments, processing instructions
  }
}

}  // namespace quizfile
