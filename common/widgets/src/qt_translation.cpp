/*
 * Switches Qt's own texts, such as button labels, to a language by loading its qtbase translation,
 * keeping one such translator at a time.
 */
#include "widgets/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace suite {

namespace {
// The installed translator is a child of the application, found by name.
const char kTranslatorName[] = "suite-qt-translator";
}  // namespace

bool InstallQtTranslator(QCoreApplication& app, const QString& language) {
    if (auto* old = app.findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // The old translator is gone by now, so false, here or after a failed load, leaves Qt's
    // built-in English.
    if (language == QLatin1String("en")) return false;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kTranslatorName);
    if (!translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace suite
