#pragma once

// The IQS exchange on a report file engine of the sample installation, with
// the model's recording fakes in place of the report control: a mapping
// table supplied line by line as a host supplies it, the export after its
// check, and the import into a new report.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "IqsImportRows.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/formats/iqs/IqsExchange.h"
#include "reportlib/formats/iqs/IqsExportCheck.h"
#include "reportlib/formats/iqs/IqsImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IQSData.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>

#include <optional>

namespace zarp::iqs::testenv {

class IqsReportTest : public model::testenv::ReportFileFixture {
protected:
    /// The mapping table with its spare last row; none while nothing was supplied.
    std::optional<QList<model::IQSData>> table;
    IqsExchange exchange{context(), platform::Prompter::installed()};

    void SetUp() override
    {
        ReportFileFixture::SetUp();
        QLocale::setDefault(QLocale::c());
        // A new report empties the open one, as the control's NewZarp does.
        control.onNewZarp = [this] { engine.clearReport(); };
    }
    /// A sample afresh, as the desktop opens it.
    void load(const QString& sample)
    {
        typ.releaseBericht();
        ASSERT_EQ(model::testenv::loadAsTheDesktop(engine, model::testenv::example(sample)), -1);
    }
    model::Zarp& zarp() const { return *typ.bericht()->zrpZarp(); }
    model::TeilBericht* part(int16_t n) const { return zarp().teilBericht(n); }
    /// A fresh table, then one host line after the other (lines that are no row are skipped).
    void supply(const QStringList& lines)
    {
        table = QList<model::IQSData>{model::IQSData()};
        for (const QString& line : lines)
            if (const auto row = model::IQSData::fromHostText(line)) {
                table->last() = *row;
                table->append(model::IQSData());
            }
    }
    /// The export after its check; the last message the user got.
    QString exportTo(const QString& target, const std::function<void(zarp::testing::TestPrompter&)>& questions = {})
    {
        zarp::testing::TestPrompter prompter;
        if (questions)
            questions(prompter);
        else
            prompter.answerMessage(platform::Prompter::Ok);
        if (IqsExportCheck::prepare(zarp(), prompter, [](int16_t, int16_t, int16_t, const QString&) {})) {
            if (target.endsWith(QStringLiteral(".zip")))
                exchange.IqsExportArchive(target);
            else
                exchange.IqsExport(target);
        }
        if (questions) {
            EXPECT_TRUE(prompter.allAnswered());
        }
        return prompter.seen().isEmpty() ? QString() : prompter.seen().last().text;
    }
    /// The import of file into part report nTeil; `messages` are the texts told, in order.
    void importFrom(const QString& file, int16_t nTeil, const QStringList& messages, const QString& folder = {})
    {
        zarp::testing::TestPrompter prompter;
        for (const QString& m : messages)
            prompter.answerMessage(platform::Prompter::Ok, m);
        exchange.IqsImport(file, nTeil, folder);
        EXPECT_TRUE(prompter.allAnswered());
    }

private:
    IqsExchange::Context context()
    {
        IqsExchange::Context c;
        c.report = [this] { return typ.bericht(); };
        c.mapping = [this]() -> const QList<model::IQSData>* { return table ? &*table : nullptr; };
        c.busy = [](bool) {};
        c.import = [this](const QString& sFile, int16_t nTeil, const QString& sFolder, QList<model::IQSData> rows) {
            IqsImport(engine, typ, control, [this]() -> model::IMaskControl* { return &mask; }, std::move(rows)).run(sFile, nTeil, sFolder);
        };
        return c;
    }
};

}  // namespace zarp::iqs::testenv
