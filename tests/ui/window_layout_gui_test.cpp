// The layout of the settings, tape unit, keyboard simulation, about and help windows
// under every font installed, at the dialog size and larger: no control covers another,
// each control inside a group lies within the group's frame, every text shows whole in
// its place, lists show whole rows, and everything lies inside its window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <functional>
#include <memory>

#include "app/simulation_panel.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/dialog_font.h"
#include "ui/qt/windows/about_dialog.h"
#include "ui/qt/windows/settings_dialog.h"
#include "ui/qt/windows/simulation_window.h"
#include "ui/qt/windows/tape_window.h"

namespace {

// The frame of a group box, inside its title: where its controls belong.
QRect group_contents(QGroupBox* group) {
    // The option is filled by hand because QGroupBox keeps its own initStyleOption protected. The
    // style works out the room the title leaves from these fields, so they have to match the group
    // as shown.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    QRect contents = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                    QStyle::SC_GroupBoxContents, group);
    // The style answers in the group's own coordinates. The controls are siblings of the group,
    // with geometry counted from the window, so the rectangle is moved by the group's position
    // before the two are compared.
    return contents.translated(group->pos());
}

QString name_of(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Every rule for one window; the problems found, one line each.
QStringList layout_problems(QWidget& window) {
    QStringList problems;
    QList<QWidget*> controls;
    QList<QGroupBox*> groups;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A hidden control takes no room, and a child that is a window of its own has its geometry
        // in screen coordinates, so neither can be measured against this window.
        if (child->isHidden() || child->isWindow()) continue;
        if (auto* group = qobject_cast<QGroupBox*>(child)) {
            groups << group;
        } else {
            controls << child;
        }
        if (!window.rect().contains(child->geometry())) {
            problems << name_of(child) + QStringLiteral(" leaves the window");
        }
    }
    for (int i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 looks at each pair once. Neighbours that only touch pass: a control at
        // x 0 that is 10 wide ends at pixel 9, so one starting at 10 does not intersect it.
        for (int j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                problems << name_of(controls[i]) + QStringLiteral(" covers ") +
                                name_of(controls[j]);
            }
        }
    }
    for (QGroupBox* group : groups) {
        QRect frame = group_contents(group);
        for (QWidget* control : controls) {
            // A control belongs to a group that holds its centre, so one that sticks out is still
            // caught. With a group over x 10 to 109 and a control over 90 to 119, the centre is
            // 104: it belongs, and its right edge breaks the frame.
            if (!group->geometry().contains(control->geometry().center())) continue;
            if (!frame.contains(control->geometry())) {
                problems << name_of(control) + QStringLiteral(" is not inside the frame of ") +
                                name_of(group);
            }
        }
        int title = QFontMetrics(group->font()).horizontalAdvance(group->title());
        if (title > group->width()) problems << name_of(group) + QStringLiteral(" cuts its title");
    }
    for (QWidget* control : controls) {
        QFontMetrics metrics(control->font());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty()) continue;
            // A wrapped label may use several lines, so its height at the present width decides.
            // One without wrapping needs its full hinted width and the height of a line.
            bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                          : label->sizeHint().width() <= label->width() &&
                                                metrics.height() <= label->height();
            if (!fits) problems << name_of(control) + QStringLiteral(" cuts its text");
        } else if (auto* push = qobject_cast<QPushButton*>(control)) {
            // Push buttons come before the general button branch, which would otherwise take them
            // too. Only the bare text is measured, without the margins a size hint adds, and the
            // ampersand that marks a shortcut is dropped because it is not drawn.
            if (metrics.horizontalAdvance(push->text().remove(QLatin1Char('&'))) > push->width() ||
                metrics.height() > push->height()) {
                problems << name_of(control) + QStringLiteral(" cuts its text");
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (button->sizeHint().width() > button->width() ||
                metrics.height() > button->height()) {
                problems << name_of(control) + QStringLiteral(" cuts its text");
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (metrics.height() > edit->height()) {
                problems << name_of(control) + QStringLiteral(" is lower than a line");
            }
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            // The first row stands for the rest, and the viewport is what remains of the list
            // inside its frame.
            if (list->count() > 0 && list->sizeHintForRow(0) > list->viewport()->height()) {
                problems << name_of(control) + QStringLiteral(" shows no whole row");
            }
        }
    }
    return problems;
}

struct FontCase {
    QString family;  // empty: the dialog font chosen by the program
    int points;
};

QString describe(const FontCase& font) {
    return (font.family.isEmpty() ? QStringLiteral("dialog font") : font.family) +
           QStringLiteral(" %1 pt").arg(font.points);
}

}  // namespace

// Lets QVariant carry a FontCase, which the data table needs; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(FontCase)

class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after every data row, failed ones too, so the font chosen by one row is
    // replaced before the next starts.
    void cleanup() { use_dialog_font(QFont()); }

    void no_control_covers_another_under_any_font_data() {
        QTest::addColumn<FontCase>("font");
        QTest::addColumn<int>("language");
        // The first entry needs no installed family, so there are always rows to run. Three public
        // families would give 1 + 3 * 2 = 7 fonts, and 14 rows over both language values.
        std::vector<FontCase> fonts = {{QString(), 8}};
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family)) continue;
            for (int points : {8, 11}) fonts.push_back({family, points});
        }
        for (const FontCase& font : fonts) {
            for (int language : {0, 1}) {
                QTest::newRow(qPrintable(describe(font) + QStringLiteral(" / %1").arg(language)))
                    << font << language;
            }
        }
    }
    void no_control_covers_another_under_any_font() {
        QFETCH(FontCase, font);
        QFETCH(int, language);
        if (!font.family.isEmpty()) {
            QFont chosen(font.family);
            chosen.setPointSize(font.points);
            use_dialog_font(chosen);
        }
        Desktop desktop(language);
        MainWindow& main = desktop.window();
        // Windows as they are when they show the most.
        desktop.folder.write("game.k7", Bytes(2000, 0x55));
        tape.folder = desktop.folder.folder();
        tape.file_name = "game.k7";
        tape_load(0);
        load_clipboard_text("10 REM\r20 REM\r");

        QStringList problems;
        auto check = [&problems](QWidget& window) {
            // Shown before it is measured, because the layout of a window is settled only when it
            // is shown.
            window.show();
            for (const QString& problem : layout_problems(window)) {
                problems << window.objectName() + QStringLiteral(": ") + problem;
            }
        };
        {
            SettingsDialog settings(main);
            check(settings);
        }
        {
            AboutDialog about(&main);
            check(about);
        }
        auto tape_window = std::make_unique<TapeWindow>(&main);
        tape_window->refresh_tape();
        check(*tape_window);
        tape_window.reset();
        auto* simulation = new SimulationWindow(main);
        simulation->refresh_progress();
        check(*simulation);
        simulation->done(0);
        // QVERIFY2 leaves the function when it fails, so it comes last, with the problems of all
        // four windows in one message.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_gui_test.moc"
