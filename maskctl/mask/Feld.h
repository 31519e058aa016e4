#pragma once

#include "maskctl/mask/MaskControl.h"

#include <QString>

#include <array>
#include <cstdint>

namespace zarp::mask {

/// The live side of one header input field or display field: its controls,
/// its value and its look. It places its controls (setpos) and writes values
/// into its input control; it never creates or removes controls, and every
/// control access tolerates a control that lacks the property.
class Feld {
public:
    /// The picture a set yes-no box shows.
    MaskPicture m_picObj;

    bool Bold = false;
    bool Gross = false;
    int32_t BackColor = 0;
    int32_t ForeColor = 0;
    float size = 0;
    QString sym;
    int16_t Seite = 0;
    int16_t btnIndex = 0;
    int16_t EingabeKlasse = 0;
    int16_t TabIndex = 0;
    int16_t element = 0;
    int16_t typ = 0;
    bool Pflicht = false;
    int16_t breite = 0;
    int16_t hoehe = 0;
    int32_t yp = 0;
    int32_t xp = 0;
    QString Label;

    /// The button beside the input control (catalog or calendar button).
    void setButt1(MaskControl* b);
    MaskControl* InpObj() const { return m_inp; }
    void setInpObj(MaskControl* c) { m_inp = c; }
    MaskControl* LblObj() const { return m_lbl; }
    /// Stores the label and reads its height (kept when it cannot be read).
    void setLblObj(MaskControl* c);
    int16_t labelHeight() const { return m_labelHeight; }

    int16_t dlen() const { return m_dlen; }
    /// Also the input control's maximum length for text input modes.
    void setDlen(int16_t n);

    QString inhalt() const;
    /// Writes the value into the input control (text, or tag and picture of
    /// a yes-no box) and into every linked display.
    void setInhalt(const QString& value);

    /// Places label, input control and button (twips).
    void setpos(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight);
    void SetFocus();
    /// Links one more display text box; at most 20.
    void AddDisplay(MaskControl* objText);
    int displayCount() const { return m_displayCount; }
    /// Lets go of all controls.
    void Clear();

private:
    bool textMode() const { return EingabeKlasse == 0 || EingabeKlasse == 2 || EingabeKlasse == 4 || EingabeKlasse == 5; }

    MaskControl* m_butt = nullptr;
    MaskControl* m_inp = nullptr;
    MaskControl* m_lbl = nullptr;
    bool m_hasButton = false;
    int16_t m_labelHeight = 0;
    int16_t m_dlen = 0;
    QString m_inhalt;
    std::array<MaskControl*, 21> m_displays{};
    int16_t m_displayCount = 0;
};

}  // namespace zarp::mask
