#pragma once

#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/SystemClock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>


namespace zarp::foundation::testenv {

/// A fresh library state, registry stores and per-user folder inside a
/// temporary folder; environment, clock, locale and code page are put back
/// afterwards.
class FoundationTest : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetLibraryState();
    }

    void TearDown() override
    {
        IsolatedTest::TearDown();
        resetLibraryState();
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

}  // namespace zarp::foundation::testenv
