#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QObject;

namespace zarp::model {

class IMaskControl;
class IPrintForm;
class Zarp;

/// The report's numbering of its sheets' pages as a sheet asks for it. A
/// report read with its pages counted over the whole report numbers its
/// sheets when a count is first needed, not while it is opened: every
/// reader of a sheet's pages or of the report's total comes here first.
class IReportPages {
public:
    virtual ~IReportPages() = default;
    /// The sheet's own pages are numbered (it is paginated now if its
    /// numbering is still owed).
    virtual void numberSheet(IPrintForm& sheet) = 0;
    /// Every sheet's pages, the report's total and the pages before each
    /// sheet are numbered.
    virtual void numberPages() = 0;
};

/// The controls of the report control's form view that every form sheet
/// draws into or updates. Opaque here: the open report only hands them on.
struct FormViewControls {
    QObject* m_picBox = nullptr;         ///< drawing surface of the form view
    QObject* m_lblAktPage = nullptr;     ///< current page
    QObject* m_lblAnzPage = nullptr;     ///< page count
    QObject* m_lblAnzMerk = nullptr;     ///< characteristic count
    QObject* m_lblFormName = nullptr;    ///< form name
    QObject* m_prgBar = nullptr;         ///< progress bar of long paginations
    QObject* m_lblBar = nullptr;         ///< label of that progress bar
    QObject* m_scrFormScroll = nullptr;  ///< vertical scroll bar
    QObject* m_scrFormHor = nullptr;     ///< horizontal scroll bar
};

/// A form sheet (PrintForm) as the open report uses it: one print form of
/// the report type, bound to the report object and the mask control. The
/// print form engine implements it; tests record the calls.
class IPrintForm {
public:
    virtual ~IPrintForm() = default;

    /// Base folder for "\data\" paths when the data folder is empty.
    virtual void setPelmoraPath(const QString& sPath) = 0;
    /// The report object the sheet prints (nothing to unbind).
    virtual void set_m_zrpAktZarp(std::shared_ptr<Zarp> zarp) = 0;
    /// The mask control whose grid cells show print values (nullptr to unbind).
    virtual void set_m_pVmsDialog(IMaskControl* mask) = 0;
    /// The report that numbers the sheet's pages (nullptr to unbind).
    virtual void setReportPages(IReportPages* pages) = 0;
    /// Drawing surface and status controls of the form view.
    virtual void setControls(const FormViewControls& controls) = 0;
    /// Reads the form-definition file of that path and its calibration.
    virtual void setSFileName(const QString& sPath) = 0;
    /// NAME= of the form definition (matched by SEITE= lines).
    virtual QString sName() const = 0;
    /// TITEL= of the form definition: the part report's name in lists.
    virtual QString Titel() const = 0;
    /// Language row, number of sheets at assignment time and number of print
    /// languages: together they select the sheet's grid geometry.
    virtual void setLanguage(int16_t nLanguage) = 0;
    virtual void set_m_iAnzahlForms(int16_t nForms) = 0;
    virtual void set_m_iMaxAnzahlLanguage(int16_t nLanguages) = 0;
    /// The print language the sheet belongs to (1-based).
    virtual int16_t Language() const = 0;
    virtual bool active() const = 0;
    virtual void setActive(bool bActive) = 0;
    /// Paints the current page into the picture box.
    virtual void Display() = 0;
    /// Part report printed on the sheet.
    virtual int16_t TeilNr() const = 0;
    /// Zoom handed over from the open report.
    virtual void set_m_bAlleFormenPrint(bool bAlle) = 0;
    virtual void set_m_dblSizePrint(double dblSize) = 0;
    /// Page count of the sheet, numbered first when that is still owed.
    virtual int16_t AnzPages() const = 0;
    /// Counts the sheet's paginations.
    virtual uint64_t paginationCount() const = 0;

    // --- continuous page numbering over the report ---

    /// The sheet is being loaded: pagination draws nothing.
    virtual bool m_bFormLoad() const = 0;
    virtual void set_m_bFormLoad(bool bLoad) = 0;
    virtual void set_m_dblZoom(double dblZoom) = 0;
    /// Paginates the sheet from characteristic line nStart.
    virtual void LocFormular(int16_t nStart) = 0;
    /// Page count of the whole report, printed as "page x of n".
    virtual void setGesamtSeiten(int16_t nSeiten) = 0;
    /// Pages numbered per sheet (true) or over the report (false).
    virtual void setRelPage(bool bRel) = 0;
    /// Pages of the sheets before this one.
    virtual void setOffsetSeite(int16_t nOffset) = 0;
};

}  // namespace zarp::model
