// A hidden option for the program's own start-up test, not a user setting: with
// --test-type=TEXT the program closes a first-run greeting, waits for the BASIC's "OK"
// prompt, types TEXT ("\n" is Return) through ordinary key events, waits for the echo,
// saves a picture of its window (--test-shot=FILE.png), prints what it measured and
// closes. Without these options it does nothing.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <string>

class MainWindow;

class TestHook : public QObject {
    Q_OBJECT

  public:
    explicit TestHook(const QStringList& arguments);

    bool active() const { return !keys_.isEmpty(); }
    // Whether the argument is one of the hook's, which the program's own options leave.
    static bool takes(const std::string& argument);
    // Begins typing once the program has started.
    void start(MainWindow& window);

  private:
    enum class Phase { wait_prompt, typing, wait_echo, settle, done };

    void poll();
    void type_next();
    void finish();
    void fail(const QString& why);

    QString keys_;
    QString shot_path_;
    MainWindow* window_ = nullptr;
    QTimer poll_timer_;
    QElapsedTimer since_start_;
    QElapsedTimer in_phase_;
    QElapsedTimer since_key_;
    Phase phase_ = Phase::wait_prompt;
    qsizetype next_key_ = 0;
};
