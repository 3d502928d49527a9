// The about box, the help window in both modes, the file chooser and the boxes built
// on the catalogue.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/extra_settings.h"
#include "app/help_texts.h"
#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "board/machine_config.h"
#include "core/host.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/common/qt_language.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/about_dialog.h"
#include "ui/qt/windows/help_window.h"

namespace {

// Looks up catalogue text number n; language 0 is French and 1 is English, as the tests below
// show. Expected values come from the same catalogue the program reads, so rewording a message
// there does not break a comparison.
QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

// Copies the rows in order, so one QCOMPARE against entries_of() checks the number of rows, their
// order and their text together.
QStringList list_texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Cuts a help text into rows with help_list_entries() and converts them to the type list_texts()
// returns, so both sides can be compared directly.
QStringList entries_of(std::string_view text) {
    QStringList texts;
    for (const std::string& entry : help_list_entries(text)) texts << QString::fromStdString(entry);
    return texts;
}

// Gives null when no help window is open, because qobject_cast passes null through. After close()
// the pointer clears only once the window object is gone, so it must be fetched again for each new
// window.
HelpWindow* help_window() {
    return qobject_cast<HelpWindow*>(shell.help_window.data());
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies rows
// to the test of the same name. Every test builds its own Desktop first, since the commands and
// boxes work on global state such as shell and extra_settings. A test that opens a modal window
// also needs its ModalAnswerer in place beforehand: the call does not return until something
// closes that window.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void qt_speaks_the_language_of_the_program() {
        Desktop desktop(0);
        // The language is set before the box and the chooser are built, since they take their
        // standard button texts from the translation in force.
        use_language_for_qt_texts(0);
        QMessageBox box(QMessageBox::Warning, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
        QFileDialog chooser;
        // The button box can be found as a child widget only in Qt's own dialog; a native chooser
        // would have no such widgets to inspect.
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        auto* buttons = chooser.findChild<QDialogButtonBox*>();
        QVERIFY(buttons != nullptr);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        // Uses contains() because the label may carry a mnemonic mark, as in "&Ouvrir".
        QVERIFY(buttons->button(QDialogButtonBox::Open)->text().contains(QStringLiteral("Ouvrir")));

        // Switching back must also undo the French texts, so a fresh box is built after the
        // change.
        use_language_for_qt_texts(1);
        QMessageBox english(QMessageBox::Warning, QString(), QString(),
                            QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(english.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void the_about_box_shows_version_and_texts_data() { add_language_rows(); }
    void the_about_box_shows_version_and_texts() {
        QFETCH(int, language);
        Desktop desktop(language);
        AboutDialog box(&desktop.window());
        QCOMPARE(box.windowTitle(), text_of(1, language));
        QCOMPARE(box.findChild<QGroupBox*>("id700")->title(),
                 QStringLiteral("ZELMORAND - Version 2015.04.06"));
        QCOMPARE(box.findChild<QLabel*>("id702")->text(), text_of(3, language));
        QCOMPARE(box.findChild<QLabel*>("id703")->text(), text_of(4, language));
        QCOMPARE(box.findChild<QGroupBox*>("id704")->title(), text_of(5, language));
        QCOMPARE(box.findChild<QLabel*>("id705")->text(), text_of(6, language));
        auto* ok = box.findChild<QPushButton*>("id1");
        QVERIFY(ok->isDefault());
        // text() returns the label with its mnemonic mark, hence the ampersand.
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        // The licence text fits its place.
        QLabel* licence = box.findChild<QLabel*>("id705");
        // heightForWidth() is the height the text needs at the label's present width. A longer
        // translation that wraps onto more lines would exceed the real height and fail here.
        QVERIFY(licence->heightForWidth(licence->width()) <= licence->height());
    }

    void the_about_command_runs_the_box_modally() {
        Desktop desktop;
        ModalAnswerer answerer;
        QStringList seen;
        // Runs while trigger() is still blocked in the modal box. Escape rejects the dialog, which
        // lets trigger() return.
        answerer.on_window = [&seen](QWidget* window) {
            seen << window->objectName();
            QTest::keyClick(window, Qt::Key_Escape);
        };
        desktop.window().command_action(kCommandAbout)->trigger();
        // Comparing the whole list proves that exactly one window appeared, as well as its name.
        QCOMPARE(seen, QStringList{QStringLiteral("zelmorandabout")});
    }

    void general_help_follows_the_language() {
        Desktop desktop(1);
        desktop.window().command_action(kCommandHelp)->trigger();
        HelpWindow* window = help_window();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), text_of(8, 1));
        QCOMPARE(list_texts(window->list()), entries_of(general_help_text(1)));
        // The first row is four spaces: blank rows must survive the splitting and not be trimmed
        // or dropped.
        QCOMPARE(window->list()->item(0)->text(), QStringLiteral("    "));
        QCOMPARE(window->list()->font().family(), window->font().family());
        QCOMPARE(window->list()->selectionMode(), QAbstractItemView::NoSelection);
        window->close();
        // The window is destroyed through the event loop after close(), so the check keeps
        // processing events until the pointer clears.
        QTRY_VERIFY(shell.help_window.isNull());
    }

    void keyboard_help_by_character_is_in_the_language_data() { add_language_rows(); }
    void keyboard_help_by_character_is_in_the_language() {
        QFETCH(int, language);
        Desktop desktop(language);
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_character);  // the default
        desktop.window().command_action(kCommandKeyboardHelp)->trigger();
        HelpWindow* window = help_window();
        QVERIFY(window != nullptr);
        QCOMPARE(list_texts(window->list()), entries_of(character_keyboard_help_text(language)));
        // QFontInfo describes the font actually matched on this system, which may differ from the
        // one requested.
        QVERIFY(QFontInfo(window->list()->font()).fixedPitch());
        window->close();
    }

    void keyboard_help_is_the_french_table_in_a_fixed_font() {
        Desktop desktop(1);
        // Selects the other keyboard text before the command runs. The expected table takes no
        // language argument, so it stays French although the desktop is in English.
        extra_settings.keyboard = KeyboardMode::by_position;
        desktop.window().command_action(kCommandKeyboardHelp)->trigger();
        HelpWindow* window = help_window();
        QVERIFY(window != nullptr);
        QCOMPARE(shell.help_mode, 1);
        QCOMPARE(list_texts(window->list()), entries_of(keyboard_help_text()));
        QFont font = window->list()->font();
        // Courier New where it is installed, else a fixed-pitch font that is.
        QString shown = QFontInfo(font).family();
        if (QFontDatabase::families().contains(QStringLiteral("Courier New"))) {
            QCOMPARE(shown, QStringLiteral("Courier New"));
        } else {
            QVERIFY2(QFontDatabase::families().contains(shown), qPrintable(shown));
        }
        QVERIFY(QFontInfo(font).fixedPitch());
        // pixelSize() would be -1 for a font sized in points, so this also checks that the size
        // was set in pixels.
        QCOMPARE(font.pixelSize(), 14);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        // The columns line up: every character takes the same width.
        QFontMetrics metrics(font);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
                 metrics.horizontalAdvance(QStringLiteral("WWWW")));
        // Non-ASCII characters could come from a fallback font with another width; three of them
        // must take the same room as three plain letters.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("°é~")),
                 metrics.horizontalAdvance(QStringLiteral("abc")));
        window->close();
    }

    void an_open_help_window_keeps_its_text() {
        Desktop desktop;
        MainWindow& main = desktop.window();
        main.command_action(kCommandHelp)->trigger();
        HelpWindow* first = help_window();
        main.command_action(kCommandKeyboardHelp)->trigger();
        // The second command reuses the open window. Only help_mode moves to 1; the rows remain
        // those of the general help.
        QCOMPARE(help_window(), first);
        QCOMPARE(shell.help_mode, 1);
        QCOMPARE(list_texts(first->list()), entries_of(general_help_text(0)));

        // Escape does nothing; the close box closes.
        QTest::keyClick(first, Qt::Key_Escape);
        QVERIFY(first->isVisible());
        first->close();
        // The old window must be gone before the next command, or that command would find it open
        // and keep its text again.
        QTRY_VERIFY(shell.help_window.isNull());
        main.command_action(kCommandKeyboardHelp)->trigger();
        QCOMPARE(list_texts(help_window()->list()),
                 entries_of(keyboard_help_text(KeyboardMode::by_character, 0)));
        help_window()->close();
    }

    void the_help_list_fills_the_resized_window() {
        Desktop desktop;
        desktop.window().command_action(kCommandHelp)->trigger();
        HelpWindow* window = help_window();
        window->resize(300, 200);
        // The new geometry may arrive through later events, hence the retry. An origin of 0,0 and
        // the full size mean no margin around the list.
        QTRY_COMPARE(window->list()->geometry(), QRect(0, 0, 300, 200));
        window->resize(640, 480);
        QTRY_COMPARE(window->list()->geometry(), QRect(0, 0, 640, 480));
        // A maximum above zero means the text is taller than the list even at 480 pixels, so the
        // end is reachable only by scrolling.
        QVERIFY(window->list()->verticalScrollBar()->maximum() > 0);
        window->close();
    }

    void the_screenshot_chooser_proposes_its_name_and_cancels() {
        Desktop desktop;
        ModalAnswerer answerer;
        QFileDialog* seen = nullptr;
        QString proposed, folder, suffix;
        QStringList filters;
        // Everything needed is copied while the chooser is open. Afterwards the test only compares
        // seen with null and never dereferences it, as the dialog may no longer exist.
        answerer.on_window = [&](QWidget* window) {
            seen = qobject_cast<QFileDialog*>(window);
            if (seen == nullptr) return;
            // value(0) yields an empty string when nothing is selected, where indexing an empty
            // list would be invalid.
            proposed = seen->selectedFiles().value(0);
            folder = seen->directory().absolutePath();
            suffix = seen->defaultSuffix();
            filters = seen->nameFilters();
            seen->reject();
        };
        // A recognisable starting value shows that cancelling leaves the caller's path alone.
        std::string path = "untouched";
        QCOMPARE(choose_file(4, path), -1);
        QVERIFY(seen != nullptr);
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("quintel.bmp"));
        // absolutePath() has no trailing slash while working_folder ends with one, so it is added
        // before comparing.
        QCOMPARE(folder + "/", QString::fromStdString(working_folder));
        QCOMPARE(suffix, QStringLiteral("bmp"));
        QCOMPARE(filters, (QStringList{QStringLiteral("Bitmap Files (*.bmp)"),
                                       QStringLiteral("PNG Files (*.png)")}));
        QCOMPARE(path, std::string("untouched"));
        // Calls the handler again and overwrites the captured values, so this comes after they
        // have been checked.
        QCOMPARE(choose_file(5, path), -1);
    }

    // The user picks the PNG filter: the proposed name and the added extension follow
    // it, and the menu command writes a PNG.
    void the_png_filter_gives_a_png_picture() {
        Desktop desktop;
        ModalAnswerer answerer;
        QString proposed, suffix;
        answerer.on_window = [&](QWidget* window) {
            auto* chooser = qobject_cast<QFileDialog*>(window);
            if (chooser == nullptr) return;
            auto* types = chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types != nullptr);
            // What a click on the list's second line sends.
            types->setCurrentIndex(1);
            // setCurrentIndex() does not emit the activated signals, which Qt reserves for user
            // choices, so they are sent by hand.
            emit types->activated(1);
            emit types->textActivated(types->currentText());
            proposed = QFileInfo(chooser->selectedFiles().value(0)).fileName();
            suffix = chooser->defaultSuffix();
            // QFileDialog redeclares accept() as protected, while it is public in QDialog. The
            // call is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(chooser)->accept();
        };
        desktop.window().command_action(kCommandScreenshot)->trigger();
        QCOMPARE(proposed, QStringLiteral("quintel.png"));
        QCOMPARE(suffix, QStringLiteral("png"));
        // The single box after the chooser reports the full path of the written picture.
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].title, text_of(132, 0));
        QCOMPARE(answerer.boxes[0].text,
                 QString::fromStdString(desktop.folder.file("quintel.png")));
        Bytes png = desktop.folder.read("quintel.png");
        // Guards the next comparison, which reads the first eight bytes: the standard PNG
        // signature.
        QVERIFY(png.size() > 8);
        QCOMPARE(Bytes(png.begin(), png.begin() + 8),
                 (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    }

    // The buttons travel as int and are cast back in the test. Ok should give result 0 and Cancel
    // -1.
    void a_new_tape_name_needs_a_yes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("created") << int(QMessageBox::Ok) << 0;
        QTest::newRow("refused") << int(QMessageBox::Cancel) << -1;
    }
    void a_new_tape_name_needs_a_yes() {
        QFETCH(int, answer);
        QFETCH(int, result);
        Desktop desktop;
        ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
        int choosers = 0;
        answerer.on_window = [&choosers](QWidget* window) {
            auto* chooser = qobject_cast<QFileDialog*>(window);
            if (chooser == nullptr) return;
            // With "refused", the first chooser accepts "blank", the question is answered Cancel
            // and the chooser comes back; rejecting it then ends the call with -1. With "created",
            // the count stays at 1.
            if (++choosers == 1) {
                // Typed into the name field, as the user would.
                auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name != nullptr);
                name->setText(QStringLiteral("blank"));
                static_cast<QDialog*>(chooser)->accept();
            } else {
                chooser->reject();  // back in the chooser after a "no"
            }
        };
        std::string path;
        QCOMPARE(choose_file(1, path), result);
        // One box in both rows: leaving the second chooser asks nothing more.
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, text_of(27, 0));
        if (result == 0) {
            // The name was typed without an extension, so "blank" must come back as "blank.k7" in
            // the test folder.
            QCOMPARE(QString::fromStdString(path),
                     QString::fromStdString(desktop.folder.file("blank.k7")));
        } else {
            QCOMPARE(choosers, 2);
        }
    }

    void the_confirmation_pauses_the_machine_while_it_is_open() {
        Desktop desktop;
        ModalAnswerer answerer(QMessageBox::Ok);
        QCOMPARE(ask_confirmation(15), 1);
        // The pause state recorded while the box was up is 1, and it is back to 0 once the box
        // closes.
        QCOMPARE(answerer.boxes.back().paused, 1);
        QCOMPARE(is_paused(), 0);

        answerer.button = QMessageBox::Cancel;
        // Starts from a machine that is already paused: closing the box must restore the earlier
        // state, not simply resume. Cancel returns 2, where Ok returned 1.
        set_pause(1);
        QCOMPARE(ask_confirmation(15), 2);
        QCOMPARE(is_paused(), 1);
        QCOMPARE(answerer.boxes.back().title, text_of(12, 0));
        QVERIFY(answerer.boxes.back().topmost);
    }

    void the_clipboard_error_box() {
        Desktop desktop(1);
        ModalAnswerer answerer;
        show_clipboard_error();
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, QStringLiteral("Clipboard access error"));
        QCOMPARE(answerer.boxes[0].title, text_of(10, 1));
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::NoIcon);
        // Unlike the confirmation above, this box does not stay on top.
        QVERIFY(!answerer.boxes[0].topmost);
    }
};

// Supplies main() with the QApplication that widgets require. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "core/working_folder.h"
#include "dialogs_gui_test.moc"
