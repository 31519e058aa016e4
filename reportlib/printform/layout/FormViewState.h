#pragma once

#include "reportlib/model/IPrintForm.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace zarp::model {
class IMaskControl;
}

namespace zarp::printform {

/// How the sheet is shown and drawn now: the view's controls, zoom, scroll
/// offsets, mode and test text, and what the drawing of a page carries from
/// one cell or line to the next.
struct FormViewState {
    model::FormViewControls m_controls;   ///< picture box, scroll bars, labels and progress bar of the view
    model::IMaskControl* m_pVmsDialog = nullptr;
    bool m_bAlleFormenPrint = false;   ///< zoom from m_dblSizePrint, not from the picture's setting
    double m_dblSizePrint = 0;
    double m_dblZoom = 0;
    QString m_ausfertigung;            ///< copy designation
    bool m_bActive = false;
    bool m_bTestText = false;
    QString m_sTestText;
    int32_t m_lngTestX = 0;
    int32_t m_lngTestY = 0;
    bool m_bScrolling = false;         ///< the paint comes from Scroll or HorScroll
    int32_t m_lngAktRow = 0;           ///< line selected in the mask
    int32_t m_lngMaxScroll = 0;
    int16_t m_nMode = 0;               ///< view mode (mode)
    int32_t m_lngScrollOffset = 0;     ///< vertical offset of the view, 0 or negative (ScrollOffset)
    int32_t m_lngXOffset = 0;          ///< horizontal offset of the view (XOffset)

    // --- the picture and the font drawn ----------------------------------------

    QString m_sFormName;               ///< path of the form picture shown now (sFormName)
    QImage m_picForm;
    bool m_bFormGeladen = false;
    /// FONT=; an empty or Courier font becomes Arial once a page is drawn
    /// and stays so.
    QString m_sFont = QStringLiteral("Arial");
    /// Printer factors: PRINTER= of the definition or the calibration file,
    /// else set from the printer's page when a page is printed.
    double m_dblPrnXFak = 0, m_dblPrnYFak = 0;
    /// The printer's page over the form picture's own size (GRUND=), set
    /// when a page is printed.
    double m_dblGrundXFak = 1.0, m_dblGrundYFak = 1.0;

    // --- the page being drawn ------------------------------------------------

    bool m_bMitForm = false;           ///< the printed page carries its form picture
    bool m_bTextZeile = false;         ///< the line being drawn is a text line
    bool m_bIst1Bem1 = false;          ///< the last measured-value cell placed was "ist1+bem1"
    QString m_sAdressText;             ///< composed address text of the buyer copy
    /// Multi-value state of the cell renderers between the cells of a row.
    int16_t m_nWertZaehler = 0;
    int16_t m_nWertOffset = 0;
    bool m_bWertOffsetAktiv = false;
};

}  // namespace zarp::printform
