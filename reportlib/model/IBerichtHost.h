#pragma once

#include <QString>

#include <memory>

namespace zarp::model {

class IPrintForm;

/// What the open report and the report-type switch need of the report
/// control that owns them (the control implements it; tests fake it).
class IBerichtHost {
public:
    virtual ~IBerichtHost() = default;

    /// A new, empty form sheet.
    virtual std::shared_ptr<IPrintForm> createPrintForm() = 0;
    /// The user closed the form view: pages are chosen but not drawn.
    virtual bool formViewClosed() const = 0;

    /// The control bound its form view and read its schema and protocol
    /// files (m_bInit).
    virtual bool initialised() const = 0;
    /// Binds the form view and reads the schema and protocol files.
    virtual void LoadSyntaxFiles() = 0;
    /// Empties the library-wide list of grid geometries of the form sheets.
    virtual void clearFormGeometrien() = 0;
    /// The user name each new open report is stamped with, whichever way it
    /// was opened (type set by the host, a file read, an import).
    virtual QString userLogin() const = 0;
    /// The base folder of "data" paths while no data folder is set (PathName).
    virtual QString pathName() const = 0;
    /// The update notice: the local version of a report type is behind the
    /// server's. True when the user wants the update now.
    virtual bool showUpdateNotice(const QString& sBerTyp, const QString& sAlt, const QString& sNeu) = 0;
};

}  // namespace zarp::model
