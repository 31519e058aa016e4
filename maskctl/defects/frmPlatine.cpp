/*
 * Runs the board form without a window of its own: it loads a board's pictures, zoom and
 * calibration, turns component coordinates into twips, and paints picture and red markers into a
 * kept image. GetPixelX and GetPixelY do the mapping for marking, frame selection and search
 * alike, from the shared side, scroll, zoom and calibration state. Components picked by frame or
 * search fill the list and the detail view, and from there go to the defect list, which is read
 * back by name. resize must have run before anything can be drawn, because it creates the image.
 */
#include "maskctl/defects/frmPlatine.h"

#include "common/MessModuleDocuments.h"
#include "common/csvSep.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"

#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zarp::mask::defects {

using platform::Prompter;
using platform::ResourceModule::ResText;
using vb::step;

namespace {

const QString kApp = QStringLiteral("HXMESS");
// Indexed by KalField, so the order must follow that enum; otherwise a factor would be stored
// under the key of an offset.
const char* const kKalKeys[frmPlatine::KalFieldCount] = {"XFAK", "XOFF", "YFAK", "YOFF", "XOFF2", "XFAK2"};

namespace txt {
constexpr int32_t LoadFailed = 1031, X = 1032, Y = 1033, NoComponents = 1171;
}

constexpr int32_t kTextKalNotSaved = 2020;     // "The calibration of the board %1 was not saved."
constexpr int32_t kTextStoreLocked = 2021;     // another program keeps the settings file %1 locked
constexpr int32_t kTextStoreNotWritten = 2022;  // "The settings file %1 cannot be written."

/// A number as a single: one beyond its range is the runtime's overflow.
float toSingle(double v)
{
    // The finite test is needed besides the range test, because NaN compares false with everything
    // and would slip through.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        throw vb::VbError::overflow();
    return float(v);
}

/// Board data is written with a point; a comma typed on a German keyboard
/// means the same.
double readDecimal(const QString& text)
{
    // Val stops at a comma, so "0,25" would read as 0 without the replacement.
    QString t = text;
    t.replace(u',', u'.');
    return vb::Val(t);
}

float divide(float a, float b)
{
    // Zero by zero counts as overflow, another number by zero as error 11. A quotient too large
    // for a float becomes infinity, which toSingle turns into overflow.
    if (b == 0.0f)
        throw a == 0.0f ? vb::VbError::overflow() : vb::VbError(11, QStringLiteral("Division by zero"));
    return toSingle(double(a / b));
}

/// A single with up to seven significant digits in the user's number format.
QString singleText(float v) { return vb::formatNumber(QString::number(double(v), 'g', 7).toDouble()); }

const QColor kRed(255, 0, 0);

}  // namespace

// --- flat ranges ------------------------------------------------------------------

bool FlatRange::setValue(int32_t v)
{
    // A refused value leaves the old one in place, and the callers decide by the result whether to
    // ignore it or raise an error.
    if (!accepts(v))
        return false;
    value = v;
    return true;
}

bool FlatRange::setMax(double v)
{
    if (!std::isfinite(v) || v < -32768.5 || v > 32767.5)
        return false;
    // The clamp sorts the bounds first, since std::clamp needs the low one first. With min 1 and a
    // new max of 300, a value of 800 becomes 300; with a new max of -500, a value of 1 stays.
    max = vb::CInt(v);
    // A bar whose range shrinks below its value moves the value with it.
    if (!accepts(value))
        value = std::clamp(value, std::min(min, max), std::max(min, max));
    return true;
}

bool FlatRange::setSmallChange(double v)
{
    if (!std::isfinite(v) || v < 0.5 || v > 32767.5)
        return false;
    smallChange = vb::CInt(v);
    return true;
}

bool FlatRange::setLargeChange(double v)
{
    if (!std::isfinite(v) || v < 0.5 || v > 32767.5)
        return false;
    largeChange = vb::CInt(v);
    return true;
}

// --- construction --------------------------------------------------------------------

frmPlatine::frmPlatine(platform::Prompter& prompter) : m_prompter(prompter), m_Punkte(size_t(4001)) {}

frmPlatine::~frmPlatine() = default;

namespace {
frmPlatine::ModalShower& modalShower()
{
    // A static inside the function is ready at the first call, whichever of setModalShower and
    // showModal comes first.
    static frmPlatine::ModalShower shower = nullptr;
    return shower;
}
}  // namespace

void frmPlatine::setModalShower(ModalShower shower) { modalShower() = shower; }

void frmPlatine::showModal()
{
    m_visible = true;
    if (modalShower())
        modalShower()(*this);
    m_visible = false;
}

void frmPlatine::changed()
{
    if (m_changed)
        m_changed();
}

platform::UserSettings& frmPlatine::settings() const
{
    // One settings object is shared by all forms and created on first use, which also lets const
    // methods such as SaveKal write through it.
    static platform::UserSettings user;
    return user;
}

void frmPlatine::showError(const QString& description) const { m_prompter.message(description, QString(), Prompter::Buttons::OkOnly); }

// --- points -------------------------------------------------------------------------------

void frmPlatine::AddPunkt(const QString& sStr)
{
    // Points after the 3991st are dropped without a message, which keeps the index below inside
    // the 4001 slots made by the constructor.
    if (m_iAnzahl > kMaxPunkte - 1)
        return;
    // Items count from 0, as setKalStr shows; a point record is read from item 1 on and its item 0
    // is passed over.
    common::csvSep items;
    items.setQuellstring(sStr);
    Punkt& p = m_Punkte[size_t(m_iAnzahl)];
    // An item that does not fit its field leaves the field as it was.
    p.sBauteil = items.varis(1);
    step([&] { p.sngX = toSingle(vb::Val(items.varis(2))); });
    step([&] { p.sngY = toSingle(vb::Val(items.varis(3))); });
    step([&] { p.iWinkel = vb::CInt(vb::Val(items.varis(4))); });
    p.sMrp = items.varis(5);
    p.sBez = items.varis(6);
    step([&] { p.iSeite = vb::CInt(vb::Val(items.varis(7))); });
    p.sFehlFo = items.varis(8);
    ++m_iAnzahl;
    // From the first point on, mouseMove and FindPunkt may move the selection frames; Clear does
    // not take this back.
    m_bHatPunkte = true;
    changed();
}

int frmPlatine::findName(const QString& name) const
{
    // The comparison is exact, including case, and the first of several equal names wins. Slots
    // beyond m_iAnzahl may hold points from before a Clear and must not be searched.
    for (int i = 0; i < m_iAnzahl; ++i)
        if (m_Punkte[size_t(i)].sBauteil == name)
            return i;
    return -1;
}

// --- transform and drawing -----------------------------------------------------------

float frmPlatine::GetPixelX(int i) const
{
    // Each intermediate result is narrowed to a float, so an overflow is raised at the step where
    // it arises.
    const Punkt& p = m_Punkte[size_t(i)];
    float x;
    if (m_iSeite == 1) {
        // The solder side is the mirror image: its x runs from the far edge.
        const float rest = toSingle(double(float(m_lngBildX) - m_sngXOff) - double(m_sngXOff2));
        // With picture width 10000, offsets 200 and 300, factor 100, second factor 50 and x 5:
        // 9500 / 100 = 95, plus 5 is 100, times 50 is 5000, plus 200 is 5200 before scroll and
        // zoom. A factor of 0 raises an error here, so callers have to expect one.
        x = toSingle(double(divide(rest, m_sngXFak)) + double(p.sngX));
        x = toSingle(double(x) * double(m_sngXFak2));
        x = toSingle(double(m_sngXOff) + double(x) + double(m_sngScrollX));
    } else {
        // With x 20, factor 100, offset 200 and scroll -1 the sum is 2199; at zoom 0.5 the result
        // is 1099.5.
        x = toSingle(double(p.sngX) * double(m_sngXFak));
        x = toSingle(double(m_sngXOff) + double(x) + double(m_sngScrollX));
    }
    // Scroll is added before the zoom is applied. DrawBild scales its scroll offset by the zoom in
    // the same way; change both together, or the markers drift off the picture.
    return toSingle(double(x) * m_dblZoom);
}

float frmPlatine::GetPixelY(int i) const
{
    const Punkt& p = m_Punkte[size_t(i)];
    // Board y grows upward, the view's downward.
    float y = toSingle(double(m_sngYFak) * double(p.sngY));
    // With picture height 8000, factor 100 and y 30 the point lies at 8000 - 3000 = 5000 from the
    // top, before offset and scroll.
    y = toSingle(double(m_lngBildY) - double(y));
    y = toSingle(double(y) + double(m_sngYOff));
    y = toSingle(double(y) + double(m_sngScrollY));
    return toSingle(double(y) * m_dblZoom);
}

void frmPlatine::DrawBild()
{
    const QImage& pic = m_iSeite == 1 ? m_picL : m_picB;
    if (pic.isNull() || m_canvas.isNull())
        return;
    // White removes the old markers and also covers the area that a small or scrolled picture
    // leaves free.
    m_canvas.fill(Qt::white);
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // From here on the painter takes twips: 150 twips become 10 pixels.
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    const QRectF target(double(m_sngScrollX) * m_dblZoom, double(m_sngScrollY) * m_dblZoom, m_lngBildX * m_dblZoom, m_lngBildY * m_dblZoom);
    painter.drawImage(target, pic);
    changed();
}

void frmPlatine::fillBox(float px, float py, int32_t size)
{
    // Opens a painter for a single box, as FindPunkt needs it. Loops open one painter themselves
    // and use the other overload.
    QPainter painter;
    if (beginCanvas(painter))
        fillBox(painter, px, py, size);
}

bool frmPlatine::beginCanvas(QPainter& painter)
{
    // An image takes one painter at a time, so callers must not hold this painter while they call
    // DrawBild.
    if (m_canvas.isNull() || !painter.begin(&m_canvas))
        return false;
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    return true;
}

// The point is the upper left corner of the box, not its centre; 50 twips are a little over 3
// pixels.
void frmPlatine::fillBox(QPainter& painter, float px, float py, int32_t size) { painter.fillRect(QRectF(double(px), double(py), size, size), kRed); }

void frmPlatine::ShowPunkte()
{
    QPainter painter;
    const bool drawing = beginCanvas(painter);
    for (int i = 0; i < m_iAnzahl; ++i) {
        if (m_Punkte[size_t(i)].iSeite != m_iSeite)
            continue;
        // Computed even when there is no image to draw on, so a calibration that cannot be applied
        // still raises its error for btnTest to show.
        const float px = GetPixelX(i), py = GetPixelY(i);
        if (drawing)
            fillBox(painter, px, py, 50);
    }
    changed();
}

// --- loading and calibration ------------------------------------------------------------

void frmPlatine::LoadBild(const QString& sPfad, const QString& sStr, const QString& sKennung)
{
    // A failure in this block ends the loading with a message. The parts after it run in steps of
    // their own, so a missing solder side or a bad calibration value does not keep the board from
    // showing.
    try {
        const double z = readDecimal(settings().get(kApp, sStr, QStringLiteral("ZOOM"), QStringLiteral("1")));
        // Text that is no number also reads as 0 and so means full size.
        m_dblZoom = z == 0 ? 1.0 : z;
        // A stored zoom the slider cannot show would keep the board from
        // loading at every run: it falls back to the full size.
        const double slider = vb::roundHalfEven(m_dblZoom * 10);
        // The clamp keeps the conversion to int32_t in range, and one million is still far outside
        // the slider. A stored 0.5 gives slider 5; a stored 2.5 gives 25, beyond 20, and falls
        // back to zoom 1 and slider 10.
        if (!m_sldZoom.accepts(int32_t(std::clamp(slider, -1e6, 1e6)))) {
            m_dblZoom = 1.0;
            m_sldZoom.value = 10;
        } else {
            m_sldZoom.value = int32_t(slider);
        }
        m_picB = common::MessModule::BildLaden(sPfad + u'\\' + sStr + QStringLiteral("_b") + sKennung);
        m_iSeite = 0;
    } catch (const vb::VbError& e) {
        m_prompter.message(ResText(txt::LoadFailed) + u' ' + e.description() + u' ' + sStr + u' ' + sKennung + u' ' + sPfad, QString(),
                           Prompter::Buttons::OkOnly);
        return;
    }
    step([&] {
        m_picL = common::MessModule::BildLaden(sPfad + u'\\' + sStr + QStringLiteral("_l") + sKennung);
        m_btnSeiteEnabled = !m_picL.isNull();
    });
    step([&] {
        const QImage& pic = m_picB;
        if (pic.isNull())
            return;
        // The natural size in hundredths of a millimetre from the picture's
        // resolution; a picture that names none counts as 96 dpi.
        auto dpi = [](int dotsPerMetre) {
            if (dotsPerMetre <= 0)
                return 96.0;
            // The file keeps whole dots per metre, so 96 dpi arrives as 3780, which is 96.012;
            // values this close to a whole number are snapped to it.
            const double d = dotsPerMetre * 0.0254;
            return std::fabs(d - std::round(d)) < 0.05 ? std::round(d) : d;
        };
        const double w = vb::roundHalfEven(pic.width() * 2540.0 / dpi(pic.dotsPerMeterX()));
        const double h = vb::roundHalfEven(pic.height() * 2540.0 / dpi(pic.dotsPerMeterY()));
        // The kept size is half the hundredths of a millimetre and is drawn as twips at zoom 1:
        // 960 pixels at 96 dpi are 25400, kept as 12700.
        m_lngBildX = vb::CLng(w / 2);
        m_lngBildY = vb::CLng(h / 2);
        if (m_txtBildX.isEmpty())
            m_txtBildX = QString::number(m_lngBildX);
        if (m_txtBildY.isEmpty())
            m_txtBildY = QString::number(m_lngBildY);
    });
    step([&] { DrawBild(); });
    m_details.clear();
    // Set before LoadKal and remembered, because the zoom and the calibration are later saved
    // under this section.
    m_sSection = sStr;
    step([&] { LoadKal(sStr); });
    m_caption = sPfad + u'\\' + sStr + sKennung;
    changed();
}

void frmPlatine::readKalField(KalField f)
{
    // The conversion comes first, so a value out of range throws before the old number is touched.
    // Empty text reads as 0.
    const float v = toSingle(readDecimal(m_kal[f]));
    switch (f) {
    case XFak: m_sngXFak = v; break;
    case XOff: m_sngXOff = v; break;
    case YFak: m_sngYFak = v; break;
    case YOff: m_sngYOff = v; break;
    case XOff2: m_sngXOff2 = v; break;
    case XFak2: m_sngXFak2 = v; break;
    case KalFieldCount: break;
    }
}

float frmPlatine::kalValue(KalField f) const
{
    switch (f) {
    case XFak: return m_sngXFak;
    case XOff: return m_sngXOff;
    case YFak: return m_sngYFak;
    case YOff: return m_sngYOff;
    case XOff2: return m_sngXOff2;
    case XFak2: return m_sngXFak2;
    case KalFieldCount: break;
    }
    return 0;
}

void frmPlatine::LoadKal(const QString& sSection)
{
    // A calibration accepted by setKalStr takes precedence over the stored one.
    if (m_bKalVorgabe)
        return;
    for (const KalField f : {XFak, XFak2, YFak, XOff, XOff2, YOff}) {
        // The text is kept even if it cannot be converted. Each field has its own step, so one bad
        // entry does not stop the others from loading.
        m_kal[f] = settings().get(kApp, sSection, QString::fromLatin1(kKalKeys[f]));
        step([&] { readKalField(f); });
    }
}

platform::SaveOutcome frmPlatine::SaveKal(const QString& sSection) const
{
    // In one save, so that the store never pairs a factor of one
    // calibration with an offset of another.
    QList<QPair<QString, QString>> values;
    // Stores the texts of the fields, not the converted numbers.
    for (int f = 0; f < KalFieldCount; ++f)
        values.append({QString::fromLatin1(kKalKeys[f]), m_kal[size_t(f)]});
    return settings().save(kApp, sSection, values, platform::RegistryStore::kUserLockWait);
}

void frmPlatine::setKalStr(const QString& s)
{
    QString text = s;
    text.replace(u',', u'.');
    common::csvSep items;
    // KalStr writes numbers in the user's format, perhaps with a comma, hence the replacement
    // above. The added ^ closes the last item if the sender left it open.
    items.setQuellstring(text + u'^');
    try {
        // Both factors come before both offsets, unlike in the enum. The order of items 0 to 6
        // must stay the same as the one KalStr writes.
        const std::pair<KalField, int16_t> order[] = {{XFak, 0}, {YFak, 1}, {XOff, 2}, {YOff, 3}};
        for (const auto& [f, item] : order) {
            m_kal[f] = items.varis(item);
            readKalField(f);
        }
        // KalStr writes the colour as a signed number, so it is read as signed and then turned
        // back into the same 32 bits.
        const int32_t colour = vb::CLng(vb::Val(items.varis(4)));
        m_lngFarbe = uint32_t(colour);
        m_kal[XOff2] = items.varis(5);
        readKalField(XOff2);
        m_kal[XFak2] = items.varis(6);
        readKalField(XFak2);
        // Reached after all seven items were read. An error before it leaves the flag as it was,
        // so that a first, faulty string does not block the stored calibration.
        m_bKalVorgabe = true;
    } catch (const vb::VbError&) {
    }
    changed();
}

QString frmPlatine::KalStr() const
{
    if (!m_chkAll || m_closedByBox)
        return {};
    QString s;
    for (const float v : {m_sngXFak, m_sngYFak, m_sngXOff, m_sngYOff})
        s += singleText(v) + u'^';
    s += QString::number(int32_t(m_lngFarbe)) + u'^';
    for (const float v : {m_sngXOff2, m_sngXFak2})
        s += singleText(v) + u'^';
    return s;
}

// --- layout, zoom and scrolling ---------------------------------------------------------

void frmPlatine::resize(int32_t innerWidth, int32_t innerHeight, int32_t sb)
{
    m_fraKal = false;
    Layout& l = m_layout;
    // The control panel keeps its size at the right edge and the view gets the rest. With 12000 by
    // 9000 and bars of 255 the panel starts at 9105, the picture area is 8700 by 8295, and the
    // image 580 by 553 pixels.
    l.fraBedien = QRect(innerWidth - 2895, 0, 2895, 9375);
    l.fraVoll = QRect(0, 0, std::max(0, innerWidth - l.fraBedien.width()), std::max(0, innerHeight));
    l.picVoll = QRect(50, 350, std::max(0, l.fraVoll.width() - 150 - sb), std::max(0, l.fraVoll.height() - 450 - sb));
    // QRect::right() and bottom() name the last position inside the rectangle, so the bars start
    // one further.
    l.scrVert = QRect(l.picVoll.right() + 1, l.picVoll.top(), sb, std::max(0, l.fraVoll.height() - sb - 350));
    l.scrHori = QRect(l.picVoll.left(), l.picVoll.bottom() + 1, l.picVoll.width(), sb);
    const QSize pixels(l.picVoll.width() / kTwipsPerPixel, l.picVoll.height() / kTwipsPerPixel);
    if (m_canvas.size() != pixels) {
        // At least one pixel each way, since an image without area is null and could not be
        // painted. New image memory is not initialised, hence the fill.
        m_canvas = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_canvas.fill(Qt::white);
    }
    // Comes before the drawing because a shrinking range can move the scroll offsets.
    step([this] { setupScrollBars(); });
    step([this] { DrawBild(); });
    if (!m_sPreSelect.isEmpty()) {
        // The pending name waits for this point because FindPunkt compares with the size of the
        // picture area. It is cleared afterwards, so later resizes do not select again.
        const QString name = m_sPreSelect;
        step([&] { FindPunkt(name); });
        m_txtSelNr = name;
        m_sPreSelect.clear();
    }
    changed();
}

void frmPlatine::setupScrollBars()
{
    const int32_t w = m_layout.picVoll.width(), h = m_layout.picVoll.height();
    const auto setup = [](FlatRange& bar, double max) {
        bar.min = 1;
        // A picture 12700 wide in a view of 8700 gives max 4000, small change 400 and large change
        // 1333. If the maximum is refused, the old steps stay too. A picture smaller than the view
        // gives a negative maximum, and the range then runs from it up to 1.
        if (bar.setMax(max)) {
            bar.setSmallChange(vb::roundHalfEven(max) / 10);
            bar.setLargeChange(vb::roundHalfEven(max) / 3);
        }
    };
    // A bar starts at 1 while the offset starts at 0. Comparing with the old values keeps an
    // untouched picture at 0 instead of shifting it by one twip.
    const int32_t oldH = m_scrHori.value, oldV = m_scrVert.value;
    setup(m_scrHori, m_lngBildX * m_dblZoom - w);
    setup(m_scrVert, m_lngBildY * m_dblZoom - h);
    // A bar that moved its value with its range scrolls the picture.
    if (m_scrHori.value != oldH)
        m_sngScrollX = float(-m_scrHori.value);
    if (m_scrVert.value != oldV)
        m_sngScrollY = float(-m_scrVert.value);
}

void frmPlatine::zoomClicked(int32_t sliderValue)
{
    if (!m_sldZoom.setValue(sliderValue))
        return;
    // Cannot be 0, because LoadBild replaces a zero zoom and any the slider does not accept; the
    // division below relies on this.
    const double previous = m_dblZoom;
    m_dblZoom = sliderValue / 10.0;
    step([this] {
        if (!m_canvas.isNull())
            m_canvas.fill(Qt::white);
        DrawBild();
    });
    // QString::number writes a decimal point whatever the locale, and LoadBild reads it back with
    // readDecimal.
    step([this] { settings().save(kApp, m_sSection, QStringLiteral("ZOOM"), QString::number(m_dblZoom, 'g', 15)); });
    const double f = m_dblZoom / previous;
    // The frames keep their size and move their corner with the picture: from zoom 1 to 2 a left
    // edge of 240 goes to 480.
    for (QRect* r : {&m_shShape, &m_shShape2})
        r->moveTo(int(std::lround(r->left() * f)), int(std::lround(r->top() * f)));
    step([this] { setupScrollBars(); });
    changed();
}

void frmPlatine::scrollHorizontal(int32_t value)
{
    // FindPunkt counts on this error: scrolling past the end of a bar ends its search.
    if (!m_scrHori.setValue(value))
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    // Moving the bar forward shifts the picture the other way, so 500 on the bar is an offset of
    // -500.
    m_sngScrollX = float(-value);
    DrawBild();
}

void frmPlatine::scrollVertical(int32_t value)
{
    if (!m_scrVert.setValue(value))
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    m_sngScrollY = float(-value);
    DrawBild();
}

void frmPlatine::switchSide()
{
    m_iSeite = m_iSeite == 0 ? 1 : 0;
    DrawBild();
}

void frmPlatine::btnSeite()
{
    step([this] { switchSide(); });
    changed();
}

// --- selection frame --------------------------------------------------------------------

void frmPlatine::mouseMove(int32_t x, int32_t y)
{
    // After a selection the frame stands still, so that it keeps matching the list and the detail
    // view.
    if (!m_bTrack)
        return;
    if (m_bHatPunkte) {
        for (QRect* r : {&m_shShape, &m_shShape2})
            r->moveTo(x - r->width() / 2, y - r->height() / 2);
    }
    m_lblKoordX = ResText(txt::X) + u' ' + vb::formatNumber(x);
    m_lblKoordY = ResText(txt::Y) + u' ' + vb::formatNumber(y);
    changed();
}

void frmPlatine::mouseRelease(bool leftButton, int32_t, int32_t)
{
    // With a frozen frame, a release of either button just frees it. A left release while the
    // frame follows the mouse takes the components inside.
    if (!leftButton || !m_bTrack) {
        m_bTrack = true;
        return;
    }
    try {
        takeFrame();
    } catch (const vb::VbError& e) {
        showError(e.description());
    }
    changed();
}

void frmPlatine::clearDetails()
{
    // Entry k of m_lstBox and of m_details stand for the same component, so the two are emptied
    // and filled together.
    m_details.clear();
    m_lstBox.clear();
    m_lstBoxIndex = -1;
}

void frmPlatine::takeFrame()
{
    // Removes the markers of the last selection, and must run before beginCanvas because it opens
    // its own painter on the image.
    DrawBild();
    clearDetails();
    const QRect& s = m_shShape;
    QPainter painter;
    const bool drawing = beginCanvas(painter);
    for (int i = 0; i < m_iAnzahl; ++i) {
        const float px = GetPixelX(i), py = GetPixelY(i);
        const Punkt& p = m_Punkte[size_t(i)];
        if (p.iSeite != m_iSeite)
            continue;
        // Strict on every side: a point on the frame's edge is outside.
        if (px > s.left() && px < s.left() + s.width() && py > s.top() && py < s.top() + s.height()) {
            if (drawing)
                fillBox(painter, px, py, 60);
            m_lstBox << p.sBauteil;
            // Positions are passed relative to the frame's corner, which is the origin of the
            // detail view.
            AddDetail(double(px) - s.left(), double(py) - s.top(), p.sBauteil, p.iWinkel, i);
        }
    }
    // Set last, so an error during the mapping leaves the frame following the mouse.
    m_bTrack = false;
}

// --- detail view and component list ------------------------------------------------------

void frmPlatine::AddDetail(double dx, double dy, const QString& sBauteil, int16_t iWinkel, int iIndex)
{
    QColor colour(192, 192, 192);
    // An empty name has no first character to read; it gets a null character and so the grey
    // colour.
    const QChar first = sBauteil.isEmpty() ? QChar() : sBauteil.front();
    if (first == u'I')
        colour = QColor(0, 0, 128);
    else if (first == u'R')
        colour = QColor(0, 128, 0);
    else if (first == u'C')
        colour = QColor(0, 128, 128);
    else if (first == u'D')
        colour = QColor(128, 0, 0);
    // An angle other than the four right ones leaves the box without area, but its entry is still
    // added so that the list and the boxes stay in step.
    QSize size(0, 0);
    if (iWinkel == 0 || iWinkel == 180)
        size = QSize(200, 100);
    else if (iWinkel == 90 || iWinkel == 270)
        size = QSize(100, 200);
    // The detail view enlarges 2.5 times: a point 100 twips inside the frame lies at 250.
    const QPoint at(int(std::lround(2.5 * dx)), int(std::lround(2.5 * dy)));
    m_details.push_back({QRect(at, size), colour, iIndex});
}

void frmPlatine::fillFrom(int index)
{
    const Punkt& p = m_Punkte.at(size_t(index));
    m_txtSelNr = p.sBauteil;
    m_txtSelBez = p.sBez;
    m_txtMrp = p.sMrp;
}

void frmPlatine::lstBoxClick(int entry)
{
    if (entry < 0 || size_t(entry) >= m_details.size())
        return;
    m_lstBoxIndex = entry;
    fillFrom(m_details[size_t(entry)].index);
    changed();
}

void frmPlatine::detailHover(int box)
{
    if (box <= 0 || size_t(box) > m_details.size()) {
        m_txtSelNr.clear();
        m_txtSelBez.clear();
        m_txtMrp.clear();
        changed();
        return;
    }
    // Boxes count from 1 and list entries from 0.
    lstBoxClick(box - 1);
}

void frmPlatine::lstBoxDblClick(int entry)
{
    if (entry < 0 || size_t(entry) >= m_details.size())
        return;
    // Goes by the stored index, so the right component is taken even when names repeat.
    AddFehler(m_details[size_t(entry)].index);
    UpdateFehlerZahl();
    m_bTrack = true;
    changed();
}

void frmPlatine::detailDblClick(int)
{
    if (!m_txtSelNr.isEmpty()) {
        // Works from the name shown, not from the box clicked; a name that is not on the board
        // adds nothing.
        const int i = findName(m_txtSelNr);
        if (i >= 0)
            AddFehler(i);
    }
    UpdateFehlerZahl();
    m_bTrack = true;
    changed();
}

void frmPlatine::detailBackgroundClick()
{
    if (m_txtSelNr.isEmpty())
        return;
    // The name is added as it stands, without a tab and without a lookup; GetFehlerDaten accepts
    // such entries.
    m_lstFehler << m_txtSelNr;
    UpdateFehlerZahl();
    changed();
}

// --- defect list ----------------------------------------------------------------------------

void frmPlatine::AddFehler(int iIndex)
{
    const Punkt& p = m_Punkte[size_t(iIndex)];
    // The tab separates the name from the description, and GetFehlerDaten cuts there to find the
    // component again.
    m_lstFehler << p.sBauteil + u'\t' + p.sBez;
}

// Selects the last entry, or -1 when the list is empty, so repeated btnRueck calls remove entries
// from the end.
void frmPlatine::UpdateFehlerZahl() { m_lstFehlerIndex = int(m_lstFehler.size()) - 1; }

void frmPlatine::btnRueck()
{
    // selectFehler stores any number unchecked, so the range is tested here.
    if (m_lstFehlerIndex >= 0 && m_lstFehlerIndex < m_lstFehler.size())
        m_lstFehler.removeAt(m_lstFehlerIndex);
    UpdateFehlerZahl();
    changed();
}

void frmPlatine::btnCancel()
{
    m_lstFehler.clear();
    UpdateFehlerZahl();
    m_visible = false;
}

void frmPlatine::closeBox()
{
    btnCancel();
    // Makes KalStr return nothing as well, which btnCancel alone does not do.
    m_closedByBox = true;
}

QString frmPlatine::GetFehlerDaten(int nNr) const
{
    if (nNr < 0 || nNr >= m_lstFehler.size())
        return {};
    const QString& entry = m_lstFehler.at(nNr);
    const qsizetype tab = entry.indexOf(u'\t');
    const int i = findName(tab < 0 ? entry : entry.left(tab));
    if (i < 0)
        return {};
    const Punkt& p = m_Punkte[size_t(i)];
    // A component R12 with description Res, m_sMrp 47 and m_sFehlFo F3 gives "R12^Res^47^^F3^";
    // the fourth item stays empty.
    return p.sBauteil + u'^' + p.sBez + u'^' + p.sMrp + QStringLiteral("^^") + p.sFehlFo + u'^';
}

// --- calibration frame --------------------------------------------------------------------

void frmPlatine::btnKal()
{
    if (!m_btnKalEnabled)
        return;
    m_fraKal = true;
    changed();
}

void frmPlatine::btnTest()
{
    // Puts the typed fields into effect without saving them. A field that cannot be converted
    // keeps its former number.
    for (int f = 0; f < KalFieldCount; ++f)
        step([&] { readKalField(KalField(f)); });
    if (!m_canvas.isNull())
        m_canvas.fill(Qt::white);
    DrawBild();
    try {
        ShowPunkte();
    } catch (const vb::VbError& e) {
        showError(e.description());
    }
    changed();
}

void frmPlatine::colourChosen(std::optional<uint32_t> bgr)
{
    if (bgr)
        m_lngFarbe = *bgr;
    changed();
}

void frmPlatine::btnKalOk()
{
    // A calibration that did not reach the store keeps the calibration frame
    // open with the fields as typed, so that the user can save again.
    if (const platform::SaveOutcome saved = SaveKal(m_sSection); !saved) {
        m_prompter.message(saved.message(ResText(kTextKalNotSaved).replace(QStringLiteral("%1"), m_sSection), ResText(kTextStoreLocked),
                                         ResText(kTextStoreNotWritten)),
                           QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        changed();
        return;
    }
    m_fraKal = false;
    changed();
}

void frmPlatine::btnKalCancel()
{
    step([this] { LoadKal(m_sSection); });
    m_fraKal = false;
    changed();
}

// --- search ----------------------------------------------------------------------------------

int16_t frmPlatine::FindPunkt(const QString& sName)
{
    try {
        const int i = findName(sName);
        if (i < 0)
            return 0;
        const Punkt& p = m_Punkte[size_t(i)];
        // Either way the picture is redrawn, which removes old markers; switchSide does so after
        // changing the side.
        if (p.iSeite == m_iSeite)
            DrawBild();
        else
            switchSide();
        if (m_processEvents)
            m_processEvents();
        clearDetails();
        m_lstBox << p.sBauteil;
        float px = 0, py = 0;
        // Each pass corrects one direction by one step, x before y, and maps again. In a view 8700
        // wide, a point at 12500 with zoom 1 and bar 1 moves to 10500 and then 8500, if the bar
        // reaches 4001. After ten scrolls without success the search gives up.
        for (int check = 1;; ++check) {
            px = GetPixelX(i);
            py = GetPixelY(i);
            if (px < 0)
                scrollHorizontal(m_scrHori.value - 2000);
            else if (px > m_layout.picVoll.width())
                scrollHorizontal(m_scrHori.value + 2000);
            else if (py < 0)
                scrollVertical(m_scrVert.value - 3000);
            else if (py > m_layout.picVoll.height())
                scrollVertical(m_scrVert.value + 2000);
            else
                break;
            if (check == 10)
                return 0;
        }
        if (m_processEvents)
            m_processEvents();
        // Drawn after the last scroll, because each scroll repaints the picture and would wipe the
        // marker.
        fillBox(px, py, 50);
        AddDetail(double(p.sngX), double(p.sngY), p.sBauteil, p.iWinkel, i);
        if (m_bHatPunkte) {
            const QPoint centre(int(std::lround(px)), int(std::lround(py)));
            for (QRect* r : {&m_shShape, &m_shShape2})
                r->moveTo(centre.x() - r->width() / 2, centre.y() - r->height() / 2);
        }
        m_lblKoordX = ResText(txt::X) + u' ' + vb::formatNumber(double(px));
        m_lblKoordY = ResText(txt::Y) + u' ' + vb::formatNumber(double(py));
        // Freezes the frame on the component found, so the next mouse move does not carry it away.
        m_bTrack = false;
        m_txtSelBez = p.sBez;
        m_txtMrp = p.sMrp;
        changed();
        return -1;
    } catch (...) {
        // A failed scroll or mapping counts as not found. What was already scrolled or cleared
        // stays so, and the window has to be told.
        changed();
        return 0;
    }
}

void frmPlatine::btnSuche()
{
    // FindPunkt returns before drawing when the name is unknown, so old markers are removed here.
    step([this] { DrawBild(); });
    m_txtSelBez.clear();
    m_txtMrp.clear();
    if (FindPunkt(m_txtSelNr) != -1)
        m_txtMrp = ResText(txt::NoComponents);
    changed();
}

}  // namespace zarp::mask::defects
