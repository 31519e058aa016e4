#pragma once

#include "reportlib/printform/layout/FrmPosi.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace zarp::printform {

/// What a print form sheet is made of: its definition file (head-field and
/// grid-column positions, fonts, form pictures, continuation sheet), its
/// calibration file (printer factors, user stretch and shift, logos) and
/// the pictures they name. Written while these files are read and by the
/// sheet's few setters for the host's set-up and the user's calibration
/// (see PrintForm's m_loadedDef); what the sheet changes as it shows and prints
/// (the picture shown, the continuation sheet's print picture, the font
/// drawn, the printer factors) lives in its view state and its pagination.
struct FormDefinition {
    /// Most head-field and most grid-column positions a sheet keeps.
    static constexpr int16_t kMaxPositions = 256;

    // A position never changes once read: the sheets of one definition file
    // share those the file's lines made.
    std::array<std::shared_ptr<const FrmPosi>, kMaxPositions + 1> m_aScrollPos;  ///< grid columns, SPOS= order
    std::array<std::shared_ptr<const FrmPosi>, kMaxPositions + 1> m_aPos;        ///< head fields, POS= order
    int16_t m_nAnzScrollPos = 0;
    int16_t m_nAnzPos = 0;
    QString m_sTitel;                  ///< TITEL=
    QString m_sName;                   ///< NAME=: calibration file and SEITE= name
    int32_t m_lngWidth = 0;            ///< form width (first GEOM= value)
    int32_t m_lngFormHeight = 0;
    int16_t m_nFormat = 1;             ///< 1 portrait, 2 landscape
    /// The PDF page in points: A4 landscape for FORMAT=2, else portrait.
    float pdfPageWidth() const { return m_nFormat == 2 ? 842 : 596; }
    float pdfPageHeight() const { return m_nFormat == 2 ? 596 : 842; }
    double m_dblFontSize = 10;         ///< FONTSIZE=
    double m_dblScreenSize = 8;        ///< SCREENSIZE=
    QString m_sKreuz = QStringLiteral("x");
    QString m_sPelmoraPath;
    int16_t m_nLanguage = 0;           ///< print language, 1-based among the type's languages
    int16_t m_iMaxAnzahlLanguage = 0;
    int16_t m_iAnzahlForms = 0;

    // --- form pictures ---------------------------------------------------------

    QString m_sZusatzForm;             ///< continuation picture
    QString m_sErstForm;               ///< first-page picture, kept while the continuation picture shows
    double m_dblDsXOffset = 0;         ///< continuation pages: the grid starts this much higher
    double m_dblDsYOffset = 0;         ///< ... and is this much taller
    int32_t m_lngGrundBreite = 0, m_lngGrundHoehe = 0;

    // --- calibration -------------------------------------------------------------

    bool m_bPrinterKdn = false;        ///< the calibration file holds PRINTER=
    bool m_bPrinterDef = false;        ///< the definition holds PRINTER=
    double m_dblPrnXAdd = 0, m_dblPrnYAdd = 0;
    double m_dblUserXFak = 1.0;        ///< user stretch and shift for pre-printed paper (SCALE=)
    double m_dblUserYFak = 1.0;
    int16_t m_nUserXAdd = 0;           ///< in steps of 10 form units
    int16_t m_nUserYAdd = 0;
    float m_sngLogoX = 0, m_sngLogoY = 0, m_sngLogoWidth = 0, m_sngLogoHeight = 0;
    bool m_bLogo = false;
    QImage m_picLogo;
    float m_sngZiziX = 0, m_sngZiziY = 0, m_sngZiziWidth = 0, m_sngZiziHeight = 0;
    bool m_bZiziLogo = false;
    QImage m_picZiziLogo;
};

}  // namespace zarp::printform
