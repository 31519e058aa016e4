#pragma once

#include <QLocale>
#include <QString>

#include <memory>

namespace zarp::host {

class MainWindow;

/// The program's start.
namespace Module1 {

/// Texts 1033, the start window for three seconds, the check for the XML
/// library, then the main window loaded (and the report named on
/// `commandLine` opened) and shown. Nothing when the program ends at once.
std::unique_ptr<MainWindow> Main(const QString& commandLine);

/// The XML library the report library reads and writes its documents with.
QString xmlLibraryFile();

/// The platform's own words (message-box buttons, file dialogs) in the
/// language of `locale`, where the system has them; the program's texts
/// stay in its own language.
void installPlatformTranslations(const QLocale& locale = QLocale::system());

}  // namespace Module1

}  // namespace zarp::host
