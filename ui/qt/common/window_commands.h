// What a window may ask of the main window, which implements this: a window never
// reaches the main window otherwise.
#pragma once

class QWidget;

class WindowCommands {
  public:
    // The window the others open over.
    virtual QWidget* main_widget() = 0;
    // Greys a menu command (kCommandSettings, ...) or gives it back.
    virtual void enable_command(int command, bool enabled) = 0;
    // Runs a menu command as if the user had chosen it (opens its window, ...).
    virtual void run_command(int command) = 0;
    // The window's size from the zoom settings, and the zoom settings from its size.
    virtual void apply_window_zoom() = 0;
    virtual void zoom_from_window() = 0;
    // The settings window took its form: the keyboard follows the mode it chose.
    virtual void apply_keyboard_mode() = 0;

  protected:
    ~WindowCommands() = default;
};
