// An empty caption in the title bar. Qt never leaves a window's title empty: it shows the
// application's name instead, so the window system is told directly.
#pragma once

class QWidget;

namespace shell {

// Clears the caption the window system shows for `window`, which must be a top-level
// widget; nothing to do on a platform without a title bar.
void ShowEmptyCaption(QWidget& window);

}  // namespace shell
