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

// Gives the window its font, the face fontconfig puts in the place of "MS Sans Serif",
// exactly 11 pixels high whatever the screen density makes of 8 points. Called before the
// layout is built, so that every control is created in it and lays its text out once, not
// again in a second font. The first call also names the application's font by the face
// that stands in for its family, so that Qt finds both faces without a search per script.
void UseCommonFont(QWidget& window);

// Sizes each label to its text in the face that stands in for the window's font.
void FitLabelsToText(std::initializer_list<QLabel*> labels);

// Turns every option of one group off, running none of their handlers.
void TurnOptionsOff(std::initializer_list<QRadioButton*> options);

}  // namespace shell
