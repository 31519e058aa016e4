/*
 * Carries one field's value and geometry to the controls linked to it. The linked controls are raw
 * pointers that Clear forgets without deleting. EingabeKlasse decides whether setInhalt sends a
 * value as text or as tag and picture, so it has to be set before the value. setLblObj reads the
 * label height that setpos later needs to place the input below the label, so the label is linked
 * before the field is placed.
 */
#include "maskctl/mask/Feld.h"

#include "maskctl/mask/EinPosi.h"

namespace zarp::mask {

void Feld::setButt1(MaskControl* b)
{
    m_butt = b;
    m_hasButton = true;
}

void Feld::setLblObj(MaskControl* c)
{
    m_lbl = c;
    if (c)
        if (const auto h = c->height())
            m_labelHeight = int16_t(*h);
}

void Feld::setDlen(int16_t n)
{
    // The limit reaches the control only if the input is already linked and EingabeKlasse already
    // names a text mode; setInpObj does not apply it later.
    m_dlen = n;
    if (m_inp && textMode())
        m_inp->setMaxLength(n);
}

QString Feld::inhalt() const
{
    // Reading also writes the stored value back into the yes-no box's tag; the result itself comes
    // from the field, not from the control.
    if (EingabeKlasse == EinModes::JaNein && m_inp)
        m_inp->setTag(m_inhalt);
    return m_inhalt;
}

void Feld::setInhalt(const QString& value)
{
    m_inhalt = value;
    if (m_inp) {
        if (textMode()) {
            m_inp->setText(value);
        } else if (EingabeKlasse == EinModes::JaNein) {
            m_inp->setTag(value);
            // Any non-empty value shows the picture, "0" included; the empty value takes it away.
            m_inp->setPicture(value.isEmpty() ? MaskPicture() : m_picObj);
        }
    }
    for (int i = 0; i < m_displayCount; ++i)
        if (m_displays[size_t(i)])
            m_displays[size_t(i)]->setText(value);
}

void Feld::setpos(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight)
{
    xp = nX;
    yp = nY;
    const bool inputVisible = m_inp && m_inp->visible().value_or(false);
    if (typ == HxModes::DisplayAllein && !inputVisible) {
        // A stand-alone display shows its value in the label alone.
        if (m_lbl) {
            m_lbl->setTop(nY + m_labelHeight);
            if (m_inp)
                if (const auto f = m_inp->font())
                    m_lbl->setFont(*f);
            m_lbl->setLeft(nX);
            m_lbl->setCaption(Label);
            m_lbl->setWidth(nWidth);
        }
        // breite, hoehe and the button keep their earlier values on this path.
        return;
    }
    if (m_lbl) {
        if (Pflicht)
            if (auto f = m_lbl->font()) {
                f->bold = true;
                m_lbl->setFont(*f);
            }
        m_lbl->setLeft(nX);
        m_lbl->setTop(nY);
        m_lbl->setWidth(nWidth);
        m_lbl->setCaption(Label);
    }
    if (m_inp) {
        if (auto f = m_inp->font()) {
            f->bold = Bold;
            f->size = size;
            m_inp->setFont(*f);
        }
        m_inp->setForeColor(ForeColor);
        m_inp->setBackColor(BackColor);
        // The box overlaps the label's bottom by 60 twips.
        m_inp->setLeft(nX);
        // With nY 1000 and a label height of 285 the box starts at 1225.
        m_inp->setTop(nY + m_labelHeight - 60);
    }
    if (m_lbl)
        m_lbl->setTabIndex(TabIndex);
    if (m_inp) {
        m_inp->setTabIndex(TabIndex + 1);
        if (textMode())
            m_inp->setWidth(nWidth);
        if ((EingabeKlasse == EinModes::Memo || EingabeKlasse == EinModes::MemoKatalog) && nHeight > 100)
            m_inp->setHeight(nHeight);
        if (EingabeKlasse == EinModes::JaNein) {
            m_inp->setWidth(200);
            m_inp->setHeight(200);
        }
    }
    // Sizes come from the 16-bit definitions; only the place may lie beyond
    // 32,767 twips on a long page.
    breite = int16_t(nWidth);
    if (nHeight > 0)
        hoehe = int16_t(nHeight);
    else if (m_inp)
        if (const auto h = m_inp->height())
            hoehe = int16_t(*h);
    // Clear drops the button pointer but leaves m_hasButton set, so both are tested.
    if (!m_hasButton || !m_butt)
        return;
    m_butt->setLeft(nX + nWidth);
    if (m_inp)
        if (const auto t = m_inp->top())
            m_butt->setTop(*t);
    m_butt->setWidth(285);
    m_butt->setHeight(EingabeKlasse == EinModes::MemoKatalog ? 285 : hoehe);
}

void Feld::SetFocus()
{
    if (!m_inp)
        return;
    if (m_inp->typeName() == QLatin1String("CtrlTextbox")) {
        if (m_inp->enabled().value_or(false) && m_inp->visible().value_or(false))
            m_inp->setFocus1();
    } else {
        m_inp->setFocus();
    }
}

void Feld::AddDisplay(MaskControl* objText)
{
    // Further displays are ignored without a message.
    if (m_displayCount >= 20)
        return;
    m_displays[size_t(m_displayCount++)] = objText;
}

void Feld::Clear()
{
    m_butt = nullptr;
    m_inp = nullptr;
    m_lbl = nullptr;
    m_displays.fill(nullptr);
    m_displayCount = 0;
}

}  // namespace zarp::mask
