#pragma once

// The drawing imports on a report file engine of the sample installation,
// with a recording host in place of the report control.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "reportlib/formats/cad/CadRecordList.h"
#include "reportlib/formats/cad/import/CadImport.h"
#include "reportlib/formats/cad/window/CadUserSettings.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>

namespace zarp::cadimport::testenv {

/// The drawing part report of the sample "zeichnung_merkmale.bfr".
inline const QString kTeil = QStringLiteral("Zeichnungsmerkmale");

/// What the imports need of the report control, recorded.
class RecordingCadHost : public CadImportHost {
public:
    cadimport::CadRecordList deleted;
    int16_t target = 0;
    int attachmentChanges = 0;
    int dialogsAgain = 0;
    bool tif = false;  ///< host flag 21
    com::ComObject* control = nullptr;
    /// The grid rows the import removed, "part report:row".
    QStringList gridRowsDeleted;

    void setTarget(int16_t nTeil) override { target = nTeil; }
    void deleteGridRow(int16_t nTeil, int16_t row) override { gridRowsDeleted << QStringLiteral("%1:%2").arg(nTeil).arg(row); }
    void refreshGrid() override {}
    cadimport::CadRecordList& deletedRows() override { return deleted; }
    bool viewOnlyWindowOpen() const override { return false; }
    bool attachmentsOn() const override { return true; }
    bool tifCopy() const override { return tif; }
    void attachmentsChanged() override { ++attachmentChanges; }
    void importDialogAgain() override { ++dialogsAgain; }
    cadimport::CadWindowHost* windowHost() override { return &m_window; }
    cadimport::DxfSwitches dxfSwitches() const override { return {}; }
    cadimport::IgesImportOptions igesOptions() const override { return {}; }
    com::ComObject* cadControl() override { return control; }
    int16_t viewerMode() const override { return 0; }
    QString workingFolder() const override { return {}; }

private:
    cadimport::UserSettingsCadHost m_window;
};

/// A sample report loaded as the desktop loads it, and the import on it,
/// on a test base that holds the report file engine's parts.
template <class Base>
class CadImportOn : public Base {
protected:
    RecordingCadHost cad;

    void load(const QString& sample)
    {
        QLocale::setDefault(QLocale::c());
        ASSERT_EQ(model::testenv::loadAsTheDesktop(this->engine, model::testenv::example(sample)), -1);
    }
    CadImport import() { return CadImport(this->engine, this->typ, this->control, cad); }
    model::TeilBericht& teil(int16_t n = 1) const { return *this->typ.bericht()->zrpZarp()->teilBericht(n); }
    QStringList column(const char* sym, int16_t n = 1) const
    {
        QStringList out;
        for (int16_t j = 1; j <= teil(n).anzmerk(); ++j)
            out << teil(n).GetSymValue(j, QString::fromLatin1(sym), QString());
        return out;
    }
    QStringList attachments() const
    {
        QStringList out;
        const model::OLEClass& ole = this->typ.bericht()->ole();
        for (int i = 1; i <= ole.Count(); ++i)
            out << ole.OLEItem(i);
        return out;
    }
    QStringList stampRecords() const
    {
        QStringList out;
        for (const auto& r : model::modelState().CADStempelListe)
            if (r)
                out << r->nr + u'@' + r->m_strZeichnung;
        return out;
    }
    /// An empty file (the imports read the drawing's name, not its content).
    QString touch(const QString& name)
    {
        QFile f(this->tmp(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
};

using CadImportFixture = CadImportOn<model::testenv::ReportFileFixture>;

}  // namespace zarp::cadimport::testenv
