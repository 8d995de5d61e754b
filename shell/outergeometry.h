// A fixed place and size for a window, frame included.
#pragma once

#include <QRect>

class QWidget;

namespace shell {

// Shows `window` so that its frame covers `outer`, not resizable. A window manager frames
// the window only after it is shown, so the size and place are set again once the frame
// is known, and again whenever the frame changes; a move by the user is left alone.
void ShowWithOuterGeometry(QWidget& window, QRect outer);

}  // namespace shell
