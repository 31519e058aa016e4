#pragma once

#include "common/CommonState.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/tests/DesktopOrder.h"
#include "reportlib/model/TeilBericht.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include <map>

namespace zarp::model::testenv {

/// The lines of a part report as MerkStr gives them; with trimmed, each
/// without the empty columns at its end.
inline QStringList partReportLines(const TeilBericht& tb, bool trimmed = false)
{
    QStringList out;
    for (int16_t k = 1; k <= tb.anzmerk(); ++k) {
        QString l = tb.MerkStr(k);
        while (trimmed && l.endsWith(QStringLiteral("^^")))
            l.chop(1);
        out << l;
    }
    return out;
}

/// A fresh library as a report control leaves it after its creation
/// (standard format "0.0000", English texts, ";" as value separator), no
/// decimals set for the line being printed.
inline void freshLibrary()
{
    foundation::resetLibraryState();
    resetModelState();
    auto& mm = foundation::lib<foundation::ValueFormat>();
    common::commonState().StdFormat = QStringLiteral("0.0000");
    mm.WertTrenner[0] = QStringLiteral(";");
    mm.WertNachkomma = -1;
    platform::ownStringTable().LangNr = 1033;
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { freshLibrary(); }
    void TearDown() override
    {
        foundation::resetLibraryState();
        resetModelState();
        QLocale::setDefault(QLocale::c());
    }

    static void setDecimals(int d) { foundation::lib<foundation::ValueFormat>().WertNachkomma = d; }
};

/// Columns of the characteristic lines in the tests.
inline const QString kSymbols =
    QStringLiteral("pos^merkbez^sollwert^ot^ut^format^ist1^ist2^eh^mass^dteil^ok^");

/// A data string in the order of kSymbols: nominal 10, +0.1/-0.1 unless
/// the overrides say otherwise.
inline QString lineData(const std::map<QString, QString>& overrides = {})
{
    std::map<QString, QString> v{{QStringLiteral("pos"), QStringLiteral("1")},
                                 {QStringLiteral("merkbez"), QStringLiteral("Bohrung")},
                                 {QStringLiteral("sollwert"), QStringLiteral("10")},
                                 {QStringLiteral("ot"), QStringLiteral("+0.1")},
                                 {QStringLiteral("ut"), QStringLiteral("-0.1")}};
    for (const auto& [k, val] : overrides)
        v[k] = val;
    QString out;
    for (const QString& sym : kSymbols.split(u'^', Qt::SkipEmptyParts))
        out += (v.count(sym) ? v[sym] : QString()) + u'^';
    return out;
}

/// A part report with the test columns and one line, prepared by MathInit.
inline void fillOneLine(TeilBericht& tb, const std::map<QString, QString>& overrides = {})
{
    tb.setSymbols(kSymbols);
    tb.AddMerkStr(1, lineData(overrides));
    tb.MathInit(1);
}

/// A value list as the print values build one: text plus separator.
inline common::csvSep valueList(const QString& text, const QString& sep = QStringLiteral(";"))
{
    common::csvSep list;
    list.setTrenner(sep);
    list.setQuellstring(text + sep);
    return list;
}

}  // namespace zarp::model::testenv
