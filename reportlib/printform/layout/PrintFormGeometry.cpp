// Grid geometries, the printer mapping, the zoom stored per form picture and
// the scrolling of the form view.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/MessModuleDocuments.h"
#include "reportlib/printform/layout/FormViewAccess.h"

#include <QColor>

#include <functional>

namespace zarp::printform {

namespace {

constexpr int32_t kTextBildFehlt = 2000;  // "Installation error. The image file ... is missing."

QString zoomApp() { return QStringLiteral("ZARP"); }
QString zoomSection() { return QStringLiteral("Zoom"); }

[[noreturn]] void divisionByZero() { throw vb::VbError(11, QStringLiteral("Division by zero")); }

// The list lives in the shared library state, not in the form object, so geometries added through
// one PrintForm are seen by the others.
std::vector<std::shared_ptr<clsFormData>>& geometries() { return foundation::lib<foundation::FormSheetState>().g_aFormData; }

// The entry, created with zeros when nothing was stored in it yet.
clsFormData& geometryEntry(int index)
{
    // Both ends are checked before the index is used, so a wrong part number or language raises a
    // subscript error instead of reading outside the list.
    auto& list = geometries();
    if (index < 0 || size_t(index) >= list.size())
        throw vb::VbError::subscript();
    auto& entry = list[size_t(index)];
    if (!entry)
        entry = std::make_shared<clsFormData>();
    return *entry;
}

}  // namespace

// The list ends with one spare entry. A new geometry is written into the spare and a fresh spare
// is appended, so the first call on an empty list fills index 0 and leaves two entries. The order
// of calls thus sets the index by which SetAktGridGeom finds a geometry later.
void PrintForm::AddGeom(int32_t width, int32_t height, int32_t left, int32_t gridHeight, int32_t top, int32_t gridWidth, double deltaY,
                        const QString& name, int32_t deltaYBem, int32_t deltaYNest)
{
    m_loadedDef.m_lngWidth = width;
    m_loadedDef.m_lngFormHeight = height;
    m_view.m_lngScrollOffset = 0;
    if (deltaY == 0)
        divisionByZero();
    // Both conversions come before the list is touched, so an overflow in them adds no half-filled
    // geometry. The line count uses the unrounded deltaY: 10000 / 312.5 gives 32 lines, while the
    // stored row height is rounded to a whole number.
    const int16_t maxLines = vb::CInt(double(gridHeight) / deltaY);
    const int32_t roundedDeltaY = vb::CLng(deltaY);
    auto& list = geometries();
    // A list that was never reset has no spare entry yet.
    if (list.empty())
        list.push_back(std::make_shared<clsFormData>());
    clsFormData& entry = geometryEntry(int(list.size()) - 1);
    entry.m_lngScrollHeight = gridHeight;
    entry.m_lngScrollLeft = left;
    entry.m_lngScrollwidth = gridWidth;
    entry.m_lngScrollTop = top;
    entry.m_lngDeltaY = roundedDeltaY;
    entry.m_lngDeltaYBem = deltaYBem;
    entry.m_lngDeltaYNest = deltaYNest;
    entry.m_nMaxLines = maxLines;
    entry.m_strName = name;
    list.push_back(std::make_shared<clsFormData>());
}

// The first entry with the name wins, and an unknown name gives 0, the same as a match on the
// first geometry; callers cannot tell the two apart.
int16_t PrintForm::geometryByName(const QString& sName) const
{
    const auto& list = geometries();
    // Written as i + 1 < size to leave out the spare entry at the end; size() - 1 would wrap round
    // to a huge number on an empty list.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i] && list[i]->m_strName == sName)
            return int16_t(i);
    return 0;
}

// The entry is fetched first, so a bad index throws before the page's values change. Without
// withNest, m_lngDeltaYNest keeps what it held before.
void PrintForm::copyGeometry(int16_t index, bool withNest)
{
    const clsFormData& entry = geometryEntry(index);
    m_pag.m_lngScrollLeft = entry.m_lngScrollLeft;
    m_pag.m_lngScrollHeight = entry.m_lngScrollHeight;
    m_pag.m_lngScrollTop = entry.m_lngScrollTop;
    m_pag.m_lngScrollwidth = entry.m_lngScrollwidth;
    m_pag.m_lngDeltaY = entry.m_lngDeltaY;
    m_pag.m_lngDeltaYBem = entry.m_lngDeltaYBem;
    m_pag.m_nAnzLines = entry.m_nMaxLines;
    if (withNest)
        m_pag.m_lngDeltaYNest = entry.m_lngDeltaYNest;
}

// Without a name the part number is the index itself; the language plays no part here, unlike in
// SetAktGridGeom.
void PrintForm::SetAktGridGeomInit(const QString& sName)
{
    copyGeometry(sName.isEmpty() ? m_pag.m_nTeilNr : geometryByName(sName), false);
}

void PrintForm::SetAktGridGeom(const QString& sName)
{
    // This index holds only for dvi_new or when g_bOhneSeitenumbruch is set; otherwise it is
    // replaced by the one worked out from language and part number.
    int16_t index = sName.isEmpty() ? m_pag.m_nTeilNr : geometryByName(sName);
    const auto& lib = foundation::lib<foundation::ReportTypeSettings>();
    if (lib.AktBerTyp.toLower() != u"dvi_new" && !foundation::lib<foundation::PageSwitches>().g_bOhneSeitenumbruch) {
        // The sheets of a report type are listed language by language, each
        // with one geometry per part report.
        if (m_def.m_iMaxAnzahlLanguage == 0)
            m_def.m_iAnzahlForms == 0 ? throw vb::VbError::overflow() : divisionByZero();
        // With 12 forms in 3 languages each language owns 4 entries, so language 2 and part 1 give
        // 12 / 3 * 1 + 1 = 5. Languages count from 1.
        index = vb::CInt(double(m_def.m_iAnzahlForms) / double(m_def.m_iMaxAnzahlLanguage) * double(m_def.m_nLanguage - 1) + double(m_pag.m_nTeilNr));
    }
    copyGeometry(index, true);
}

// Turns a form coordinate into a printer coordinate with the factors from SetupPrinterScale, which
// has to run first. With m_bMitForm the base size factor applies and the user's own shift and
// stretch are left out.
int32_t PrintForm::MapX(int32_t x) const
{
    if (m_view.m_bMitForm)
        return vb::CLng(double(x) * m_view.m_dblPrnXFak * m_view.m_dblGrundXFak + m_def.m_dblPrnXAdd);
    // The user's shift is kept in steps of ten and added after scaling, so the factors do not
    // stretch it. With x 1000, factors 0.5 and 1.1, a user shift of 5 and a fixed addition of 20,
    // the result is 550 + 50 + 20 = 620.
    const int16_t shift = vb::mulInteger(m_def.m_nUserXAdd, 10);
    return vb::CLng(double(x) * m_view.m_dblPrnXFak * m_def.m_dblUserXFak + (double(shift) + m_def.m_dblPrnXAdd));
}

// Vertical counterpart of MapX, with its own factors and shifts. FitFieldText leaves out a row
// whose mapped position is negative.
int32_t PrintForm::MapY(int32_t y) const
{
    if (m_view.m_bMitForm)
        return vb::CLng(double(y) * m_view.m_dblPrnYFak * m_view.m_dblGrundYFak + m_def.m_dblPrnYAdd);
    const int16_t shift = vb::mulInteger(m_def.m_nUserYAdd, 10);
    return vb::CLng(double(y) * m_view.m_dblPrnYFak * m_def.m_dblUserYFak + (double(shift) + m_def.m_dblPrnYAdd));
}

void PrintForm::SetupPrinterScale(double scaleWidth, double scaleHeight)
{
    const double width = vb::CLng(scaleWidth);
    const double height = vb::CLng(scaleHeight);
    // With m_bPrinterDef the factors already set are kept. Otherwise the page is divided by the
    // form size: 11000 across a form of 10000 gives 1.1.
    if (!m_def.m_bPrinterDef) {
        if (m_def.m_lngWidth == 0 || m_def.m_lngFormHeight == 0)
            divisionByZero();
        m_view.m_dblPrnXFak = width / m_def.m_lngWidth;
        m_view.m_dblPrnYFak = height / m_def.m_lngFormHeight;
    }
    // A base size of 0 leaves the earlier factor in place, which also avoids a division by zero.
    if (m_def.m_lngGrundBreite > 0)
        m_view.m_dblGrundXFak = width / m_def.m_lngGrundBreite;
    if (m_def.m_lngGrundHoehe > 0)
        m_view.m_dblGrundYFak = height / m_def.m_lngGrundHoehe;
    // Centring and sideways scrolling belong to the view; SetupScrollbars works the offset out
    // again for the screen.
    m_view.m_lngXOffset = 0;
}

// While all forms are printed, the print size takes the place of the stored zoom, and the setting
// is not read.
void PrintForm::Set_Zoom()
{
    if (m_view.m_bAlleFormenPrint) {
        m_view.m_dblZoom = m_view.m_dblSizePrint;
        return;
    }
    const double zoom = vb::Val(platform::UserSettings().get(zoomApp(), zoomSection(), m_view.m_sFormName, QStringLiteral("1.0")));
    // A setting that is no number (or no usable zoom) would make the form
    // vanish; the form is shown at its own size instead.
    m_view.m_dblZoom = zoom > 0 ? zoom : 1.0;
}

// The size comes in tenths, so 15 means a zoom of 1.5. Every step stands in its own try block: if
// the setting cannot be saved, the form is still zoomed, paginated and painted.
void PrintForm::setSize(double v)
{
    // Paging through the full-page view sets the zoom on every page: the
    // setting is written and the report paginated only when that changes
    // something.
    try {
        platform::UserSettings settings;
        // Str writes a decimal point whatever the locale, which is what Val expects when Set_Zoom
        // reads the setting back.
        const QString zoom = vb::Str(v / 10);
        if (settings.get(zoomApp(), zoomSection(), m_view.m_sFormName) != zoom)
            settings.save(zoomApp(), zoomSection(), m_view.m_sFormName, zoom);
    } catch (const std::exception&) {
    }
    m_view.m_dblZoom = v / 10;
    try {
        Cls();
    } catch (const std::exception&) {
    }
    // Paginated after the zoom is set and before painting, so that paint() works on current pages.
    try {
        if (!paginationCurrent())
            LocFormular(0);
    } catch (const std::exception&) {
    }
    try {
        paint();
    } catch (const std::exception&) {
    }
}

// Loads the picture and zoom of the form named in m_sFormName and prepares pages and scroll bars.
// Failures end in a message to the user, not in an exception, so a caller does not learn of them
// that way.
void PrintForm::LoadForm()
{
    try {
        FormViewAccess::clear(m_view.m_controls.m_picBox);
        // Has to be set before SetupScrollbars is called, which returns at once without it.
        m_formLoad = true;
        m_view.m_picForm = common::MessModule::BildLaden(m_view.m_sFormName);
        Set_Zoom();
        m_view.m_bFormGeladen = true;
        // The pages numbered when the report was opened still hold unless
        // something they depend on changed since.
        if (!paginationCurrent())
            LocFormular(0);
        SetupScrollbars();
        const QColor back = foundation::lib<foundation::FormSheetState>().g_bModernDesign ? QColor(204, 218, 226) : QColor(Qt::lightGray);
        FormViewAccess::set(m_view.m_controls.m_picBox, "BackColor", back);
    } catch (const std::exception& e) {
        // A VbError carries its own description, which is preferred; other exceptions only offer
        // what().
        QString description = QString::fromUtf8(e.what());
        if (const auto* vbError = dynamic_cast<const vb::VbError*>(&e))
            description = vbError->description();
        m_prompter.message(platform::ResourceModule::ResText(kTextBildFehlt) + m_view.m_sFormName + QStringLiteral("( ") +
                           description + QStringLiteral(" ) "),
                           QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
    }
}

double PrintForm::boxWidth() const { return FormViewAccess::twipsWidth(m_view.m_controls.m_picBox); }
double PrintForm::boxHeight() const { return FormViewAccess::twipsHeight(m_view.m_controls.m_picBox); }

void PrintForm::SetupScrollbars()
{
    if (!m_formLoad)
        return;
    try {
        // What of the form's height does not fit into the box: 16000 in a box of 10000 leaves 6000
        // to scroll. A form that fits gives 0, and Proz then reports 0 percent. If the box cannot
        // be measured, the former range stays.
        const int32_t range = vb::CLng(double(m_def.m_lngFormHeight) - boxHeight());
        m_view.m_lngMaxScroll = range < 0 ? 0 : range;
    } catch (const std::exception&) {
    }
    // Stays 0 if the box cannot be measured; the code then takes the scroll bar branch with the
    // whole form width as range.
    double width = 0;
    try {
        width = boxWidth();
    } catch (const std::exception&) {
    }
    QObject* bar = m_view.m_controls.m_scrFormHor;
    // A box wider than the form needs no bar, and the form is centred: 14000 against 12000 shifts
    // it by 1000.
    if (width > m_def.m_lngWidth) {
        try {
            m_view.m_lngXOffset = vb::CLng((width - m_def.m_lngWidth) / 2);
        } catch (const std::exception&) {
        }
        try {
            FormViewAccess::set(bar, "visible", false);
        } catch (const std::exception&) {
        }
        return;
    }
    // Each setting stands alone: a bar that refuses one keeps the others.
    const auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    step([&] { FormViewAccess::set(bar, "minimum", 0); });
    // CInt holds at most 32767; a larger difference raises an overflow inside this step, and the
    // bar keeps its former maximum.
    step([&] { FormViewAccess::set(bar, "maximum", vb::CInt(double(m_def.m_lngWidth) - width)); });
    // Both step sizes read back the maximum, so they must follow the line that sets it. A maximum
    // of 1000 gives steps of 20 and 200.
    step([&] { FormViewAccess::set(bar, "singleStep", vb::CInt(FormViewAccess::getInt(bar, "maximum") / 50.0)); });
    step([&] { FormViewAccess::set(bar, "pageStep", vb::CInt(FormViewAccess::getInt(bar, "maximum") / 5.0)); });
    // Negative, since moving the bar to the right moves the form to the left; HorScroll uses the
    // same sign.
    step([&] { m_view.m_lngXOffset = -FormViewAccess::getInt(bar, "value"); });
    step([&] { FormViewAccess::set(bar, "visible", true); });
}

// m_bScrolling is true only while this call paints. It is cleared before an exception is passed
// on, as the form would otherwise stay in scrolling mode.
void PrintForm::Scroll(int16_t nPro)
{
    m_view.m_bScrolling = true;
    try {
        setScrollPercent(nPro);
        paint();
    } catch (...) {
        m_view.m_bScrolling = false;
        throw;
    }
    m_view.m_bScrolling = false;
}

// 50 percent of a range of 6000 gives an offset of -3000. The range comes from SetupScrollbars;
// while it is 0, every percentage gives 0.
void PrintForm::setScrollPercent(int16_t nPro) { m_view.m_lngScrollOffset = vb::CLng(-(double(nPro) / 100.0 * double(m_view.m_lngMaxScroll))); }

// Unlike in Scroll, nPro is no percentage here but the distance itself, and painting errors are
// swallowed.
void PrintForm::HorScroll(int16_t nPro)
{
    m_view.m_bScrolling = true;
    m_view.m_lngXOffset = -int32_t(nPro);
    try {
        paint();
    } catch (const std::exception&) {
    }
    m_view.m_bScrolling = false;
}

// Reverses setScrollPercent: an offset of -3000 in a range of 6000 gives 50. The check on the
// range prevents a division by zero for a form that fits into its box.
int16_t PrintForm::Proz() const
{
    if (m_def.m_lngFormHeight <= 0 || m_view.m_lngMaxScroll == 0)
        return 0;
    return vb::CInt(-double(m_view.m_lngScrollOffset) * 100.0 / double(m_view.m_lngMaxScroll));
}

// An empty text only switches the mode off: the old text and position stay stored and nothing is
// repainted. Otherwise text and position are set before paint(), so the repaint already has them.
void PrintForm::SetTestMode(const QString& sStr, float sngX, float sngY)
{
    if (sStr.isEmpty()) {
        m_view.m_bTestText = false;
        return;
    }
    m_view.m_bTestText = true;
    m_view.m_sTestText = sStr;
    m_view.m_lngTestX = vb::CLng(sngX);
    m_view.m_lngTestY = vb::CLng(sngY);
    paint();
}

}  // namespace zarp::printform
