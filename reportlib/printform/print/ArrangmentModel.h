#pragma once

#include "reportlib/printform/print/LabelRequest.h"

#include <QString>

#include <functional>

namespace zarp::model {
class Bericht;
}

namespace zarp::printform {

class IArrangement;

/// The label window frmArrangment without its window: turns the report's
/// cover-sheet values into the data of one of the five label kinds and hands
/// it, with the kind's template, to the label layout engine.
class ArrangmentModel {
public:
    /// The inputs the print dialog sets, and the report.
    LabelRequest request;
    /// Report type key (any case) and the cover-sheet values by symbol.
    QString berTyp;
    std::function<QString(const QString&)> value;

    /// Reads the type and the values from the open report.
    void setBericht(const model::Bericht& bericht);

    // The decision of the report (set by CollectLabelValues).
    bool m_bFreigegeben = false;
    bool m_bBedingt = false;
    bool m_bAbgelehnt = false;

    // Label values.
    QString m_sArtText, m_sPartnerName, m_sPartnerZeichen, m_sTeilSym, m_sTeilNr, m_sSachNr, m_sStand, m_sStandDatum, m_sAendNr,
        m_sBenennung, m_sGewicht, m_sAbgen, m_sDatum, m_sBerichtNr, m_sAnsprech, m_sAbteilung, m_sDatUnter;
    bool m_bDTeil = false;

    /// CollectLabelValues, then FillArrangement.
    void view(IArrangement& arrangement);
    void CollectLabelValues();
    void FillArrangement(IArrangement& arrangement) const;
    /// Full path of the label template of the request.
    QString templatePath() const;

private:
    QString V(const QString& sym) const { return value ? value(sym) : QString(); }
};

}  // namespace zarp::printform
