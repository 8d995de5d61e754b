// The one crossing between the windows' Qt text and the test files: option and question
// texts are Windows-1251 bytes on disk, test names are file names (UTF-8 on this system).
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace shell {

// Windows-1251 bytes of `text`, as a slot stores them; a character the code page lacks
// becomes "?".
std::string SlotBytes(const QString& text);

// The text of Windows-1251 `bytes` as a window shows it.
QString WindowText(std::string_view bytes);

// `text` as it reads back after being stored: what the code page lacks shows as "?".
QString AsStored(const QString& text);

// The file name a typed test name stands for.
std::string FileName(const QString& typed);

// The test name a file name shows as in a window: FileName the other way round.
QString TypedName(const std::string& fileName);

}  // namespace shell
