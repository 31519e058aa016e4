#pragma once

#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/iges/clsIGES.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace zarp::com {
class ComObject;
}
namespace zarp::cadimport {
class CadRecordList;
class CadWindowHost;
class frmCAD;
}  // namespace zarp::cadimport
namespace zarp::import {
struct Busy;
}
namespace zarp::model {
class BerichtstypEngine;
class IReportFileHost;
class ReportFileEngine;
class TeilBericht;
struct clsMerkmalData;
}  // namespace zarp::model

namespace zarp::cadimport {

/// What the drawing imports need of the report control beyond the report
/// and its file engine: its grid, its deleted-row records, its attachment
/// bar and the settings it keeps once.
class CadImportHost {
public:
    virtual ~CadImportHost() = default;
    /// The part report that "MERK=" lines and deleted rows refer to from now on (0: none).
    virtual void setTarget(int16_t nTeil) = 0;
    /// The grid follows a line the import deletes from part report `nTeil`:
    /// removes its row `row` (before the line goes) without remembering it as
    /// a deleted drawing row.
    virtual void deleteGridRow(int16_t nTeil, int16_t row) = 0;
    /// Numbers the grid changed last and rebuilds its part report from it.
    virtual void refreshGrid() = 0;
    /// The records of deleted grid rows that had a drawing.
    virtual CadRecordList& deletedRows() = 0;
    /// The view-only drawing window is open.
    virtual bool viewOnlyWindowOpen() const = 0;
    /// Attachments are on (host flag 14).
    virtual bool attachmentsOn() const = 0;
    /// Host flag 21: a TIF copy of a stamped drawing is saved too.
    virtual bool tifCopy() const = 0;
    /// The report's attachment list changed: menu and label follow it.
    virtual void attachmentsChanged() = 0;
    /// Back from the drawing window: the import dialog again.
    virtual void importDialogAgain() = 0;
    /// The values the drawing window reads (stamp folder, inverse view).
    virtual CadWindowHost* windowHost() = 0;
    virtual DxfSwitches dxfSwitches() const = 0;
    virtual IgesImportOptions igesOptions() const = 0;
    /// The maker's CAD control, null when it was not created.
    virtual com::ComObject* cadControl() = 0;
    /// 1 after host flag 31, else 0.
    virtual int16_t viewerMode() const = 0;
    /// The working folder of the settings string.
    virtual QString workingFolder() const = 0;
};

/// Shows the drawing window modally. The widget library installs one; a
/// window without one ends at once as if Cancel had been pressed.
class CadWindowPresenter {
public:
    virtual ~CadWindowPresenter() = default;
    /// Before the window loads its drawing (a widget takes over its tree here).
    virtual void prepare(frmCAD&) {}
    /// Shows the window and returns when it is hidden or unloaded.
    virtual void show(frmCAD& window) = 0;
    /// The import is done with the window.
    virtual void close(frmCAD&) {}
};

/// The imports of drawings, pictures and CAD-XML test plans into a part
/// report: balloons stamped in the drawing window (DXF, IGES, pictures) or
/// in the maker's CAD control become characteristic lines that carry their
/// balloon in "wert_1" to "wert_4", and the report's stamp records follow.
///
/// A line names its drawing by file name ("wert_4"). The drawing window's
/// imports compare those names exactly; the CAD-control import ignores
/// case, because the CAD-XML it gets back names drawings in lower case.
class CadImport {
public:
    CadImport(model::ReportFileEngine& file, model::BerichtstypEngine& typ, model::IReportFileHost& host, CadImportHost& cad)
        : m_file(file), m_typ(typ), m_host(host), m_cad(cad)
    {
    }

    /// A DXF drawing stamped in the drawing window; nMode 1 stamps an
    /// attached drawing again (its lines shown as balloons).
    void ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode);
    /// An IGES drawing (nBild 0) or a picture (".jpg", ".tif", ".pdf") stamped in the drawing window.
    void ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild);
    /// A CAD-XML test plan file: one line and one stamp record per
    /// characteristic, the drawing it names attached.
    void ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht);
    /// A drawing stamped in the maker's CAD control, which returns CAD-XML.
    void ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode);

    /// The drawing's file name: what follows the last separator; a path
    /// without folder is its own name.
    static QString ZeichnungsName(const QString& sPfad);
    /// The name the stamped drawing is saved under (before "_<n>.smf"): the
    /// path with its file name cut at the file name's first ".", then "_stempel".
    static QString StempelName(const QString& sPfad);
    /// A drawing coordinate as text: "." and up to 15 significant digits, so
    /// that it reads back to the same text in every locale.
    static QString Koordinate(double d);
    /// Same drawing name, exactly or ignoring case.
    static bool gleicheZeichnung(const QString& a, const QString& b, Qt::CaseSensitivity cs);

    static void setPresenter(std::shared_ptr<CadWindowPresenter> presenter);
    static CadWindowPresenter* presenter();

private:
    enum class Art { Dxf, Iges, Bild };
    void importZeichnung(const QString& sFile, const QString& sTeilbericht, int16_t nMode, Art art);
    /// The part report of that exact name (0: none, after the message).
    int16_t ziel(const QString& sTeilbericht);
    /// The set-up every import into a part report starts with: the part
    /// report of that exact name (see ziel), its number `n` and its column
    /// symbols. Null when there is none; an import that holds the hourglass
    /// (`busy`) has it taken off and the failure told then.
    model::TeilBericht* zielBericht(const QString& sTeilbericht, int16_t& n, QString& symbole, import::Busy* busy);
    /// "MERK=" + the line mapped into the host's order, stored as the next line.
    void schreibeZeile(const QString& sZeile, const QString& sSymbole);
    /// Removes this drawing's stamp records and forgets its deleted rows.
    void vergiss(const QString& sZeichnung, Qt::CaseSensitivity cs);
    /// Deletes the lines of this drawing that no stamp record of it matches; true when one went.
    bool loescheVerwaiste(int16_t n, const QString& sZeichnung, Qt::CaseSensitivity cs);
    /// Every stamp record of this drawing has its line.
    bool alleGestempeltenDa(int16_t n, const QString& sZeichnung, Qt::CaseSensitivity cs);
    void tell(const QString& text, int icon) const;
    void fehler(const QString& beschreibung) const;
    /// The attachment list takes these paths; menu and label follow.
    void anhaengen(const QStringList& pfade);
    /// Paginated again, grid and page shown, "Data imported successfully.".
    void fertig(int16_t n);

    model::ReportFileEngine& m_file;
    model::BerichtstypEngine& m_typ;
    model::IReportFileHost& m_host;
    CadImportHost& m_cad;
};

}  // namespace zarp::cadimport
