#pragma once

#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/StringTable.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/model/ReportSession.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zarp::printform::testenv {

/// A sheet whose paint and pagination (members of other parts of the
/// engine) are counted instead of done.
class CountingSheet : public PrintForm {
public:
    CountingSheet() : PrintForm(zarp::platform::Prompter::installed()) {}

    int paints = 0;
    int paginations = 0;
    int16_t lastStart = -1;
    std::function<void(int16_t)> onPaginate;

    void Display() override { ++paints; }
    void LocFormular(int16_t nStart) override
    {
        ++paginations;
        lastStart = nStart;
        if (onPaginate)
            onPaginate(nStart);
    }
};

/// A fresh library with a data folder of its own (daten\ and vorlagen\),
/// isolated settings stores and the geometry list as a new report type
/// leaves it.
class PrintFormTest : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        foundation::resetLibraryState();
        model::resetReportSession();
        platform::ownStringTable().LangNr = 1033;
        QDir().mkpath(path(QStringLiteral("daten")));
        QDir().mkpath(path(QStringLiteral("vorlagen")));
        foundation::lib<foundation::LibraryPaths>().DatenPfad = dataFolder();
        PrintForm::ResetFormGeometrien();
    }
    void TearDown() override
    {
        foundation::resetLibraryState();
        model::resetReportSession();
        IsolatedTest::TearDown();
    }

    /// The data folder as the library keeps it: ending with "\".
    QString dataFolder() const { return dir.path() + u'\\'; }

    /// An ANSI file with CR LF line ends below the data folder.
    void writeDataFile(const QString& relative, const QStringList& lines)
    {
        ASSERT_TRUE(platform::TextFile::writeLines(path(relative), lines, platform::TextEncoding::Ansi));
    }
    void writeDefinition(const QString& name, const QStringList& lines) { writeDataFile(QStringLiteral("daten/") + name, lines); }
    QString definitionPath(const QString& name) const { return dataFolder() + QStringLiteral("daten\\") + name; }

    static int geometryCount() { return int(foundation::lib<foundation::FormSheetState>().g_aFormData.size()); }
    static const clsFormData& geometry(int i) { return *foundation::lib<foundation::FormSheetState>().g_aFormData.at(size_t(i)); }
};

/// Stand-ins for the form view's controls: plain objects whose properties
/// the sheet reads and sets by name, as it does with the real widgets.
struct ViewControls {
    QObject box, vertical, horizontal, anzMerk, aktPage, anzPage;

    ViewControls(double boxWidth, double boxHeight)
    {
        box.setProperty("twipsWidth", boxWidth);
        box.setProperty("twipsHeight", boxHeight);
        horizontal.setProperty("visible", false);
        horizontal.setProperty("value", 0);
        horizontal.setProperty("maximum", 0);
    }
    model::FormViewControls controls()
    {
        model::FormViewControls c;
        c.m_picBox = &box;
        c.m_scrFormScroll = &vertical;
        c.m_scrFormHor = &horizontal;
        c.m_lblAnzMerk = &anzMerk;
        c.m_lblAktPage = &aktPage;
        c.m_lblAnzPage = &anzPage;
        return c;
    }
    QString text(QObject& label) const { return label.property("text").toString(); }
};

}  // namespace zarp::printform::testenv
