// The about box: version, description, credit and licence. Shown by its menu command
// and, on a first run, at start-up.
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* owner);
};

// Runs the about box modally.
void run_about_box(QWidget* owner);
