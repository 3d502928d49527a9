/*
 * Runs a modal Qt file dialog configured from the record of a file kind and returns the choice as
 * a path in the host's file name encoding. The dialog is set up once, its filter changes are tied
 * to the extension, and it is then shown until a choice stands or the user cancels. The caller's
 * path serves as proposal and result, and is written only on success; the start folder comes from
 * the shared tape and working folder state.
 */
#include "ui/qt/common/file_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/file_kinds.h"
#include "board/machine_config.h"
#include "core/message_numbers.h"
#include "core/working_folder.h"
#include "devices/tape.h"
#include "ui/qt/common/message_boxes.h"

namespace {

QString local_text(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

void set_up(QFileDialog& dialog, const FileKind& kind, const std::string& caller_path) {
    QStringList filters;
    for (const std::string& description : filter_descriptions(kind.filter)) {
        filters << QString::fromLatin1(description.c_str());
    }
    dialog.setNameFilters(filters);
    // value(0) yields an empty string rather than failing when the kind has no filters.
    dialog.selectNameFilter(filters.value(0));
    dialog.setDefaultSuffix(QString::fromLatin1(kind.default_extension.data(),
                                                qsizetype(kind.default_extension.size())));
    // AnyFile also accepts names that do not exist yet, which the question about creating a new
    // file depends on.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (kind.for_saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!kind.confirm_replace) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }

    switch (kind.start_folder) {
        case StartFolder::tape_folder:
            // Without a tape folder of its own, the tape starts in the working folder.
            dialog.setDirectory(local_text(tape.folder.empty() ? working_folder : tape.folder));
            break;
        case StartFolder::working_folder: dialog.setDirectory(local_text(working_folder)); break;
        case StartFolder::platform: break;
    }
    // The name comes after the folder, since a name without a path is taken relative to the
    // dialog's current directory.
    switch (kind.start_name) {
        case StartName::from_caller:
            if (!caller_path.empty()) dialog.selectFile(local_text(caller_path));
            break;
        case StartName::fixed:
            dialog.selectFile(
                QString::fromLatin1(kind.fixed_name.data(), qsizetype(kind.fixed_name.size())));
            break;
        case StartName::empty: break;
    }
}

// Where the filters name extensions (a picture as BMP or PNG), the one chosen is the
// extension a name typed without one gets, and a proposed name that has the previous
// filter's extension takes the new one.
void follow_filter_extension(QFileDialog& dialog) {
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         std::string extension = filter_extension(filter.toStdString());
                         if (extension.empty()) return;
                         QString suffix = QString::fromStdString(extension);
                         // Read before the new suffix replaces it: the comparison below needs the
                         // extension of the filter just left.
                         QString previous = dialog.defaultSuffix();
                         dialog.setDefaultSuffix(suffix);
                         QStringList chosen = dialog.selectedFiles();
                         if (chosen.size() != 1) return;
                         QFileInfo name(chosen.constFirst());
                         // Only a name still carrying the old filter's extension is changed;
                         // folders and extensions the user typed on purpose stay.
                         if (name.isDir() || previous.isEmpty() ||
                             name.suffix().compare(previous, Qt::CaseInsensitive) != 0) {
                             return;
                         }
                         // Only the last extension is swapped: going from bmp to png, "a.b.bmp"
                         // becomes "a.b.png".
                         dialog.selectFile(name.completeBaseName() + QLatin1Char('.') + suffix);
                     });
}

}  // namespace

bool qt_choose_file(int kind_number, std::string& path) {
    const FileKind* kind = file_kind(kind_number);
    if (kind == nullptr) return false;

    // Over the window that asks, as every box of the program.
    QWidget* owner = QApplication::activeModalWidget() != nullptr
                         ? QApplication::activeModalWidget()
                         : QApplication::activeWindow();
    QFileDialog dialog(owner);
    set_up(dialog, *kind, path);
    follow_filter_extension(dialog);
    // The same dialog object is shown again after a refusal, so its settings and filter connection
    // remain in force.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        QString chosen = dialog.selectedFiles().constFirst();
        // Any answer but 1 counts as a refusal.
        if (kind->confirm_new_name && !QFileInfo::exists(chosen) &&
            ask_confirmation(kCreateFileMessage, &dialog) != 1) {
            continue;  // back to the chooser, as after a "no"
        }
        // Native separators and the file system's encoding, so the result can go to functions that
        // take plain byte paths.
        path = QFile::encodeName(QDir::toNativeSeparators(chosen)).toStdString();
        return true;
    }
}
