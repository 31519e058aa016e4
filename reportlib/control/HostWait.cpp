/*
 * Blocks the caller in a local event loop until finish() reports the host's answer, while events
 * continue to be processed. waitFormOf() maps a command code to the form of the wait, which
 * decides whether sync state, edit lock and progress bar are switched on around it. Waits can
 * nest, so the running loops are kept in a list and finish() quits all of them.
 */
#include "reportlib/control/HostWait.h"

#include <QEventLoop>
#include <QTimer>

namespace zarp::control {

WaitForm waitFormOf(int16_t code)
{
    switch (code) {
    case 1: return WaitForm::FullWithBar;
    case 2: return WaitForm::FullWithBar;
    case 82: return WaitForm::FullWithBar;
    case 702: return WaitForm::Plain;
    case 703: return WaitForm::Bare;
    case 705: return WaitForm::Locked;
    case 706: return WaitForm::Plain;
    case 707: return WaitForm::Plain;
    case 708: return WaitForm::Full;
    case 709: return WaitForm::Full;
    case 711: return WaitForm::Full;
    case 712: return WaitForm::Bare;
    case 713: return WaitForm::Plain;
    case 717: return WaitForm::Full;
    case 718: return WaitForm::Full;
    case 807: return WaitForm::Plain;
    case 808: return WaitForm::Plain;
    case 809: return WaitForm::Plain;
    // Codes not listed do not wait at all: wait() returns at once for None.
    default: return WaitForm::None;
    }
}

HostWait::~HostWait()
{
    for (QEventLoop* loop : m_loops)
        loop->quit();
}

void HostWait::finish()
{
    m_bServerFinish = true;
    ++m_finishes;
    for (QEventLoop* loop : m_loops)
        loop->quit();
}

void HostWait::wait(WaitForm form)
{
    if (form == WaitForm::None || !m_bServerWait)
        return;
    const bool sync = form == WaitForm::Full || form == WaitForm::FullWithBar || form == WaitForm::Plain;
    const bool lock = form == WaitForm::Full || form == WaitForm::FullWithBar || form == WaitForm::Locked;
    const bool bar = form == WaitForm::FullWithBar;
    if (sync && m_surface.setSync)
        m_surface.setSync(true);
    if (lock && m_surface.setEditLock)
        m_surface.setEditLock(true);
    if (bar && m_surface.showBar)
        m_surface.showBar(true);

    // The flag alone cannot end nested waits, because the inner one clears it on leaving. If both
    // start at count 4, one finish() makes it 5, and the outer wait ends on the changed count.
    const unsigned finishesBefore = m_finishes;
    // A finish() that arrived before this wait is honoured without entering a loop.
    if (!m_bServerFinish) {
        QEventLoop loop;
        QTimer barTimer;
        int barValue = 1;
        if (bar && m_surface.setBar) {
            QObject::connect(&barTimer, &QTimer::timeout, [&] {
                // The bar runs from 2 up to 999, then restarts at 1, one step per 10 ms tick.
                barValue = barValue >= 999 ? 1 : barValue + 1;
                m_surface.setBar(barValue);
            });
            barTimer.start(10);
        }
        m_loops.push_back(&loop);
        // A finish seen by an inner wait ends this one too.
        while (!m_bServerFinish && m_finishes == finishesBefore)
            loop.exec();
        m_loops.pop_back();
    }
    // The answer is used up here, so the next wait blocks until a new finish().
    m_bServerFinish = false;

    if (bar && m_surface.showBar)
        m_surface.showBar(false);
    if (lock && m_surface.setEditLock)
        m_surface.setEditLock(false);
    if (sync && m_surface.setSync)
        m_surface.setSync(false);
}

}  // namespace zarp::control
