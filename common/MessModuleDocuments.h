#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::common::MessModule {

/// Opens a document with the program the desktop associates with it
/// (platform::DocumentOpener). A missing file is ignored silently.
/// Programs and scripts are refused with a message in the library's current
/// language; a failed open shows the fixed English text of the failure; both
/// through prompter.
void DateiOeffnen(const QString& sPfad, platform::Prompter& prompter);

/// The file an attachment entry of a report names, in native form: a
/// relative path names a file of the installation folder (the sample
/// reports' attachments), any other path only gets "/" separators.
QString AnlagenDatei(const QString& sPfad);

/// The message for a failed open by the system's result code: "File not
/// found" for 2 ... "Unknown error 0x" + upper-case hex for others.
QString ShellFehlerText(int32_t nErgebnis);

/// True for files that would run rather than open: programs, shared
/// libraries, scripts and desktop launchers (by name, leading bytes or type).
bool IstProgrammDatei(const QString& sPfad);

/// True for a file name that marks a program, shared library (also a
/// versioned one such as "libx.so.1"), script or desktop launcher, judged
/// by the name alone (for files that do not exist yet).
bool IstProgrammName(const QString& sName);

/// Loads a picture file (BMP, PNG, JPEG, GIF, ICO ... as the image plugins
/// offer); a null image for the empty path or a file that does not load.
/// A name that does not exist as written is looked up in its folder
/// regardless of case. Decoded once for the process while in use
/// (gdi::SharedPictures).
QImage BildLaden(const QString& sPfad);

/// Width of sText as measure gives it (the printer's text width in its
/// current font and scale), measured in parts of 500 characters from the
/// start, each part's sum rounded to a 32-bit integer.
int32_t TextBreite(const QString& sText, const std::function<double(const QString&)>& measure);

/// Asks sFrage through prompter with the question icon and Yes and No,
/// under the library's title; true when the user chose Yes.
bool FrageJaNein(const QString& sFrage, platform::Prompter& prompter);

}  // namespace zarp::common::MessModule
