#pragma once

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/MaskEventTable.h"

#include <QString>

#include <cstdint>

namespace zarp::control {

class MeasuredValues;
class Sketch;

/// The characteristics dialog of the article catalog request, as far as
/// the host's answer fills it.
struct ArtikelDialog {
    QString txtArtNr, txtArtBez, txtVersion;
};

/// The catalog and help requests of the mask and of the library's dialogs
/// and the evaluation buttons of the grids, a part of the report control:
/// answered by the control itself (sketch picture, origin pick list,
/// built-in cell dialogs) or handed to the host. It owns where the
/// characteristics come from (frmMerk's origin) and the article catalog
/// request in progress.
class CatalogRequests {
public:
    CatalogRequests(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter, Sketch& sketch,
                    MeasuredValues& measuredValues)
        : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_prompter(prompter), m_sketch(sketch),
          m_measuredValues(measuredValues)
    {
    }

    /// The mask events of the catalog and help requests and the evaluation buttons.
    static MaskEventRows<CatalogRequests> maskEventRows();

    /// Where the characteristics of a test plan come from (frmMerk's origin).
    int16_t herkunft() const { return m_nHerkunft; }
    void setHerkunft(int16_t n) { m_nHerkunft = n; }
    /// The article catalog of the characteristics dialog (frmMerk).
    void ArtikelKat(int16_t nHerkunft, const QString& txtArtNr, const QString& txtArtBez, const QString& txtVersion);
    /// The cavity analysis dialog's catalog request.
    void FUKata();
    /// Tells the host where the characteristics come from.
    void announceHerkunft(int16_t nHerkunft);
    /// The article catalog request; the host's answers fill `answer`.
    void askArticleCatalog(int16_t nHerkunft, ArtikelDialog& answer);
    /// The characteristics dialog the host's answers fill (null: none);
    /// while set, SetFeldValue fills it instead of the report.
    ArtikelDialog* artikelKatalog() const { return m_artikelDialog; }
    void setArtikelKatalog(ArtikelDialog* dialog) { m_artikelDialog = dialog; }
    /// The help request for field sSym (nGrid: of a grid), handed to the host.
    void onGetHelp(const QString& sSym, int16_t nGrid);

private:
    /// Begins a synchronous step with the host; false while one runs.
    bool guardSync();
    void releaseSyncForPlainHost();
    void raiseKatAufruf(const QString& sKat, const QString& sSym, const QString& sStr, int16_t nMode, int16_t nNr = 0, int16_t nRow = 0,
                        int16_t nCol = 0);
    void onKataDB(const QString& sKat, const QString& sSym, const QString& sStr);
    void onSaveMerk();
    void onButClick(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sText, const QString& sHxTyp, const QString& sKatName);
    QString FormatDialog(const QString& sText);

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    Sketch& m_sketch;
    MeasuredValues& m_measuredValues;
    ArtikelDialog* m_artikelDialog = nullptr;
    int16_t m_nHerkunft = 0;
    bool m_bHerkunftGemeldet = false;
    bool m_bKataDBLaeuft = false;
    bool m_bArtikelKatLaeuft = false;
};

}  // namespace zarp::control
