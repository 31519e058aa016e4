#pragma once

#include "maskctl/transfer/RivoAustausch.h"
#include "maskctl/transfer/RivoIds.h"
#include "maskctl/transfer/RivoImport.h"
#include "maskctl/transfer/RivoSeams.h"
#include "platform/com/ComObject.h"
#include "platform/ui/Prompter.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace zarp::mask::transfer {

/// The transfer-file control (ProgID "HxMenue.Rivo"): moves data between
/// its host and files. This class is the headless engine: display modes,
/// the line store of the exchange file to write, the file browser (drive,
/// folder, file list and its pattern, the remembered folder), the progress
/// display and the protocol box. The surface widget only mirrors the state
/// kept here and forwards the user's clicks. The file work itself goes
/// through RivoServices.
class Rivo : public com::ComObject {
    Q_OBJECT
public:
    /// What the control and its parts ask the user through: the control,
    /// created by its ProgID, is where the prompter is chosen.
    platform::Prompter& prompter() const { return m_prompter; }
    Rivo();
    ~Rivo() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // --- members of the control, in interface order ---
    void SetLanguage(int32_t nLangNr);
    void Import_File_Event(int16_t spaltenanzahl, const QString& typen, int16_t mode);
    void Import_XML_File_Event(const QString& path);
    void Create_XMLExport_File_Event(const QString& strFilePath);
    void Create_Export_File_Event();
    vb::Variant ShellWait(const QString& cmdline);
    void File_Save_Event(const QString& sStr);
    void File_Data_Transfer_Event(const QString& sStr);
    void setTransMode(int16_t mode);
    void setFestePosi(const QString& s) { m_sFestePosi = s; }
    void setFestePosiSym(const QString& s) { m_sFestePosiSym = s; }
    void setScrollPosi(const QString& s) { m_sScrollPosi = s; }
    void setScrollPosiSym(const QString& s) { m_sScrollPosiSym = s; }
    void AddData(const QString& sStr);
    // The FTP settings live in the upload alone; a value with control
    // characters is refused there with a message.
    void setUser(const QString& s) { m_austausch.ftp().setUser(s); }
    void setPass(const QString& s) { m_austausch.ftp().setPass(s); }
    void setServer(const QString& s) { m_austausch.ftp().setServer(s); }
    void setMode(int16_t mode);
    void Work();
    void AddProto(const QString& sStr);
    void UserControl_Terminate();

    // --- the surface: each constituent control's shown state and text ---
    struct Part {
        bool visible = true;
        bool enabled = true;
        QString text;
        QPoint pos;  ///< twips; only the transfer display moves anything
        bool red = false;  ///< the text shows in red
    };
    const Part& part(const QString& name) const;
    /// The control's size in twips, used when the transfer display centres.
    void setSizeTwips(int width, int height) { m_width = width; m_height = height; }
    int progressValue() const { return m_prgValue; }
    int progressMax() const { return m_prgMax; }
    void ProgressStep();
    void ShowProgress(bool visible);
    /// Tick of the timer that a successful save, read or upload starts: it
    /// stops the timer and hides the progress display, two seconds on.
    void Timer1_Timer();
    bool timer1Enabled() const { return m_timer1.isActive(); }
    /// What the export writers report: (lines done, all lines) shows the
    /// progress label and bar with that value and maximum, (-1, -1) hides
    /// them again. The maximum stays for later steps.
    void writerProgress(int done, int all);

    // --- the Excel-table import ---
    /// The month and year lists shown from TransMode 2 on, and the entries chosen.
    const QStringList& months() const { return m_months; }
    const QStringList& years() const { return m_years; }
    int monthIndex() const { return m_iMonat; }
    int yearIndex() const { return m_iJahr; }
    void chooseMonth(int index);
    void chooseYear(int index);
    /// A run over workbooks begins: the browser's frame goes.
    void excelRunStarted();
    /// A run has read count workbooks: the count is shown, the buttons that
    /// start a run are disabled and the host hears VarKommand 45.
    void excelRunEnded(int count);

    // --- the converter run ---
    /// The progress bar while the converter's input is written.
    void showConverterProgress(int value, int max);
    /// The converter runs: "Warten" in red, the bar hidden.
    void showConverterWaiting();

    // --- the file browser ---
    QStringList drives() const;
    QString drive() const;
    QString folder() const { return m_sFolder; }
    QStringList folders() const;
    QStringList files() const;
    QString selectedFile() const { return m_sSelected; }
    QString pattern() const { return m_sFilePattern; }
    bool onlyExchangeFiles() const { return m_bNur; }
    void chooseDrive(const QString& drive);
    void chooseFolder(const QString& folder);
    void selectFile(const QString& name) { m_sSelected = name; }
    void setOnlyExchangeFiles(bool only);
    void doubleClickFile(const QString& name);
    void clickRead();
    void clickSave();
    void clickCancel();
    void clickNetwork();
    void setWriteName(const QString& name) { m_parts[QStringLiteral("txtWrite")].text = name; emit surfaceChanged(); }

    // --- what the file work and the tests read ---
    int16_t mode() const { return m_iMode; }
    const QStringList& lines() const { return m_austausch.lines(); }
    int32_t lineCount() const { return m_austausch.lineCount(); }
    /// The slots the store reserves: it grows by 1000, always one free.
    int32_t lineCapacity() const { return (lineCount() / 1000 + 1) * 1000; }
    /// The bytes the exchange file of the stored lines takes.
    qint64 bytesRequired() const { return m_austausch.byteCount(); }
    /// The exchange files: the one line store, the save, read and upload.
    RivoAustausch& austausch() { return m_austausch; }
    /// The file import: the column settings of the Excel list and the run.
    RivoImport& import() { return m_import; }
    QString extension() const { return m_austausch.ext(); }
    QString festePosi() const { return m_sFestePosi; }
    QString festePosiSym() const { return m_sFestePosiSym; }
    QString scrollPosi() const { return m_sScrollPosi; }
    QString scrollPosiSym() const { return m_sScrollPosiSym; }
    QStringList& transferLines() { return m_transfer; }
    /// The transfer kind the host set: "XML", "XLS", "HXP" or empty.
    QString fileType() const { return m_sFileType; }
    void setFileType(const QString& kind) { m_sFileType = kind; }
    bool terminated() const { return m_terminated; }
    /// The protocol box's text.
    QString protocol() const { return part(QStringLiteral("rtfBox")).text; }

    /// The file work; the control owns it (exchange files wired, the rest
    /// not available).
    RivoServices& services() { return *m_services; }

    /// Raises one of the control's events to the host.
    void raise(com::DispId id, com::Args&& args = {});

    QWidget* surfaceWidget(QWidget* parent) override;
    using WidgetFactory = QWidget* (*)(Rivo& control, QWidget* parent);
    static void setWidgetFactory(WidgetFactory factory);

signals:
    /// Something the surface shows has changed.
    void surfaceChanged();

private:
    void SetCaptions();
    void SaveLastFolder(const QString& path);
    QString LastFolder() const;
    void ShowProto();
    void readExcelList();
    void proposeName();
    void showTransferDisplay(bool showBar);
    void setVisible(std::initializer_list<const char*> names, bool visible);
    QString rememberedFolderFile() const;

    QHash<QString, Part> m_parts;
    int m_width = 10980, m_height = 7440;
    int m_prgValue = 0, m_prgMax = 100;
    QTimer m_timer1;

    QString m_sPattern = QStringLiteral("*.hxp");
    int16_t m_iMode = 0;
    int16_t m_iTransMode = 0;
    platform::Prompter& m_prompter = platform::Prompter::installed();
    RivoAustausch m_austausch{m_prompter};  // the only copy of the lines AddData stores
    RivoImport m_import;
    QString m_sTempPfad;
    QString m_sFestePosi, m_sFestePosiSym, m_sScrollPosi, m_sScrollPosiSym;
    bool m_bAlleDateien = true;
    QStringList m_proto;
    QStringList m_transfer;
    QString m_sFileType;
    QString m_sNetzPfad;
    QStringList m_months, m_years;
    int m_iMonat = -1, m_iJahr = -1;

    // the file browser
    QString m_sFolder;
    QString m_sFilePattern = QStringLiteral("*.hxp");
    QString m_sSelected;
    bool m_bNur = true;

    std::unique_ptr<RivoServices> m_services;
    bool m_terminated = false;
    QPointer<QWidget> m_widget;
};

}  // namespace zarp::mask::transfer
