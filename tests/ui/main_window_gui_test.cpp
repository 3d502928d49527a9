// The main window: title and menus, status bar, pause, zoom and full screen, the
// picture, the screenshots from the keyboard, warnings and the shortcut keys.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>

#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "app/zoom.h"
#include "board/machine_config.h"
#include "board/run_loop.h"
#include "core/host.h"
#include "core/machine.h"
#include "devices/frame_buffer.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "devices/transcript.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/main/status_strip.h"

namespace {

// Messages are looked up by number and language, 0 for French and 1 for English, and come back as
// UTF-8. Expected texts are taken from the same catalogue as the window's, so rewording a message
// does not break a comparison, while using the wrong number does.
QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

// Fills the frame with a colour that differs on every row and column.
void paint_test_pattern() {
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            // The row goes above bit 12 and the column below it. With 560 columns the two cannot
            // overlap, so one pixel value tells where it came from: column 7 of row 3 is 0x3007.
            // The largest value, for row 215 and column 559, is 0xD722F and fits in the 24 colour
            // bits.
            frame.pixels[static_cast<std::size_t>(y * kFrameWidth + x)] =
                static_cast<std::uint32_t>((y << 12) | x) & 0xFFFFFF;
        }
    }
}

// QImage::pixel() returns the alpha byte in the top eight bits, while the frame holds plain 24-bit
// colours. The mask removes it so that both can be compared directly. This reads the image last
// handed to the view, not the scaled picture on the screen.
QRgb shown_pixel(const MainWindow& window, int x, int y) {
    return window.frame_view()->shown_frame().pixel(x, y) & 0xFFFFFF;
}

}  // namespace

// Qt Test runs each private slot as a test and uses a slot ending in _data to supply rows for its
// namesake. Each test builds its own Desktop and takes the main window from it. The state under
// test sits largely in globals such as machine, settings, tape, shell and full_screen, which
// outlive a single test, so a test that sets one by hand has to think of the next. Values that
// change through the event loop are awaited with the QTRY macros, the others are compared at once.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void title_and_menus_follow_the_language_data() { add_language_rows(); }
    void title_and_menus_follow_the_language() {
        // QFETCH finds the column by its name and type, so the rows must offer an int column
        // called "language".
        QFETCH(int, language);
        Desktop desktop(language);
        MainWindow& window = desktop.window();
        const QString title =
            language == 0 ? QStringLiteral(" ZELMORAND 2015.04.06 - Emulateur des Proteus III")
                          : QStringLiteral(" ZELMORAND 2015.04.06 - Proteus III emulator");
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.popup(0)->title(), text_of(48, language));
        QCOMPARE(window.popup(3)->title(), text_of(70, language));
        // Rows with command 0 have no action behind them, so they are skipped. For the rest the
        // object name is "id" plus the command number, as in "id9001", and the other tests rely on
        // that rule to identify items.
        for (const MenuRow& row : kMenuBar) {
            if (row.command == 0) continue;
            QAction* action = window.command_action(row.command);
            QVERIFY(action != nullptr);
            QCOMPARE(action->objectName(), QStringLiteral("id%1").arg(row.command));
            QCOMPARE(action->text(), text_of(row.message, language));
        }
        // The texts stay in the start-up language after a change in the settings.
        settings.language = 1 - language;
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.command_action(kCommandExit)->text(), text_of(59, language));
    }

    void menu_bar_has_its_items_in_order() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QStringList bar;
        // An entry of the bar is either a drop-down menu or a command placed directly in the bar.
        // The action of a menu is told apart by menu(), and then the menu's own object name is the
        // one to record.
        for (QAction* action : window.menuBar()->actions()) {
            bar << (action->menu() != nullptr ? action->menu()->objectName()
                                              : action->objectName());
        }
        // The digit in a menu name is its place in the bar. Places 1 and 2 are taken by plain
        // commands, which is why the menus are fetched as popup(0) and popup(3).
        QCOMPARE(bar, (QStringList{"menu0", "id9101", "id9201", "menu3"}));
        auto names = [](QMenu* menu) {
            QStringList list;
            for (QAction* action : menu->actions()) {
                list << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            }
            return list;
        };
        QCOMPARE(names(window.popup(0)),
                 (QStringList{"id9001", "-",      "id9010", "id9005", "id9013", "id9003", "id9004",
                              "-",      "id9030", "id9031", "id9032", "id9033", "id9034", "-",
                              "id9020", "id9021", "id9022", "id9023", "-",      "id9099"}));
        QCOMPARE(names(window.popup(3)), (QStringList{"id9301", "id9302", "id9303"}));
        for (const MenuRow& row : kMenuBar) {
            if (row.command != 0) QVERIFY(window.command_action(row.command)->isEnabled());
        }
    }

    void status_bar_shows_the_model_and_the_tape() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        StatusStrip* status = window.status_strip();
        // The sizes settle through the event loop. The strip has to be wider than 430 before the
        // last part, which takes the rest of the width, has any room.
        QTRY_VERIFY(status->width() > 430);
        // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge
        // where the part ends.
        QCOMPARE(status->part(0)->geometry().right() + 1, 100);
        QCOMPARE(status->part(1)->geometry().right() + 1, 170);
        QCOMPARE(status->part(2)->geometry().right() + 1, 430);
        QCOMPARE(status->part(3)->geometry().right() + 1, status->width());

        update_status_bar();
        // With no tape loaded the counter and the file name are empty, and the model is shown all
        // the same.
        QCOMPARE(status->part(0)->text(), QStringLiteral("Proteus III B"));
        QCOMPARE(status->part(1)->text(), QString());
        QCOMPARE(status->part(2)->text(), QString());

        tape.file_name = "game.k7";
        tape.length = 5000;
        tape.position = 1024;
        tape.write_protected = 1;
        update_status_bar();
        // Both figures fit whole blocks of 512, rounded down: 1024 / 512 = 2 for the position, and
        // 5000 / 512 = 9.77, cut to 9, for the length.
        QCOMPARE(status->part(1)->text(), QStringLiteral("0002/0009"));
        // The "(R) " in front of the name comes from write_protected.
        QCOMPARE(status->part(2)->text(), QStringLiteral("(R) game.k7"));
        QCOMPARE(status->part(3)->text(), QString());

        // In full screen the status bar is left as it is.
        full_screen = 1;
        // The position is moved far enough to change the counter, to 0008 by the same division, so
        // an unchanged text proves that the update was skipped.
        tape.position = 4096;
        update_status_bar();
        QCOMPARE(status->part(1)->text(), QStringLiteral("0002/0009"));
        // Just the flag was set, without switching the window, so it is put back by hand together
        // with the tape.
        full_screen = 0;
        tape = TapeImage{};
    }

    void pause_toggles_from_the_key_and_the_menu() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QAction* pause = window.command_action(kCommandPause);
        QVERIFY(pause->isCheckable());

        // The key and the menu item are used in turn, so that each one has to undo what the other
        // did. After each step the machine's pause and the item's check mark must agree.
        press_key(window, Qt::Key_Pause);
        QCOMPARE(is_paused(), 1);
        QVERIFY(pause->isChecked());
        pause->trigger();
        QCOMPARE(is_paused(), 0);
        QVERIFY(!pause->isChecked());
        pause->trigger();
        QCOMPARE(is_paused(), 1);
        QVERIFY(pause->isChecked());
        press_key(window, Qt::Key_Pause);
        QCOMPARE(is_paused(), 0);
        QVERIFY(!pause->isChecked());

        // While the debugger has its window open, neither the key nor the menu changes
        // the pause or its mark.
        QWidget debugger;
        // A non-null pointer is enough to count as an open debugger; the widget itself is never
        // shown.
        shell.debugger_window = &debugger;
        press_key(window, Qt::Key_Pause);
        QCOMPARE(is_paused(), 0);
        QVERIFY(!pause->isChecked());
        // Qt flips the mark of a checkable action before it emits triggered(). When the pause is
        // refused, the mark therefore has to be set back, and this is where a forgotten correction
        // would show.
        pause->trigger();
        QCOMPARE(is_paused(), 0);
        QVERIFY(!pause->isChecked());
        // Cleared while the widget still exists, since shell outlives this local and would be left
        // with a dangling pointer.
        shell.debugger_window = nullptr;
    }

    void a_paused_tick_only_presents() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        set_pause(1);
        // The program counter stands in for "the processor ran": it must stay put while paused and
        // move afterwards.
        std::uint16_t pc = machine.cpu.pc;
        paint_test_pattern();
        QTest::qWait(5);  // let earlier input settle
        window.timer().start();
        // Waiting runs the event loop, which lets the timer fire. Once the pattern is in the view,
        // at least one tick has happened, so the unchanged program counter checked next means
        // something.
        QTRY_COMPARE(shown_pixel(window, 7, 3), QRgb((3 << 12) | 7));
        window.timer().stop();
        QCOMPARE(machine.cpu.pc, pc);
        set_pause(0);
        window.timer().start();
        // The same timer without the pause must make the processor advance. This rules out that
        // the first half passed just because ticks never run the machine.
        QTRY_VERIFY(machine.cpu.pc != pc);
        window.timer().stop();
    }

    void zoom_sizes_the_picture_area_data() {
        // The column names and types must match the QFETCH lines of the test below.
        QTest::addColumn<int>("width_percent");
        QTest::addColumn<int>("height_percent");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("100 %") << 100 << 100 << QSize(560, 432);
        QTest::newRow("50 %") << 50 << 50 << QSize(280, 216);
        QTest::newRow("150 %") << 150 << 150 << QSize(840, 648);
        QTest::newRow("200 %") << 200 << 200 << QSize(1120, 864);
        // 560 * 101 / 100 is 565.6 and becomes 566, so the width is rounded and not cut. Width and
        // height scale separately: the next row gives 560 * 0.75 = 420 and 432 * 1.25 = 540.
        QTest::newRow("101 % wide") << 101 << 100 << QSize(566, 432);
        QTest::newRow("75 x 125 %") << 75 << 125 << QSize(420, 540);
    }
    void zoom_sizes_the_picture_area() {
        QFETCH(int, width_percent);
        QFETCH(int, height_percent);
        QFETCH(QSize, picture);
        Desktop desktop;
        MainWindow& window = desktop.window();
        settings.zoom_width_percent = width_percent;
        settings.zoom_height_percent = height_percent;
        // This reads the two percentages from settings, so they have to be set first. The new size
        // arrives through the event loop, hence the waiting comparison.
        window.apply_window_zoom();
        QTRY_COMPARE(window.frame_view()->size(), picture);
        // Read back from the window, the factors are those that sized it.
        settings.zoom_width_percent = settings.zoom_height_percent = 0;
        // The factors were zeroed just before, so the values checked next can only come from the
        // size of the window, not from what was stored earlier.
        window.zoom_from_window();
        QCOMPARE(settings.zoom_width_percent, width_percent);
        QCOMPARE(settings.zoom_height_percent, height_percent);
    }

    void a_dragged_window_gives_its_zoom() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        // The metrics give the height taken by what lies above and below the picture at this
        // width. Adding both to 500 leaves a picture of exactly 700 x 500.
        WindowMetrics metrics = window.window_metrics(700);
        window.resize(700, 500 + metrics.window_top_extra + metrics.window_bottom_extra);
        QTRY_COMPARE(window.frame_view()->size(), QSize(700, 500));
        window.zoom_from_window();
        // 700 / 560 is exactly 125 %. 500 / 432 is 115.74 %, which is rounded to the nearest whole
        // number, 116.
        QCOMPARE(settings.zoom_width_percent, 125);
        QCOMPARE(settings.zoom_height_percent, 116);
    }

    void each_frame_row_is_shown_twice_at_full_size() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        // The comparison below maps columns one to one and rows one to two, which holds only at
        // this size.
        QTRY_COMPARE(window.frame_view()->size(), QSize(560, 432));
        paint_test_pattern();
        // present_frame() does nothing visible while input is waiting, so pending events are
        // handled before it is called.
        QTest::qWait(5);
        present_frame();
        // grab() renders the widget itself, so the scaling is part of what is checked, unlike with
        // shown_pixel(). The grabbed image has the widget's size only when the device pixel ratio
        // is 1.
        QImage picture = window.frame_view()->grab().toImage();
        QCOMPARE(picture.size(), QSize(560, 432));
        // The first two, a middle and the last two rows and columns are sampled, where an offset
        // or a rounding error would appear. Row 215 lands on picture rows 430 and 431, the last
        // ones.
        for (int y : {0, 1, 107, 214, 215}) {
            for (int x : {0, 1, 279, 558, 559}) {
                QRgb expected = frame.pixels[static_cast<std::size_t>(y * kFrameWidth + x)];
                QCOMPARE(picture.pixel(x, 2 * y) & 0xFFFFFF, expected);
                QCOMPARE(picture.pixel(x, 2 * y + 1) & 0xFFFFFF, expected);
            }
        }
    }

    void waiting_input_delays_the_presentation() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        // A plain background is presented first, so that it is known what the view keeps when the
        // next presentation is held back.
        reset_frame();
        QTest::qWait(5);
        present_frame();
        QCOMPARE(shown_pixel(window, 0, 0), QRgb(kBackgroundColour));

        paint_test_pattern();
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers the event at once, without running the event loop. A posted event
        // would not have been seen yet when input_waiting() is asked.
        QApplication::sendEvent(window.frame_view(), &move);
        QVERIFY(input_waiting());
        present_frame();
        // The pattern has been painted into the frame, but the view still holds the earlier
        // picture. Pixel (1, 1) is read because the pattern is 0 at (0, 0) and 0x1001 here.
        QCOMPARE(shown_pixel(window, 1, 1), QRgb(kBackgroundColour));
        // Waiting here runs the event loop until the input counts as handled; after that the same
        // call goes through.
        QTRY_VERIFY(!input_waiting());
        present_frame();
        QCOMPARE(shown_pixel(window, 1, 1), QRgb((1 << 12) | 1));
    }

    // The two keys are not a toggle: Page Up only enters full screen and Page Down only leaves it,
    // so pressing either twice changes nothing the second time.
    void page_up_and_down_switch_full_screen() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        press_key(window, Qt::Key_PageDown);  // already windowed: nothing
        QCOMPARE(full_screen, 0);
        QVERIFY(!window.isFullScreen());

        press_key(window, Qt::Key_PageUp);
        QCOMPARE(full_screen, 1);
        // full_screen changes together with the key press, but the window system may take longer
        // to follow, so the window state is awaited.
        QTRY_VERIFY(window.isFullScreen());
        QVERIFY(window.menuBar()->isHidden());
        QVERIFY(window.status_strip()->isHidden());
        // With the menu bar and the status strip hidden, the picture area covers the whole window.
        QTRY_COMPARE(window.frame_view()->size(), window.size());
        press_key(window, Qt::Key_PageUp);
        QCOMPARE(full_screen, 1);

        press_key(window, Qt::Key_PageDown);
        QCOMPARE(full_screen, 0);
        QTRY_VERIFY(!window.isFullScreen());
        QVERIFY(!window.menuBar()->isHidden());
        QVERIFY(!window.status_strip()->isHidden());
        QTRY_COMPARE(window.frame_view()->size(), QSize(560, 432));
    }

    void f12_writes_numbered_shots() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        // The box opens and is answered inside press_key(), so the answerer has to exist before
        // the key is pressed.
        ModalAnswerer answerer;
        press_key(window, Qt::Key_F12);
        press_key(window, Qt::Key_F12);
        QCOMPARE(int(answerer.boxes.size()), 2);
        QCOMPARE(answerer.boxes[0].title, text_of(132, 1));
        QCOMPARE(answerer.boxes[0].text,
                 QString::fromStdString(desktop.folder.file("zelmorand01.bmp")));
        QCOMPARE(answerer.boxes[1].text,
                 QString::fromStdString(desktop.folder.file("zelmorand02.bmp")));
        // The machine stands still while the box is open and runs again once it is closed.
        QCOMPARE(answerer.boxes[0].paused, 1);
        QCOMPARE(answerer.boxes[0].owner, &window);  // over the main window
        QVERIFY(answerer.boxes[0].centred_on_owner);
        QCOMPARE(is_paused(), 0);
        // 967734 is 54 bytes of BMP headers plus 560 * 432 * 4 = 967680 bytes of pixels.
        QCOMPARE(desktop.folder.size("zelmorand01.bmp"), std::uintmax_t(967734));
        QCOMPARE(desktop.folder.size("zelmorand02.bmp"), std::uintmax_t(967734));

        // In full screen the shot is written without a box.
        press_key(window, Qt::Key_PageUp);
        press_key(window, Qt::Key_F12);
        QCOMPARE(int(answerer.boxes.size()), 2);
        QVERIFY(desktop.folder.exists("zelmorand03.bmp"));
        press_key(window, Qt::Key_PageDown);

        // With every number taken, the box says so and nothing is written.
        for (int n = 4; n <= 99; ++n) {
            char name[24];
            std::snprintf(name, sizeof name, "zelmorand%02d.bmp", n);
            desktop.folder.write(name, {0});
        }
        set_pause(1);
        press_key(window, Qt::Key_F12);
        QCOMPARE(int(answerer.boxes.size()), 3);
        QCOMPARE(answerer.boxes[2].title, text_of(134, 1));
        QCOMPARE(answerer.boxes[2].text, QStringLiteral("Maximum screenshot number is 99"));
        QCOMPARE(is_paused(), 1);  // a pause from before the shot is kept
    }

    void a_shot_that_cannot_be_written_says_so() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        // The folder does not exist, so the file cannot be created. The slash belongs to the value
        // because file names are appended to it directly.
        working_folder = desktop.folder.file("missing") + "/";
        ModalAnswerer answerer;
        press_key(window, Qt::Key_F12);
        QCOMPARE(int(answerer.boxes.size()), 1);
        // The title is the same message as when the numbers have run out; the text, here the full
        // path, tells the two failures apart.
        QCOMPARE(answerer.boxes[0].title, text_of(134, 0));
        QCOMPARE(answerer.boxes[0].text,
                 QString::fromStdString(working_folder + "zelmorand01.bmp"));
    }

    void warnings_show_one_box_at_a_time() {
        Desktop desktop(1);
        ModalAnswerer answerer;
        post_warning(28);
        // Posted while the first warning is still pending or open, this one is dropped, not
        // queued.
        post_warning(40);
        QTRY_COMPARE(shell.warning_open, 0);
        // The extra wait gives a second box time to appear, if there were one, before the boxes
        // are counted.
        QTest::qWait(50);
        QCOMPARE(int(answerer.boxes.size()), 1);
        const ModalAnswerer::Box& box = answerer.boxes[0];
        QCOMPARE(box.title, text_of(10, 1));
        // A warning consists of its own message, an empty line and message 16 as the common
        // closing text.
        QCOMPARE(box.text, text_of(28, 1) + "\n\n" + text_of(16, 1));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY(box.topmost);
        QCOMPARE(box.owner, &desktop.window());  // over the main window

        // Once it is closed, the next warning has its own box.
        post_warning(42);
        QTRY_COMPARE(int(answerer.boxes.size()), 2);
        QCOMPARE(answerer.boxes[1].text, text_of(42, 1) + "\n\n" + text_of(16, 1));
    }

    void the_invalid_code_warning_names_code_and_address() {
        Desktop desktop;
        ModalAnswerer answerer;
        machine.memory[0x1234] = 0x02;
        // The program counter has already moved past the opcode when the warning is made, so the
        // box must name the address before it: 0x1235 is reported as 1234, with the byte found
        // there as the code.
        machine.cpu.pc = 0x1235;
        post_warning(35);
        QTRY_COMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text,
                 text_of(35, 0) + "\nCode=02\nPC=1234\n\n" + text_of(16, 0));
    }

    void scroll_lock_clears_the_screen_before_the_cold_start() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        paint_test_pattern();
        QTest::qWait(5);
        // The pattern has to be in the view beforehand; what remains of it afterwards tells
        // whether a cleared screen was presented.
        present_frame();
        machine.memory[0x0100] = 0x55;
        machine.cpu.pc = 0x1234;

        // The hard-reset command does not present a cleared screen first.
        window.command_action(kCommandColdStart)->trigger();
        QCOMPARE(machine.memory[0x0100], std::uint8_t(0));
        QVERIFY(machine.cpu.pc != 0x1234);
        QCOMPARE(shown_pixel(window, 9, 9), QRgb((9 << 12) | 9));

        // The first cold start erased the marker, so it is planted again to show that the key does
        // a cold start too.
        machine.memory[0x0100] = 0x55;
        press_key(window, Qt::Key_ScrollLock);
        QCOMPARE(machine.memory[0x0100], std::uint8_t(0));
        QCOMPARE(shown_pixel(window, 9, 9), QRgb(kBackgroundColour));
    }

    void escape_goes_to_the_machine_and_shortcuts_do_not() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        press_key(window, Qt::Key_Escape);
        // Escape arrives in the machine as ASCII 0x1B in io[6], with 0x80 in io[7]. It must not
        // close or leave the window.
        QCOMPARE(int(machine.io[6]), 0x1B);
        QCOMPARE(int(machine.io[7]), 0x80);
        QVERIFY(window.isVisible());

        ModalAnswerer answerer;
        // Page Down directly follows Page Up, so the window is back to normal before F12, whose
        // box the answerer then closes.
        for (int key : {Qt::Key_Pause, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F9, Qt::Key_F12,
                        Qt::Key_ScrollLock}) {
            // 0x77 is a marker that a key passed on to the machine would overwrite. Scroll Lock is
            // the exception, because it cold starts the machine, after which io[6] reads 0xFF.
            machine.io[6] = 0x77;
            machine.io[7] = 0x80;
            press_key(window, key);
            QCOMPARE(int(machine.io[6]), key == Qt::Key_ScrollLock ? 0xFF : 0x77);
        }
    }

    void the_reset_command_keeps_memory() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        machine.memory[0x0100] = 0x55;
        machine.cpu.a = 0x12;
        machine.cpu.pc = 0x1234;
        window.command_action(kCommandReset)->trigger();
        QCOMPARE(machine.memory[0x0100], std::uint8_t(0x55));
        QCOMPARE(machine.cpu.a, std::uint8_t(0x12));
        // A reset loads the program counter from the vector at 0xFFFE, high byte first: bytes 0xE0
        // and 0x00 would give 0xE000. Memory and register A stay as they were, which sets it apart
        // from the cold start.
        QCOMPARE(int(machine.cpu.pc), (bus_read(0xFFFE) << 8) | bus_read(0xFFFF));
    }

    void the_exit_command_closes_and_saves() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        bool closed = false;
        QObject::connect(&window, &MainWindow::closed, [&closed] { closed = true; });
        window.command_action(kCommandExit)->trigger();
        QTRY_VERIFY(closed);
        QVERIFY(!window.isVisible());
        // Leaving through the menu writes the settings file, so its presence and size are checked
        // after the window has closed.
        QCOMPARE(desktop.folder.size("zelmorand.ini"), std::uintmax_t(17));
    }

    // File > Transcript... records what the machine prints into the file chosen until
    // the command is chosen again; a file the program reads is refused.
    void the_transcript_records_until_stopped() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        QAction* item = window.command_action(kCommandTranscript);
        QVERIFY(item->isCheckable());
        ModalAnswerer answerer;
        // The handler below holds this by reference, so setting it before a trigger decides what
        // the chooser does: an empty name cancels, any other is typed in and accepted.
        QString name;
        answerer.on_window = [&name](QWidget* modal) {
            // The handler sees other modal windows too, such as message boxes. The cast gives null
            // for those and leaves them to the normal answer.
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (chooser == nullptr) return;
            if (name.isEmpty()) {
                chooser->reject();
                return;
            }
            // "fileNameEdit" is the object name of the input field in Qt's own file dialog, so
            // this works only when the platform's native dialog is not used.
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            // Later, so that a question the chooser asks is answered too.
            QMetaObject::invokeMethod(chooser, &QDialog::accept, Qt::QueuedConnection);
        };
        // Types through the clipboard simulation, with \r as the Return key. The machine advances
        // only by the ticks made here; the limit of 200 keeps a simulation that never ends from
        // hanging the test.
        auto type = [](const std::string& text) {
            load_clipboard_text(text);
            start_simulation();
            for (int i = 0; i < 200 && simulation_state() != SimulationState::idle; ++i) {
                emulation_tick();
            }
            for (int i = 0; i < 5; ++i) emulation_tick();  // the last line runs
        };

        // The comparisons below expect the exact content of the file, so the greeting has to be
        // over before recording starts.
        for (int i = 0; i < 40; ++i) emulation_tick();  // the firmware greets first

        item->trigger();  // cancelled in the chooser
        // Triggering has already flipped the mark of the item, so after a cancelled choice it must
        // have been taken back.
        QVERIFY(!transcript.recording);
        QVERIFY(!item->isChecked());

        name = QStringLiteral("session");  // the chooser adds .txt
        item->trigger();
        QVERIFY(transcript.recording);
        QVERIFY(item->isChecked());
        type("PRINT 6*7\r");
        // While recording, the same item stops without asking for a file, and the box reports
        // where the transcript went.
        item->trigger();
        QVERIFY(!transcript.recording);
        QVERIFY(!item->isChecked());
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].title, text_of(91, 1));
        QCOMPARE(answerer.boxes[0].text,
                 QString::fromStdString(desktop.folder.file("session.txt")));
        type("PRINT 1\r");  // no longer recorded
        Bytes file = desktop.folder.read("session.txt");
        // The file holds the echoed line, the result and the prompt, each ended by \n although
        // Return was typed as \r. "PRINT 1" is missing because it came after the stop.
        QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(file.data()), file.size()),
                 QStringLiteral("PRINT 6*7\n 42\nOK\n"));

        // The settings file (to be written at exit) and a read-only file are refused, and
        // nothing records. Replacing the existing file needs a yes in the chooser first.
        desktop.folder.write_text("read-only.txt", "kept");
        std::filesystem::permissions(desktop.folder.file("read-only.txt"),
                                     std::filesystem::perms::owner_read);
        // Yes serves both the chooser's question about replacing a file and the refusal box that
        // follows.
        answerer.button = QMessageBox::Yes;
        std::size_t boxes_before = answerer.boxes.size();
        // Each name is paired with the message number of its reason, which stands on the second
        // line of the box below the path.
        for (auto [chosen, reason] :
             {std::pair{"zelmorand.ini", 93}, std::pair{"read-only.txt", 94}}) {
            name = QString::fromLatin1(chosen);
            item->trigger();
            QVERIFY2(!transcript.recording, chosen);
            QVERIFY(!item->isChecked());
            QCOMPARE(answerer.boxes.back().title, text_of(92, 1));
            QCOMPARE(
                answerer.boxes.back().text,
                QString::fromStdString(desktop.folder.file(chosen)) + "\n" + text_of(reason, 1));
        }
        QCOMPARE(desktop.folder.size("read-only.txt"), std::uintmax_t(4));
        // The chooser's own question before the existing file was taken, then the refusal.
        QCOMPARE(answerer.boxes.size(), boxes_before + 3);
        QVERIFY(answerer.boxes[boxes_before + 1].text.contains(QStringLiteral("read-only.txt")));
        // A refusal must not leave an empty file behind either.
        QVERIFY(!desktop.folder.exists("zelmorand.ini"));

        // Leaving the program writes a transcript that is still recording.
        name = QStringLiteral("at-exit.txt");
        item->trigger();
        QVERIFY(transcript.recording);
        type("PRINT 2\r");
        // The recording is deliberately not stopped first; closing the program has to finish the
        // file.
        window.command_action(kCommandExit)->trigger();
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(!transcript.recording);
        Bytes at_exit = desktop.folder.read("at-exit.txt");
        QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(at_exit.data()), at_exit.size()),
                 QStringLiteral("PRINT 2\n 2\nOK\n"));
    }
};

// Supplies main() with the application object and runs the slots above. The moc output is included
// after it because the Q_OBJECT class is defined in this .cpp and must be complete before that
// code.
QTEST_MAIN(MainWindowTest)
#include "app/settings.h"
#include "core/working_folder.h"
#include "main_window_gui_test.moc"
