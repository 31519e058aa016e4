#pragma once

#include <QString>

#include <functional>

namespace zarp::imdsimport {

/// The kind line that goes before the lines of an IMDS material-data file:
/// "EDS_Company" or "EDS_Reinstoffe" when the file's own name begins with
/// "Company" or "Reinstoffe" (exact case), else "". The name is what follows
/// the last "\" or "/", so a dot in a folder name does not matter.
QString ImdsArtZeile(const QString& sPfad);

/// Reads the IMDS file sPfad line by line (UTF-16 after FF FE, else ANSI)
/// and hands every line before the first one that begins with "CONTACT_IDs"
/// to zeile; returns the number of lines handed over. A file that cannot be
/// read throws vb::VbError.
int ImdsZeilenLesen(const QString& sPfad, const std::function<void(const QString&)>& zeile);

}  // namespace zarp::imdsimport
