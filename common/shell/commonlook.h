// What both main windows share in their look and in how their option buttons behave.
#pragma once

#include <initializer_list>

#include <QPoint>

class QLabel;
class QRadioButton;
class QWidget;

namespace shell {

// Where both main windows' outer top-left corner stands at start.
inline constexpr QPoint kMainWindowPosition(192, 114);

// The windows' font, "MS Sans Serif" exactly 11 pixels high whatever the screen density
// makes of 8 points, and each label sized to its text in the face that stands in for it.
void ApplyCommonLook(QWidget& window, std::initializer_list<QLabel*> labels);

// Turns every option of one group off, running none of their handlers.
void TurnOptionsOff(std::initializer_list<QRadioButton*> options);

}  // namespace shell
