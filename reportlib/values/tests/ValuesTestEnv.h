#pragma once

#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/values/ZarpWerteModel.h"

namespace zarp::values::testenv {

/// The chart, sample and mask libraries registered from their built files,
/// and fresh library-wide values.
class RegisteredValues : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXSTATSAMPLE_LIBRARY));
        registerLibrary(QStringLiteral(HXSTATGRAPH_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        foundation::resetLibraryState();
        resetValuesState();
    }
    void TearDown() override
    {
        resetValuesState();
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
};

/// The inputs of one characteristic in the order the report control sets
/// them: entry mode, sample size (the library's default), one
/// characteristic, value string.
inline void prepareOne(ZarpWerteModel& m, int16_t mode, const QString& text)
{
    m.setGridMode(mode);
    int16_t max = 0;
    m.setMaxStp(max);
    m.setGridModeAlle(0);
    QString t = text;
    m.setWerteStr(t);
}

}  // namespace zarp::values::testenv
