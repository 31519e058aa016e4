// The full-page view without its window: set-up, layout, zoom, paging over
// one sheet or over all print forms of the language, filters, and what the
// view lends the sheets and gives back.
#include "reportlib/printform/view/frmVollBild.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zarp::printform {

namespace {

frmVollBild::Presenter& presenterSlot()
{
    static frmVollBild::Presenter p;
    return p;
}

constexpr double kTwipsPerPixel = 1440.0 / PictureBox::kDpi;

PrintForm& need(PrintForm* sheet)
{
    if (!sheet)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *sheet;
}

/// Runs one step of the layout; a failing placement is skipped.
template <typename F>
void layoutStep(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

/// The busy pointer for the time of one handler.
class BusyPointer {
public:
    explicit BusyPointer(std::function<void(bool)> set) : m_set(std::move(set)) { m_set(true); }
    ~BusyPointer() { m_set(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    std::function<void(bool)> m_set;
};

}  // namespace

frmVollBild::frmVollBild(QObject* parent) : QObject(parent)
{
    // The bars' moves scroll the sheet shown, unless the sheet moves the
    // bar itself (its tag then holds -1).
    connect(&scrFormVert, &ViewScrollBar::valueChanged, this, [this](int value) {
        if (scrFormVert.property("tag").toInt() == -1 || !m_frdFormular)
            return;
        m_frdFormular->Scroll(int16_t(value));
    });
    connect(&scrFormHor, &ViewScrollBar::valueChanged, this, [this](int value) {
        if (scrFormHor.property("tag").toInt() == -1 || !m_frdFormular)
            return;
        m_frdFormular->Cls();
        m_frdFormular->HorScroll(int16_t(value));
    });
}

frmVollBild::~frmVollBild() = default;

void frmVollBild::setPresenter(Presenter presenter) { presenterSlot() = std::move(presenter); }
const frmVollBild::Presenter& frmVollBild::presenter() { return presenterSlot(); }

void frmVollBild::setAnalysebutton_visible(bool b)
{
    cmdNesterAnalyse.visible = b;
    emit changed();
}

void frmVollBild::setAnalysebutton_enabled(bool b)
{
    cmdNesterAnalyse.enabled = b;
    emit changed();
}

void frmVollBild::setFehlerhaftenmerkmale(bool b)
{
    chkFehlerhafte.visible = b;
    chkDruckMerkmale.visible = b;
    emit changed();
}

PictureBox& frmVollBild::picZarp()
{
    Form_Load();
    return m_picZarp;
}

void frmVollBild::setBusy(bool b)
{
    m_bBusy = b;
    emit changed();
}

int16_t frmVollBild::sliderPositionFor(double size) const
{
    // The slider knows 50 % to 100 % only; a zoom stored outside that range
    // is shown at the nearest end.
    return std::clamp(vb::CInt(size), kMinSize, kMaxSize);
}

int16_t frmVollBild::pageFromText() const { return vb::CInt(vb::Val(cmbAktPageText)); }

int16_t frmVollBild::formsPerLanguage() const
{
    const model::Bericht& b = *m_berBericht;
    const int16_t languages = b.m_comLanguage ? b.m_comLanguage->ListCount() : int16_t(0);
    // A report type without print languages has its one default language.
    return vb::CInt(double(b.m_nAnzForms) / double(languages > 0 ? languages : 1));
}

PrintForm* frmVollBild::formAt(int16_t index) const
{
    return dynamic_cast<PrintForm*>(m_berBericht->DruckForm(index).get());
}

void frmVollBild::countReportPages()
{
    // The enclosure pages count into the report's pages, as when printed,
    // but they are documents of their own that no print form draws: the
    // list pages through the print forms' pages only, which then show the
    // report's whole count.
    m_nGesamtSeiten = m_berBericht->GetMaxPages();
    m_nAnzSeiten = int16_t(std::max(0, m_nGesamtSeiten - m_berBericht->Anlagen()));
}

void frmVollBild::fillPages(int16_t count)
{
    cmbAktPageItems.clear();
    for (int16_t i = 1; i <= count; ++i)
        cmbAktPageItems << QString::number(i);
}

void frmVollBild::Form_Load()
{
    if (m_bGeladen || m_bLoading)
        return;
    m_bLoading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_bLoading};
    m_nHorForm = -1;
    m_nAnzSeiten = 0;
    cmbAktPageItems.clear();
    PrintForm& sheet = need(m_frdFormular);
    if (reportWide()) {
        m_frdTempFormular = m_frdFormular;
        countReportPages();
    } else {
        m_nAnzSeiten = sheet.AnzPages();
    }
    fillPages(m_nAnzSeiten);
    Form_Resize();
    sheet.Scroll(0);
    sheet.setOnlyDefective(m_bNurToleranzFail);
    sheet.setOnlySelected(m_bDruckMerkmalAuswahl);
    m_lent.push_back(&sheet);
    // The sheet's pages hold unless something they depend on changed.
    if (reportWide() && !sheet.paginationCurrent())
        sheet.LocFormular(1);
    sldSizeValue = sliderPositionFor(sheet.Size());
    lblSlider = QString::number(sldSizeValue * 10) + QStringLiteral(" %");
    m_iMerkSize = m_iMerkSizeZarp = sldSizeValue;
    m_barsFrom = &sheet;
    m_scrSaveHor = sheet.view().m_controls.m_scrFormHor;
    m_scrSaveScroll = sheet.view().m_controls.m_scrFormScroll;
    sheet.setHorizontalScrollBar(&scrFormHor);
    sheet.setVerticalScrollBar(&scrFormVert);
    CheckalleValue = m_bAlle;
    setupVerticalForSize(sldSizeValue);
    m_bGeladen = true;
    emit changed();
}

void frmVollBild::Form_Resize()
{
    int picWidth = 0, picHeight = 0;
    layoutStep([&] {
        picWidth = m_lngInnerWidth - kBarThickness - kFrameWidth - 200;
        picHeight = m_lngInnerHeight;
        picZarpRect = QRect(0, 0, picWidth, picHeight);
        // The picture keeps its drawing when it changes size.
        const QImage before = m_picZarp.image();
        m_picZarp.resize(std::max<int>(1, vb::CInt(picWidth / kTwipsPerPixel)), std::max<int>(1, vb::CInt(picHeight / kTwipsPerPixel)));
        if (!before.isNull()) {
            QPainter p(&m_picZarp.image());
            p.drawImage(0, 0, before);
        }
    });
    layoutStep([&] { scrFormVertRect = QRect(picWidth, 0, kBarThickness, picHeight); });
    layoutStep([&] { scrFormHorRect = QRect(0, picHeight - kBarThickness, picWidth, kBarThickness); });
    layoutStep([&] { layoutHorizontalBar(); });
    layoutStep([&] { fraVollbildRect = QRect(kBarThickness + picWidth + 100, 0, kFrameWidth, kFrameHeight); });
    if (notresize) {
        layoutStep([&] { applyZoom(); });
        notresize = false;
    }
    emit changed();
}

void frmVollBild::layoutHorizontalBar()
{
    const PrintForm& sheet = need(m_frdFormular);
    if (picZarpRect.width() >= sheet.definition().m_lngWidth) {
        scrFormHor.setVisible(false);
        return;
    }
    scrFormHor.setMinimum(0);
    scrFormHor.setMaximum(sheet.definition().m_lngWidth - picZarpRect.width());
    scrFormHor.setVisible(true);
    scrFormHor.setSingleStep(vb::CInt(scrFormHor.maximum() / 50.0));
    scrFormHor.setPageStep(vb::CInt(scrFormHor.maximum() / 5.0));
}

void frmVollBild::setupVerticalForSize(int16_t position)
{
    auto steps = [&](int max, int step) {
        scrFormVert.setMaximum(max);
        scrFormVert.setSingleStep(step);
        scrFormVert.setPageStep(step);
        scrFormVert.setValue(scrFormVert.minimum());
        scrFormVert.setVisible(true);
    };
    switch (position) {
    case 5:
    case 6:
        scrFormVert.setValue(scrFormVert.minimum());
        scrFormVert.setVisible(false);
        scrFormHor.setVisible(false);
        break;
    case 7: steps(20, 4); break;
    case 8: steps(40, 8); break;
    case 9: steps(80, 16); break;
    default: steps(10 * position, 5 * position); break;
    }
}

void frmVollBild::applyZoom(bool pageFollows)
{
    PrintForm& sheet = need(m_frdFormular);
    if (pageFollows) {
        // The bar goes back to the top as always, but the sheet takes the
        // offset without painting the page being left: the chosen page is
        // painted right after.
        const int before = scrFormVert.value();
        const QVariant tag = scrFormVert.property("tag");
        scrFormVert.setProperty("tag", -1);
        setupVerticalForSize(sldSizeValue);
        scrFormVert.setProperty("tag", tag);
        if (scrFormVert.value() != before)
            sheet.setScrollPercent(int16_t(scrFormVert.value()));
    } else {
        setupVerticalForSize(sldSizeValue);
    }
    m_iMerkSizeZarp = sldSizeValue;
    lblSlider = QString::number(sldSizeValue * 10) + QStringLiteral(" %");
    // Setting the zoom would paint the page being left as well.
    const bool unchanged = pageFollows && std::abs(sheet.Size() - sldSizeValue) < 1e-9 && sheet.paginationCurrent();
    if (!unchanged)
        sheet.setSize(sldSizeValue);
    emit changed();
}

void frmVollBild::sldSize_MouseUp(int button)
{
    if (button != 1)
        return;
    sldSizeValue = std::clamp(sldSizeValue, kMinSize, kMaxSize);
    applyZoom();
}

bool frmVollBild::LocatePage(int16_t n)
{
    const int16_t forms = formsPerLanguage();
    int sum = 0;
    for (int16_t i = 1; i <= forms; ++i) {
        const PrintForm* form = formAt(int16_t(i - 1));
        const int16_t pages = form ? form->AnzPages() : int16_t(0);
        for (int16_t j = 0; j < pages; ++j) {
            if (i + j + sum == n) {
                m_nFormIndex = int16_t(i - 1);
                m_nFormSeite = int16_t(j + 1);
                m_nSeitenIndex = j;
                return true;
            }
        }
        sum += pages - 1;
    }
    return false;
}

int16_t frmVollBild::reportPageOf(const PrintForm* form, int16_t page) const
{
    if (!reportWide() || !form)
        return 0;
    // The numbering of LocatePage, read the other way.
    const int16_t forms = formsPerLanguage();
    int sum = 0;
    for (int16_t i = 1; i <= forms; ++i) {
        const PrintForm* f = formAt(int16_t(i - 1));
        const int16_t pages = f ? f->AnzPages() : int16_t(0);
        if (f == form)
            return page >= 1 && page <= pages ? int16_t(i + page - 1 + sum) : int16_t(0);
        sum += pages - 1;
    }
    return 0;
}

void frmVollBild::lendHorizontalBar(int16_t formIndex)
{
    PrintForm& sheet = need(m_frdFormular);
    auto takeBack = [&] {
        if (m_nHorForm < 0)
            return;
        if (PrintForm* held = formAt(m_nHorForm); held && held != m_barsFrom)
            held->setHorizontalScrollBar(m_horFormSaved);
        m_nHorForm = -1;
        m_horFormSaved = nullptr;
    };
    if (picZarpRect.width() >= sheet.definition().m_lngWidth) {
        takeBack();
        scrFormHor.setVisible(false);
        return;
    }
    layoutHorizontalBar();
    if (m_nHorForm != formIndex) {
        takeBack();
        // The caller's sheet already holds the view's bar and gets its own
        // back at the end; any other form gets back what it had.
        m_horFormSaved = sheet.view().m_controls.m_scrFormHor;
        m_nHorForm = formIndex;
    }
    sheet.setHorizontalScrollBar(&scrFormHor);
}

void frmVollBild::pageChoice()
{
    BusyPointer busyPointer([this](bool b) { setBusy(b); });
    bool switched = false;
    if (reportWide() && !m_bNurToleranzFail && !m_bDruckMerkmalAuswahl) {
        switched = true;
        const int16_t n = pageFromText();
        // An entry that no print form holds keeps the page shown (the list
        // names none, but a typed number may).
        if (LocatePage(n)) {
            PrintForm* form = formAt(m_nFormIndex);
            need(form);
            if (form != m_frdFormular && !form->active())
                m_activated.push_back(form);
            m_frdFormular = form;
            form->setFormPage(m_nFormSeite);
            form->Cls();
            form->setActive(true);
            form->setRelPage(false);
            form->setOffsetSeite(int16_t(n - m_nSeitenIndex - 1));
            form->setGesamtSeiten(m_nGesamtSeiten);
            if (!form->view().m_bFormGeladen)
                form->LoadForm();
            sldSizeValue = sliderPositionFor(form->Size());
            applyZoom(true);
            lendHorizontalBar(m_nFormIndex);
        }
    }
    PrintForm& sheet = need(m_frdFormular);
    sheet.setOnlyDefective(m_bNurToleranzFail);
    sheet.setOnlySelected(m_bDruckMerkmalAuswahl);
    if (std::find(m_lent.begin(), m_lent.end(), &sheet) == m_lent.end())
        m_lent.push_back(&sheet);
    if (!switched)
        sheet.setFormPage(pageFromText());
    sheet.Display();
    emit changed();
}

void frmVollBild::cmbAktPage_Click() { pageChoice(); }

void frmVollBild::PageUp_Click()
{
    const int16_t page = pageFromText();
    if (page <= 1)
        return;
    cmbAktPageText = QString::number(page - 1);
    pageChoice();
}

void frmVollBild::pagedown_Click()
{
    const int16_t page = pageFromText();
    if (page >= m_nAnzSeiten)
        return;
    cmbAktPageText = QString::number(page + 1);
    pageChoice();
}

void frmVollBild::chkFehlerhafte_Click()
{
    m_bNurToleranzFail = chkFehlerhafteValue;
    need(m_frdFormular).setOnlyDefective(m_bNurToleranzFail);
    applyFilters();
}

void frmVollBild::chkDruckMerkmale_Click()
{
    m_bDruckMerkmalAuswahl = chkDruckMerkmaleValue;
    need(m_frdFormular).setOnlySelected(m_bDruckMerkmalAuswahl);
    applyFilters();
}

void frmVollBild::applyFilters()
{
    BusyPointer busyPointer([this](bool b) { setBusy(b); });
    PrintForm& sheet = need(m_frdFormular);
    if (std::find(m_lent.begin(), m_lent.end(), &sheet) == m_lent.end())
        m_lent.push_back(&sheet);
    sheet.setFormPage(pageFromText());
    sheet.LocFormular(1);
    if (reportWide() && !m_bNurToleranzFail && !m_bDruckMerkmalAuswahl) {
        // Both filters off again: the page list runs over the whole report
        // once more, from its first page.
        countReportPages();
        fillPages(m_nAnzSeiten);
        cmbAktPageText = QStringLiteral("1");
        pageChoice();
        return;
    }
    m_nAnzSeiten = sheet.AnzPages();
    fillPages(m_nAnzSeiten);
    cmbAktPageText = QStringLiteral("1");
    sheet.setFormPage(1);
    sheet.Display();
    emit changed();
}

void frmVollBild::Checkalle_Click() { m_bAlle = CheckalleValue; }

void frmVollBild::cmdNesterAnalyse_Click() { emit nesteranalyse(); }

void frmVollBild::hide()
{
    m_bVisible = false;
    emit changed();
    emit hidden();
}

void frmVollBild::OKButton_Click()
{
    BusyPointer busyPointer([this](bool b) { setBusy(b); });
    if (reportWide() && m_frdTempFormular)
        m_frdFormular = m_frdTempFormular;
    giveBarsBack();
    hide();
}

void frmVollBild::Abbruch_Click()
{
    BusyPointer busyPointer([this](bool b) { setBusy(b); });
    if (reportWide() && m_frdTempFormular)
        m_frdFormular = m_frdTempFormular;
    // The zoom of set-up comes back (only a view that was set up changed it).
    if (m_bGeladen) {
        need(m_frdFormular).setSize(m_iMerkSize);
        m_iMerkSizeZarp = m_iMerkSize;
    }
    giveBarsBack();
    hide();
}

void frmVollBild::giveBarsBack()
{
    if (m_barsFrom) {
        m_barsFrom->setHorizontalScrollBar(m_scrSaveHor);
        m_barsFrom->setVerticalScrollBar(m_scrSaveScroll);
        m_barsFrom = nullptr;
    }
    // No print form keeps the view's horizontal bar beyond the view.
    if (m_nHorForm >= 0 && m_berBericht) {
        layoutStep([&] {
            if (PrintForm* held = formAt(m_nHorForm); held && held->view().m_controls.m_scrFormHor == &scrFormHor)
                held->setHorizontalScrollBar(m_horFormSaved);
        });
    }
    m_nHorForm = -1;
    m_horFormSaved = nullptr;
}

void frmVollBild::Form_Unload()
{
    if (m_bUnloaded)
        return;
    m_bUnloaded = true;
    giveBarsBack();
    // Every sheet the view filtered loses its filters; the view's own
    // switches of other forms end with it.
    for (PrintForm* sheet : m_lent) {
        sheet->setOnlyDefective(false);
        sheet->setOnlySelected(false);
    }
    for (PrintForm* sheet : m_activated)
        if (sheet != m_frdTempFormular && sheet != m_frdFormular)
            sheet->setActive(false);
    if (m_bGeladen && reportWide() && m_frdFormular)
        m_frdFormular->LocFormular(1);
    m_bVisible = false;
}

void frmVollBild::picZarp_Paint()
{
    PrintForm& sheet = need(m_frdFormular);
    cmbAktPageText = QString::number(sheet.FormPage());
    sheet.Display();
}

void frmVollBild::showModal()
{
    m_bVisible = true;
    emit changed();
    if (const Presenter& p = presenter()) {
        p(*this);
        return;
    }
    Abbruch_Click();
}

}  // namespace zarp::printform
