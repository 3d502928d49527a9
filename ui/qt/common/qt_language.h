// Qt's own texts (the buttons of the boxes, the file chooser) in the program's language.
#pragma once

// 0 French, 1 English.
void use_language_for_qt_texts(int language);
