#pragma once

#include "common/CommonState.h"
#include "common/SystemClock.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>


namespace zarp::common::testenv {

/// Fresh shared settings, registry stores and per-user folder inside a
/// temporary folder; environment, clock, locale and code page are put back
/// afterwards.
class CommonTest : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetCommonState();
    }

    void TearDown() override
    {
        IsolatedTest::TearDown();
        resetCommonState();
        SystemClock::setForTesting({});
        platform::TextFile::setAnsiCodePage(QString());
        QLocale::setDefault(QLocale::c());
    }

    /// Stops the clock at the given local time.
    static void stopClock(const QDateTime& at)
    {
        SystemClock::setForTesting([at] { return at; });
    }
};

}  // namespace zarp::common::testenv
