// The desktop program as the emulation's host: the frame goes to the main window's
// picture, warnings to its boxes, the pause to its menu, the tape's refreshes to the
// tape unit window and the file choosers to Qt's.
#pragma once

// Installs the desktop host (the main window does it as it is made).
void install_qt_host();
