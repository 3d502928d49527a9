/*
 * Keeps at most one translator installed for Qt's own texts and replaces it on each call.
 */
#include "ui/qt/common/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/settings.h"

void use_language_for_qt_texts(int language) {
    static QTranslator* translator = nullptr;
    // The old translator goes first, so repeated calls never stack translators and a change to
    // English leaves no French behind.
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (language != kLanguageFrench) return;  // Qt speaks English by itself
    auto* french = new QTranslator;
    if (french->load(QStringLiteral("qtbase_fr"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(french);
        translator = french;
    } else {
        delete french;
    }
}
