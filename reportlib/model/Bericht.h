#pragma once

#include "reportlib/foundation/clsAutoFelder.h"
#include "reportlib/foundation/clsSperrBereiche.h"
#include "common/csvSep.h"
#include "reportlib/foundation/IDisplayText.h"
#include "reportlib/model/History.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/Zarp.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::model {

class IBerichtHost;
class ILanguageBox;
class IMaskControl;

/// The open report: the report-type definition (type file and mask) and the
/// report instance (report object, history, attachments, identity) together,
/// with up to 81 form sheets and the page table that says which sheet shows
/// which page in which print language. One per report control; a new one is
/// made for every report-type switch.
class Bericht : public IReportPages {
public:
    /// Most form sheets; also the most pages per print language.
    static constexpr int kMaxForms = 81;
    /// Page-table rows: row 0 for pages given before the first print
    /// language, rows 1 to 5 for the print languages.
    static constexpr int kRows = 6;
    static constexpr int16_t kMaxSprachen = 5;

    /// States of InitState.
    enum State : int16_t { kGelesen = 0, kTypFehlt = 1, kMaskeFehlt = 2 };

    bool m_bAlleFormenBericht = false;  ///< zoom of the next shown sheet comes from m_dblSizeBericht
    double m_dblSizeBericht = 0;
    int16_t m_nNestMode = 1;            ///< nest (cavity) mode, NEST= of the mask
    int16_t m_nMaxStp = 0;              ///< sample count, STP= of the mask
    QString m_sName;                    ///< mask name, NAME= of the type file
    QString m_sIndex;                   ///< version index of the type, INDEX=
    FormViewControls m_controls;        ///< handed to each form sheet
    bool m_bGrafik = true;              ///< graphics flag, GRA= of the type file
    /// Header display list of the host ("sym:label$" pairs); when not empty
    /// it replaces the KOPFSYM= lines of the type file.
    QString m_sKopfSym;
    int16_t m_nAnzForms = 0;            ///< form sheets created so far (0..81)
    ILanguageBox* m_comLanguage = nullptr;  ///< the print-language box (not owned)

    /// host (not owned) creates the form sheets and says whether the form
    /// view is closed; it must outlive the report.
    explicit Bericht(IBerichtHost* host);
    ~Bericht();
    Bericht(const Bericht&) = delete;
    Bericht& operator=(const Bericht&) = delete;

    // --- lists of the mask ---

    std::shared_ptr<foundation::clsAutoFelder> GetAutoSaveFelderArray(int16_t index) const;
    int16_t GetAutoSaveFelderUbound() const { return int16_t(m_autoSave.size()); }
    std::shared_ptr<foundation::clsAutoFelder> GetAutoFelderArray(int16_t index) const;
    int16_t GetAutoFelderUbound() const { return int16_t(m_autoBlock.size()); }
    std::shared_ptr<foundation::clsSperrBereiche> GetBereichsArray(int16_t index) const;
    int16_t GetBereichsArrayUbound() const { return int16_t(m_bereiche.size()); }

    // --- report instance ---

    const QString& User() const { return m_user; }
    void setUser(const QString& user) { m_user = user; }
    /// Locking user and date joined by "^"; empty when not locked.
    const QString& Sperre() const { return m_sperre; }
    void setSperre(const QString& sperre) { m_sperre = sperre; }
    /// The report's file is UTF-16: it was read from one, or the user chose
    /// it for characters the code page lacks. Every save of the report
    /// writes UTF-16 then.
    bool UnicodeDatei() const { return m_unicodeDatei; }
    void setUnicodeDatei(bool unicode) { m_unicodeDatei = unicode; }
    /// The file the report was opened from or last saved to (absolute);
    /// empty for a new report. Its folder is where files made of the
    /// report (a printed PDF) are proposed.
    const QString& Datei() const { return m_datei; }
    void setDatei(const QString& file) { m_datei = file; }
    History& hist() { return m_hist; }
    OLEClass& ole() { return m_ole; }
    /// The identifier, kept by the report object.
    const QString& Id() const { return m_zarp->Id(); }
    void setId(const QString& id) { m_zarp->setId(id); }
    const QString& MakStr() const { return m_makStr; }
    const QString& ChgStr() const { return m_chgStr; }
    /// MakStr & "^" & ChgStr & "^".
    QString Props() const;
    /// Items 0 and 1 of the "^" list become MakStr and ChgStr.
    void setProps(const QString& props);
    /// Evaluation logic: 1 (LOGIK=VDA23), 2 (LOGIK=VDA22), else 0.
    int16_t Logik() const { return int16_t(m_logik); }
    int16_t AnzNachKomma() const { return m_anzNachKomma; }
    void setAnzNachKomma(int16_t n) { m_anzNachKomma = n; }
    /// Enclosure pages, added to GetMaxPages.
    int16_t Anlagen() const { return m_anlagen; }
    void setAnlagen(int16_t n) { m_anlagen = n; }
    /// Keeps the header display and hands it to the report object.
    void setDisKopf(std::shared_ptr<foundation::IDisplayText> display);
    IMaskControl* vmsDialog() const { return m_vmsDialog; }
    void setVmsDialog(IMaskControl* mask) { m_vmsDialog = mask; }
    /// Base folder for "\data\" paths when the data folder is empty.
    void setProgramPath(const QString& path) { m_programPath = path; }
    const QString& ProgramPath() const { return m_programPath; }
    const std::shared_ptr<Zarp>& zrpZarp() const { return m_zarp; }
    /// 0 read, 1 type file missing or unreadable, 2 mask failed.
    int16_t InitState() const { return m_initState; }
    void ComboLanguage(ILanguageBox* box) { m_comLanguage = box; }

    // --- report type (type file and mask) ---

    /// Report-type keys are short names; a longer one names no type file
    /// (a type that is not installed), and messages show its beginning.
    static constexpr qsizetype kMaxTypSchluesselLaenge = 64;
    /// True for a report-type key that may name files: letters, digits, "_"
    /// and "-" only, at most kMaxTypSchluesselLaenge characters. Keys come
    /// from report files; anything else is refused as a type that is not
    /// installed.
    static bool IstTypSchluessel(const QString& key);
    static bool IstTypSchluesselZuLang(const QString& key) { return key.size() > kMaxTypSchluesselLaenge; }
    /// The start of a key as messages show it: an over-long key is cut.
    static QString TypSchluesselAnfang(const QString& key);
    /// Path of a file of the report types: the data folder's "daten"
    /// folder, or programPath's "data" folder when no data folder is set;
    /// names are matched ignoring case. Nothing when the name would lead out
    /// of that folder or no folder is known.
    static std::optional<QString> TypOrdnerDatei(const QString& name, const QString& programPath);

    /// The key, after a possible language-word removal.
    const QString& BerTyp() const { return m_berTyp; }
    /// Stores the key, reads the type file and its mask, then takes the
    /// header and grid symbols from the mask control.
    void setBerTyp(const QString& key);
    /// Reads the type file; sets InitState.
    bool ReadBerichtsLayout();
    /// One DISFORM=, SEITE= or SPRACHE= line from the host (new-forms mode);
    /// failures go back to the caller.
    void AddDataBerichtsLayout(const QString& sStr);
    /// Reads the mask file of a DIALOG= line into the mask control.
    bool ReadMaske(const QString& sFile);
    /// Applies one mask-file line; bEnd with an empty line closes the mask.
    void TransMaske(const QString& sStr, bool bEnd);

    // --- form sheets and pages ---

    /// A form definition whose reading failed: its sheet is not counted, so
    /// its part report's pages are missing from the view and the printout.
    struct UnreadForm {
        QString file;    ///< as the report type names it (DISFORM=)
        QString reason;  ///< the key, the line and what was wrong with it
    };
    const QList<UnreadForm>& unreadForms() const { return m_unreadForms; }

    /// Creates and binds one form sheet for a form-definition file of the
    /// data folder; an 82nd one throws vb::VbError 9. bActiv has no effect.
    /// A definition that cannot be read is noted in unreadForms, then its
    /// failure goes to the caller.
    void AddZarpForm(const QString& sStr, bool bActiv = false);
    /// Assigns the form named sStr to the next page of row nLang.
    void SetSeitenForm(const QString& sStr, int16_t nLang);
    /// Form sheet vData of the current print language (may be null).
    std::shared_ptr<IPrintForm> GetForm(int16_t vData) const;
    std::shared_ptr<IPrintForm> DruckForm(int16_t vData) const { return GetForm(vData); }
    /// The sheet of page n (1..81) of the selected print language (may be null).
    std::shared_ptr<IPrintForm> pageForm(int16_t nPage) const;
    /// Shows page n (1..81) of the selected print language.
    void setActivePage(int16_t nPage);
    int16_t ActivePage() const { return m_activePage; }
    const std::shared_ptr<IPrintForm>& frdFormular() const { return m_shown; }
    /// The form view's controls for this report's sheets, made and to come.
    void setViewControls(const FormViewControls& controls);
    /// Switches the shown sheet to the print language selected in the box.
    void SetLanguage();
    /// Page count of the report: pages of the current language's sheets
    /// plus enclosure pages (numbered first where that is owed).
    int16_t GetMaxPages() const;

    // --- pages numbered over the whole report ---

    /// The report was read with its pages counted over the whole report:
    /// every sheet of the print language numbers its pages so, and the
    /// sheets' pagination is owed until a page count is first needed.
    void numberPagesOverReport();
    /// The owed numbering, done now: each sheet not paginated since is
    /// paginated at its form size, and every sheet gets the report's total
    /// and the pages of the sheets before it. Nothing when nothing is owed.
    void numberPages() override { numberOwedPages(); }
    /// The sheet's own owed pagination, done now.
    void numberSheet(IPrintForm& sheet) override;
    /// Pages of the sheets 0 to n of the current print language, a sheet
    /// without pages counted as one page: what the pages of sheet n + 1
    /// are numbered after when the report counts its pages over all sheets.
    int16_t CountPagesBefore(int16_t n) const;
    /// Empties the report instance; the type definition stays.
    void Clear();

private:
    /// TransMaske with the keys the line holds known (a bit each).
    void transMaske(const QString& sStr, bool bEnd, uint8_t keys);
    /// A sheet whose numbering over the report is owed.
    struct OwedSheet {
        std::shared_ptr<IPrintForm> sheet;
        int16_t position = 0;      ///< among the print language's sheets
        uint64_t paginations = 0;  ///< its paginations when the numbering fell due
        bool paginationOwed = true;
    };
    /// The sheets of an owed numbering in page order; empty when none is owed.
    mutable std::vector<OwedSheet> m_owedNumbering;
    void numberOwedPages() const;
    static void paginateOwed(OwedSheet& owed);
    void AddSprache(const QString& sName);
    void ClearZarpForms();
    int16_t sprachenZahl() const;
    std::optional<QString> datenDatei(const QString& name) const;
    std::optional<QString> typDatei(const QString& key, const QString& suffix) const;
    bool leseTypZeile(const QString& line, int16_t& sprachen);
    void addKopfEintrag(const QString& entry);
    IMaskControl& maske() const;

    IBerichtHost* m_host;
    QString m_berTyp;
    std::shared_ptr<Zarp> m_zarp = std::make_shared<Zarp>();
    QString m_programPath;
    QString m_makStr;
    QString m_chgStr;
    QString m_sperre;
    bool m_unicodeDatei = false;
    QString m_datei;
    int16_t m_initState = kGelesen;
    int16_t m_gridNr = 0;      // grid of the mask section being read, 0 in the header
    bool m_inGrid = false;     // reading a grid section of the mask
    int16_t m_anzTeilberichte = 0;
    std::shared_ptr<foundation::IDisplayText> m_disKopf;
    int32_t m_logik = 0;
    QString m_user;
    int16_t m_activePage = 0;
    std::shared_ptr<IPrintForm> m_shown;
    std::array<std::shared_ptr<IPrintForm>, kMaxForms> m_forms;
    QList<UnreadForm> m_unreadForms;
    std::array<std::array<int16_t, kMaxForms>, kRows> m_pages{};
    std::array<int16_t, kRows> m_pagesPerRow{};
    int16_t m_anlagen = 0;
    std::shared_ptr<common::csvSep> m_kopfSymbole;
    IMaskControl* m_vmsDialog = nullptr;
    int16_t m_anzNachKomma = 0;
    History m_hist;
    OLEClass m_ole;
    std::vector<std::shared_ptr<foundation::clsSperrBereiche>> m_bereiche;
    std::vector<std::shared_ptr<foundation::clsAutoFelder>> m_autoBlock;
    std::vector<std::shared_ptr<foundation::clsAutoFelder>> m_autoSave;
    int16_t m_aktSprache = 1;
    int16_t m_hostSprachen = 0;
};

}  // namespace zarp::model
