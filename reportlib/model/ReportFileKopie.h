#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::model {

class ReportFileContext;
class ReportFileReader;

/// Copying report content: master-copy lines and the copy dialog, and the
/// test-plan rows taken into a part report.
class ReportFileKopie {
public:
    ReportFileKopie(ReportFileContext& ctx, ReportFileReader& reader) : m_ctx(ctx), m_reader(reader) {}

    QStringList m_sTestplanZeilen;  ///< test-plan rows collected by AddMerkTb
    int16_t m_nKopieTeil = 0;       ///< part report chosen in the test-plan dialog
    /// A non-empty text collects one test-plan row (host column order); the
    /// empty text shows the check list and appends the ticked rows to part
    /// report m_nKopieTeil.
    void AddMerkTb(const QString& sStr);

    /// A column of the characteristic check list: header and width in twips.
    struct ChecklistenSpalte {
        QString kopf;
        int breite = 0;
    };
    /// The check list's columns for rows in the host's column order (the
    /// test-plan rows here, the export to another module): number,
    /// characteristic, nominal value, upper and lower tolerance, unit,
    /// inspection device, and a hidden sort key.
    static QList<ChecklistenSpalte> ChecklistenSpalten();
    /// The texts of those columns for one row in the host's column order.
    /// A column whose symbol the host's column list lacks stays empty.
    static QStringList ChecklistenTexte(const QString& sZeile);

    QStringList m_colKopie;          ///< master-copy lines, from the mask's SaveMerk on
    bool m_bKopieLaeuft = false;     ///< the mask is being refilled after a copy
    int16_t m_nWertTeilbericht = 0;  ///< part report of the measured-value dialog
    QString m_sAutoSaveWerte;        ///< the measured-value dialog's unsaved values
    /// Starts a new collection of master-copy lines (the mask's SaveMerk).
    void NeueKopie() { m_colKopie.clear(); }
    /// A non-empty text is one master-copy line (its line breaks restored in
    /// place); the empty text opens the copy dialog.
    void TransDataKopie(QString& sStr);
    /// Shows the copy dialog and brings the mask up to date with what it copied.
    void KopierMenue();
    /// The measured-value dialog hands over its unsaved values.
    void AutoSaveData(const QString& sWert) { m_sAutoSaveWerte = sWert; }

private:
    ReportFileContext& m_ctx;
    ReportFileReader& m_reader;
};

}  // namespace zarp::model
