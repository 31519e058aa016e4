/*
 * Feeds measured values into an ordered sample and has a chart object draw that sample into a
 * picture box, driving both through calls by member name. The base class owns the two objects and
 * keeps the box and the limits; the derived classes fill the sample and pass limits straight to
 * the chart. New values and limits appear in the box only at the next Display(), which takes the
 * box's size and device context each time. The histogram also reads its look from the user
 * settings when constructed, writes it back when destroyed, and changes it on a right click.
 */
#include "reportlib/values/ui/ChartDisplay.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/UserSettings.h"
#include "platform/vb/Conversions.h"
#include "reportlib/values/ui/PictureBox.h"

namespace zarp::values {

using com::MemberKind;
using vb::Variant;

namespace {
const QString kApp = QStringLiteral("HXMESS");
const QString kSection = QStringLiteral("GRAFTAB");
struct LookKey {
    const char* key;
    const char* member;
};
// The constructor of DisplayHisto loads by this table and its destructor saves by it, so each
// setting returns to the property it came from.
constexpr LookKey kLook[] = {{"HISTOAPPEARANCE", "Appearance"}, {"HISTOSTYLE", "BackplaneStyle"}, {"HISTOORIENTATION", "Orientation"}};

void let(com::ComObject& o, const char* member, const Variant& v) { o.invoke(QString::fromLatin1(member), MemberKind::PropertyLet, {v}); }
}  // namespace

ChartDisplay::ChartDisplay(const char* chartProgId)
{
    m_chart = com::createObject(QString::fromLatin1(chartProgId));
    m_sample = com::createObject(QStringLiteral("HxStatSample.OrderedSample"));
    m_chart->invoke(u"OrderedSample", MemberKind::PropertySet, {Variant(Variant::ObjectRef(m_sample))});
}

ChartDisplay::~ChartDisplay() = default;

void ChartDisplay::setPicBox(PictureBox* box)
{
    // The old box is let go first; otherwise its clicks would still reach this display, and
    // setting the same box twice would handle each click twice.
    if (m_picBox)
        disconnect(m_picBox, nullptr, this, nullptr);
    m_picBox = box;
    if (!box)
        return;
    // clicked carries no button, so the one from the preceding mouseDown is kept for it.
    connect(box, &PictureBox::mouseDown, this, [this](int b) { m_button = b; });
    connect(box, &PictureBox::clicked, this, [this] {
        // Only a click of the right button asks for a look change.
        if (!(m_button & 2))
            return;
        int16_t selection = -1;
        if (GrafConfig)
            GrafConfig(selection);
        onGrafConfig(selection);
    });
}

void ChartDisplay::openUpper()
{
    m_otoffen = true;
    let(*m_chart, "USpecLimit", Variant());
}

void ChartDisplay::openLower()
{
    m_utoffen = true;
    let(*m_chart, "LSpecLimit", Variant());
}

int32_t ChartDisplay::count() const { return m_sample->invoke(u"Count", MemberKind::PropertyGet).toLong(); }

void ChartDisplay::insert(double x) { m_sample->invoke(u"Insert", MemberKind::Method, {Variant(x)}); }

void ChartDisplay::eraseAll()
{
    const int32_t n = count();
    if (n > 0)
        m_sample->invoke(u"Erase", MemberKind::Method, {Variant(int32_t(0)), Variant(n)});
}

// Each step runs through a wrapper with two behaviours. For the histogram an exception leaves the
// step and ends the drawing in the outer catch; for the value chart it is swallowed and the next
// step runs. If count() fails there, n stays 0 and the box is just cleared.
void ChartDisplay::Display()
{
    auto step = [this](auto&& f) {
        if (stopAtFirstFailure()) {
            f();
            return;
        }
        try {
            f();
        } catch (...) {
        }
    };
    try {
        int32_t n = 0;
        step([&] { n = count(); });
        if (n == 0) {
            if (m_picBox)
                m_picBox->Cls();
            return;
        }
        // Small samples get coarser settings: 2 values give class limit 1 and 3 marks, 5 values
        // give -3 and 3, 7 values give -5 and 5.
        const int16_t classLimit = n <= 2 ? 1 : n <= 6 ? -3 : -5;
        const int16_t marks = n <= 6 ? 3 : 5;
        step([&] { let(*m_chart, "ClassLimit", Variant(classLimit)); });
        step([&] { let(*m_chart, "ScaleMarks", Variant(marks)); });
        if (!m_picBox)
            return;
        m_picBox->Cls();
        step([&] { let(*m_chart, "Left", Variant(0.0)); });
        step([&] { let(*m_chart, "Top", Variant(0.0)); });
        step([&] { let(*m_chart, "Width", Variant(double(m_picBox->scaleWidth()))); });
        step([&] { let(*m_chart, "Height", Variant(double(m_picBox->scaleHeight()))); });
        step([&] { let(*m_chart, "hdc", Variant(int32_t(m_picBox->hdc()))); });
        step([&] { m_chart->invoke(u"Paint", MemberKind::Method); });
        m_picBox->update();
    } catch (...) {
        // the histogram ends silently at its first failure
    }
}

// --- value chart ------------------------------------------------------------------

DisplayRegel::DisplayRegel() : ChartDisplay("HxStatGraph.CValueChart")
{
    let(*m_chart, "DisplayLength", Variant(int32_t(25)));
    let(*m_chart, "DisplayStart", Variant(int32_t(0)));
    let(*m_chart, "Columns", Variant(int32_t(5)));
}

DisplayRegel::~DisplayRegel()
{
    // The sample is detached from the chart before both are released; an exception must not leave
    // a destructor.
    try {
        m_chart->invoke(u"OrderedSample", MemberKind::PropertySet, {Variant()});
    } catch (...) {
    }
}

void DisplayRegel::Add(double x)
{
    try {
        insert(x);
    } catch (...) {
    }
}

void DisplayRegel::Clear()
{
    // A failed erase is swallowed so that the box and the chart's limits are still cleared. The
    // stored m_ut and m_ot keep their numbers.
    try {
        eraseAll();
    } catch (...) {
    }
    if (m_picBox)
        m_picBox->Cls();
    let(*m_chart, "LSpecLimit", Variant());
    let(*m_chart, "USpecLimit", Variant());
}

void DisplayRegel::setUt(double v)
{
    m_ut = v;
    m_utoffen = false;
    let(*m_chart, "LSpecLimit", Variant(v));
}

void DisplayRegel::setOt(double v)
{
    m_ot = v;
    m_otoffen = false;
    let(*m_chart, "USpecLimit", Variant(v));
}

void DisplayRegel::setSoll(double v)
{
    m_soll = v;
    let(*m_chart, "MeanLine", Variant(v));
}

void DisplayRegel::setSkip(const Variant& v) { let(*m_chart, "DisplayList", v); }

// --- histogram --------------------------------------------------------------------

DisplayHisto::DisplayHisto() : ChartDisplay("HxStatGraph.CHistogram")
{
    platform::UserSettings settings;
    for (const LookKey& k : kLook) {
        const QString text = settings.get(kApp, kSection, QString::fromLatin1(k.key), QString());
        // Text that is not numeric in the C locale counts as 0. Each property has its own try, so
        // one the chart refuses does not keep the others from being set.
        const int16_t value = vb::IsNumeric(text, QLocale::c()) ? int16_t(vb::Val(text)) : int16_t(0);
        try {
            let(*m_chart, k.member, Variant(value));
        } catch (...) {
        }
    }
}

DisplayHisto::~DisplayHisto()
{
    try {
        platform::UserSettings settings;
        for (const LookKey& k : kLook)
            settings.save(kApp, kSection, QString::fromLatin1(k.key), QString::number(lookValue(k.member)));
    } catch (...) {
    }
}

int32_t DisplayHisto::lookValue(const char* member) const
{
    return m_chart->invoke(QString::fromLatin1(member), MemberKind::PropertyGet).toLong();
}

void DisplayHisto::Add(double x) { insert(x); }

void DisplayHisto::Clear()
{
    // While m_suppress is set, the two setters store the same numbers again and mark both sides as
    // not open, without touching the chart. A failure in eraseAll() reaches the caller before the
    // box is cleared.
    m_suppress = true;
    setUt(m_ut);
    setOt(m_ot);
    m_suppress = false;
    eraseAll();
    if (m_picBox)
        m_picBox->Cls();
}

void DisplayHisto::setUt(double v)
{
    m_ut = v;
    m_utoffen = false;
    if (!m_suppress)
        let(*m_chart, "LSpecLimit", Variant(v));
}

void DisplayHisto::setOt(double v)
{
    m_ot = v;
    m_otoffen = false;
    if (!m_suppress)
        let(*m_chart, "USpecLimit", Variant(v));
}

void DisplayHisto::onGrafConfig(int16_t selection)
{
    // Only 0 and 1 are swapped; any other value of the property is left alone. A selection of -1
    // means nothing was chosen and skips the redraw.
    auto toggle = [this](const char* member) {
        const int32_t v = lookValue(member);
        if (v == 0 || v == 1)
            let(*m_chart, member, Variant(int16_t(1 - v)));
    };
    switch (selection) {
    case 0: toggle("BackplaneStyle"); break;
    case 1: toggle("Orientation"); break;
    case 2: toggle("Appearance"); break;
    default: break;
    }
    if (selection != -1) {
        Display();
        if (m_picBox)
            m_picBox->update();
    }
}

}  // namespace zarp::values
