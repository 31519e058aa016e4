/*
 * Holds the progress values and the end state of the waiting window, and reports each change
 * through the changed callback. Show blocks, in the installed display function or in a local event
 * loop, until Hide ends it.
 */
#include "reportlib/dialogs/frmWaiting.h"

#include <QEventLoop>

namespace zarp::dialogs {

namespace {

frmWaiting::Shower& waitingShower()
{
    static frmWaiting::Shower s;
    return s;
}

}  // namespace

void frmWaiting::setShower(Shower s) { waitingShower() = std::move(s); }

frmWaiting::~frmWaiting()
{
    if (m_loop)
        m_loop->quit();
}

void frmWaiting::setMin(int v)
{
    m_min = v;
    notify();
}

void frmWaiting::setMax(int v)
{
    m_max = v;
    notify();
}

void frmWaiting::setValue(int v)
{
    m_value = v;
    notify();
}

void frmWaiting::setBarVisible(bool v)
{
    m_barVisible = v;
    notify();
}

void frmWaiting::Show()
{
    // A host that finished before the window came up must not leave it open.
    if (m_hidden)
        return;
    m_shown = true;
    if (waitingShower()) {
        waitingShower()(*this);
    } else {
        QEventLoop loop;
        m_loop = &loop;
        if (!m_hidden)
            loop.exec();
        m_loop = nullptr;
    }
    m_shown = false;
}

void frmWaiting::Hide()
{
    // Nothing resets this flag, so one object can be shown once: after Hide a further Show returns
    // at once.
    m_hidden = true;
    m_shown = false;
    if (m_loop)
        m_loop->quit();
    notify();
}

void frmWaiting::notify()
{
    if (changed)
        changed();
}

}  // namespace zarp::dialogs
