// The question box: a question answered "Да" or "Нет".
#pragma once

#include <QString>

class QWidget;

namespace shell {

// Asks `question` modally over `parent`; true only when the answer is "Да". "Нет" is the
// default, and Esc or the close box answer it too, so a slip of Enter changes nothing.
bool ShowQuestionBox(QWidget* parent, const QString& question);

}  // namespace shell
