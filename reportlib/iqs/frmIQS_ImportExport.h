#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zarp::model {
class Bericht;
}

namespace zarp::iqs {

/// The IQS import and export dialog as the report control uses it: the
/// report, the list of target part reports, the chosen part report and the
/// result. The two paths it offers are the library's IqsImportPfad and
/// IqsExportPfad (MessModule), which outlive it.
///
/// Show hands it to the dialog layer; without one the dialog is not
/// available and Show raises that error.
class frmIQS_ImportExport {
public:
    using Shower = std::function<void(frmIQS_ImportExport&)>;
    static void setShower(Shower shower);

    /// 1 import, 2 export, -1 cancelled.
    int16_t m_iResult = -1;
    /// Number (from 1) of the part report that takes the characteristics an
    /// import cannot place.
    int16_t m_iTeilBericht = 0;
    /// The open report; set before ComboTeilBerInit, cleared afterwards.
    model::Bericht* m_berBericht = nullptr;

    /// Fills the part-report list from m_berBericht: every part report in
    /// number order, except those the import fills by name.
    void ComboTeilBerInit();
    /// The names listed and their part-report numbers.
    const QStringList& teilBerichte() const { return m_names; }
    /// A listed part report was chosen (position from 0).
    void chooseTeilBericht(int nPos);
    /// Shows the dialog modally.
    void Show();

private:
    QStringList m_names;
    QList<int16_t> m_numbers;
};

}  // namespace zarp::iqs
