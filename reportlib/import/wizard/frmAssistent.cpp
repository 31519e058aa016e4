/*
 * Keeps the state of the wizard's start page and runs it through one dialog layer shared by the
 * whole process: Show loads the page, the layer works it, and a page left open is cancelled.
 */
#include "reportlib/import/wizard/frmAssistent.h"

namespace zarp::import {

namespace {

frmAssistent::Shower& assistentShower()
{
    static frmAssistent::Shower s;
    return s;
}

}  // namespace

void frmAssistent::setShower(Shower s) { assistentShower() = std::move(s); }

void frmAssistent::Show(bool berichtGesperrt)
{
    Load(berichtGesperrt);
    if (assistentShower())
        assistentShower()(*this);
    // Reached without a layer, or when the layer returned without ending the page; result would
    // otherwise still hold the preselection.
    if (!m_bEnded)
        cancel();
}

void frmAssistent::Load(bool berichtGesperrt)
{
    m_bGesperrt = berichtGesperrt;
    m_bEnded = false;
    m_nSelected = 0;
    // A locked report can only be exported or sent.
    if (m_bGesperrt)
        select(4);
    else if (result >= 1 && result <= 4)
        select(result);
}

void frmAssistent::select(int16_t n)
{
    if (!optionEnabled(n))
        return;
    m_nSelected = n;
    result = n;
}

void frmAssistent::next()
{
    // An out-of-range value such as 7 selects nothing in Load and stays in result, so it is
    // replaced by 0 here.
    result = m_nSelected;
    m_bEnded = true;
}

void frmAssistent::cancel()
{
    result = 0;
    m_bEnded = true;
}

}  // namespace zarp::import
