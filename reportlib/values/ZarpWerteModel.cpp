// The entry model: loading, the grid for one characteristic, the raw value,
// the column charts, accept and cancel.
#include "reportlib/values/ZarpWerteModel.h"

#include "reportlib/model/PrintNumbers.h"

#include "common/CommonState.h"
#include "platform/gauge/GaugeServer.h"
#include "reportlib/foundation/SettingsSave.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/values/WerteMask.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace zarp::values {

using platform::ResourceModule::ResText;
using vb::step;

namespace {
// A logical inch has 1440 twips and 96 pixels, which gives 15.
constexpr int kTwipsPerPixel = 15;
const QString kMaskName = QStringLiteral("Meßwerte");

// An event may carry fewer arguments than its handler reads; a missing one counts as 0 here and as
// empty text in argString, so no index runs past the list.
int16_t argInt(const com::Args& a, size_t i) { return i < a.size() ? a[i].toInteger() : int16_t(0); }
QString argString(const com::Args& a, size_t i) { return i < a.size() ? a[i].toString() : QString(); }

/// A cell that takes part in charts and means: not empty and a number
/// ("," read as ".").
bool numericCell(const QString& s) { return !s.trimmed().isEmpty() && vb::IsNumeric(common::MessModule::KommaZuPunkt(s), QLocale::c()); }

/// nominal + deviation as the limits show it: three decimals, read back.
double limitOf(double nominal, double deviation) { return common::MessModule::ZahlWert(common::MessModule::FormatWert(nominal + deviation, QStringLiteral("###0.000"))); }

int screenTwips()
{
    // Without a primary screen the width falls back to 1400 pixels, that is 21000 twips, so
    // placeGrid still has a width to work with.
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->availableGeometry().width() : 1400) * kTwipsPerPixel;
}
}  // namespace

// Column widths follow the window's font, which is the application's.
int ZarpWerteModel::textWidth(const QString& s) { return QFontMetrics(QGuiApplication::font()).horizontalAdvance(s) * kTwipsPerPixel; }

// --- creation and loading ---------------------------------------------------------

ZarpWerteModel::ZarpWerteModel(const Options& options, platform::Prompter& prompter, std::unique_ptr<platform::gauge::IGaugeServer> server,
                               QObject* parent)
    : QObject(parent), m_prompter(prompter), m_options(options), m_server(std::move(server))
{
    // The timer is a child of this object, which deletes it. It is set up here but not started:
    // setAutoSave and setInterval decide whether it ticks.
    m_timer = new QTimer(this);
    m_timer->setInterval(30000);
    connect(m_timer, &QTimer::timeout, this, &ZarpWerteModel::TimerAutoSave_Timer);

    m_controls.caption = ResText(2058);
    m_controls.optionnavText = {ResText(2164), ResText(2165)};
    step([&] { m_controls.txtOt = ResText(1614); });
    step([&] { m_controls.txtUt = ResText(1615); });
    step([&] { m_mask = WerteMask::create(); });
    if (m_mask)
        m_mask->onEvents([this](const QString& name, com::Args& args) { maskEvent(name, args); });
    step([&] { setUpGauge(); });
    if (m_mask) {
        step([&] { m_mask->setNav(true); });
        step([&] { m_mask->setNavTyp(m_controls.optionnav[0] ? -1 : 0); });
    }
    // Selecting the second choice goes through its click reaction, so m_nNav and the grid editor
    // learn of it along with the two option flags.
    if (!m_controls.optionnav[0]) {
        m_controls.optionnav[1] = true;
        Optionnav_Click(1);
    } else {
        m_controls.optionnav[1] = false;
    }
    if (m_mask) {
        step([&] { m_mask->setMessWertErfassung(true); });
        step([&] { m_mask->setBerichtstyp(m_options.berichtsTyp); });
        step([&] { m_mask->setSetOKNOK(m_options.okNokTexte); });
    }
    // The default number of cavities, through the box's own rule: a default
    // that changes the box is remembered like a typed size.
    showStp(valuesState().AnzahlNester);
    readGaugeSettings();
}

ZarpWerteModel::~ZarpWerteModel()
{
    // No tick may ask the mask for rows once the teardown below has begun.
    step([&] { m_timer->stop(); });
    if (m_mask)
        step([&] { m_mask->ClearMask(); });
    // Stand-alone mode leaves out the Close call; the server object itself is released just below
    // in either case.
    if (m_server && !m_options.standAlone)
        step([&] { m_server->Close(); });
    m_server.reset();
    if (m_mask) {
        step([&] { m_mask->setGridModeSeven(false); });
        step([&] { m_mask->setMessWertErfassung(false); });
        step([&] { m_mask->setMUX(false); });
    }
    m_bewertung.clear();
    // Released in the destructor's body, while the model's other members still exist, because the
    // mask holds a callback that points to this object. Its flags are set back first, since they
    // need the mask alive.
    m_mask.reset();
}

// --- inputs -----------------------------------------------------------------------

void ZarpWerteModel::setAutoSave(int16_t mode)
{
    // Any value but 0 switches auto-save on, so -1 for True works as well as 1. The wish is kept
    // even while the interval is 0, and a later setInterval with a positive value then starts the
    // ticks; the two setters can thus be called in either order.
    m_bAutoSave = mode != 0;
    if (m_bAutoSave && m_timer->interval() > 0)
        m_timer->start();
    else
        m_timer->stop();
}

void ZarpWerteModel::setInterval(int32_t interval)
{
    // 0 stops the ticks.
    m_timer->setInterval(std::clamp(interval, 0, 65535));
    // A QTimer with interval 0 would fire on every pass of the event loop, so it has to be
    // stopped. Values above the clamp are shortened: 100000 becomes 65535 milliseconds.
    if (interval <= 0)
        m_timer->stop();
    else if (m_bAutoSave)
        m_timer->start();
}

int ZarpWerteModel::timerInterval() const { return m_timer->interval(); }
bool ZarpWerteModel::timerActive() const { return m_timer->isActive(); }

void ZarpWerteModel::setGridMode(int16_t nMode)
{
    // Stored before the option is selected: applyMode builds a grid when the mode differs from
    // m_nMode, and here that build is left to setWerteStr. A value outside 1 to 3 is stored too
    // but touches no control.
    m_nMode = nMode;
    if (nMode < 1 || nMode > 3)
        return;
    selectOption(nMode);  // its click finds the mode equal
    // selectOption does nothing when the option is selected already, so the visibility is set here
    // as well.
    m_controls.navVisible = nMode != 1;
    emit changed();
}

void ZarpWerteModel::setMaxStp(int16_t& nMax)
{
    // With m_iCheckMode 1 the caller's number counts, and 8 stands in for zero or less; otherwise
    // the number of cavities replaces whatever was passed. nMax hands this choice back to the
    // caller, not the remembered size that may take over below.
    int16_t n = m_iCheckMode == 1 ? (nMax <= 0 ? int16_t(8) : nMax) : valuesState().AnzahlNester;
    nMax = n;
    // Must be set before showStp: txtStp_Change puts m_nStp back into the box when it refuses a
    // text, so a size of 1 is still shown as 1.
    m_nStp = n;
    showStp(n);
    if (!valuesState().LetzterUmfang.isEmpty()) {
        m_nStp = int16_t(vb::Val(valuesState().LetzterUmfang));
        showStp(m_nStp);
    }
    emit changed();
}

void ZarpWerteModel::showStp(int16_t n)
{
    // Sizes set by the program pass through the same rule as typed ones, so the box, m_nStp and
    // the remembered size are updated together.
    const QString text = QString::number(n);
    // As a text box, the change rule runs only when the text changes.
    if (text != m_controls.txtStp)
        txtStp_Change(text);
}

// Accepts sizes from 2 up to below 1000 and otherwise puts the last valid size back into the box.
// With m_nStp at 8, typing "1" or "1000" shows 8 again, while "12" makes the size 12. The grid is
// not rebuilt here; the new size takes effect with the next buildOneGrid.
void ZarpWerteModel::txtStp_Change(const QString& text)
{
    m_controls.txtStp = text;
    const double v = vb::Val(text);
    if (v < 2 || v >= 1000)
        m_controls.txtStp = QString::number(m_nStp);
    else
        m_nStp = int16_t(v);
    // Kept in the shared values state, where setMaxStp finds it again; a refused text stores the
    // size that stayed in force.
    valuesState().LetzterUmfang = QString::number(m_nStp);
    emit changed();
}

void ZarpWerteModel::selectOption(int16_t mode)
{
    // Selecting an option that was not selected runs its click reaction.
    if (m_controls.optSelected != mode)
        optMode_Click(mode);
}

// Runs for the user's click and for a selection made by the program. The choice is saved in both
// cases, but a grid is built only if applyMode finds a mode other than m_nMode.
void ZarpWerteModel::optMode_Click(int16_t mode)
{
    m_controls.optSelected = mode;
    step([&] {
        foundation::saveUserSetting(m_prompter, QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QString::number(mode),
                                    caption(1037));
    });
    applyMode(mode);
}

void ZarpWerteModel::applyMode(int16_t mode)
{
    const bool one = mode == 1;
    m_controls.lblUmfangVisible = !one;
    m_controls.navVisible = !one;
    m_controls.lastWertVisible = one;
    // Switched on here and not off again: going back to mode 1 leaves the buttons visible.
    if (!one && m_options.ioButtons)
        m_controls.ioButtonsVisible = true;
    // Callers that build the grid themselves set m_nMode beforehand, which skips this branch and
    // avoids building twice.
    if (mode != m_nMode) {
        m_nMode = mode;
        step([&] { buildOneGrid(); });
    }
    emit changed();
}

// The two pairs of part report and report type for which setWerteStr supplies empty rows when no
// values were received, and keeps empty rows when it fills the grid. Upper and lower case in the
// type make no difference.
bool ZarpWerteModel::defaultLayoutType() const
{
    const QString t = m_options.berichtsTyp.toLower();
    return (m_options.aktTeilBericht == 3 && t == u"marquel") || (m_options.aktTeilBericht == 1 && t == u"psa");
}

// --- the grid of one characteristic -----------------------------------------------

void ZarpWerteModel::startGrid(const QString& maskPos)
{
    // The mask must exist; buildOneGrid checks that before it calls. The old content is cleared
    // before the new position is added, and the fields are created from that position, so the
    // order matters.
    step([&] { m_mask->setToolbar(false); });
    step([&] { m_mask->ClearMask(); });
    step([&] { m_mask->setMaskenName(kMaskName); });
    step([&] { m_mask->AddMaskPos(maskPos); });
    step([&] { m_mask->CreateFields(); });
    step([&] { m_mask->setGrdscrollCol0Width(true); });
}

// Builds the columns for m_nMode and m_nStp and estimates their total width c for placeGrid. Mode
// 1 has one value column, mode 2 a mean column followed by n cavity columns, mode 3 the n columns
// alone. With n = 5 and columns of 900 twips, mode 2 needs 1500 + 6 * 900 = 6900 and mode 3 needs
// 1500 + 5 * 900 = 6000. The rows are not restored; setWerteStr adds them afterwards.
void ZarpWerteModel::buildOneGrid()
{
    if (!m_mask)
        return;
    const int16_t n = m_nStp;
    const bool psa = m_options.aktTeilBericht == 1 && m_options.berichtsTyp.toLower() == u"psa";
    startGrid(psa ? QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll,5") : QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,"));
    int c = 0;
    auto column = [&](const QString& caption, int w, bool readOnly) {
        const QString line = QStringLiteral("POSI=pos,") + caption + QStringLiteral(",15,") + QString::number(w) +
                             (readOnly ? QStringLiteral(",8,G,0,1,1,1,") : QStringLiteral(",8,G,0,1,1,0"));
        step([&] { m_mask->AddScrollData(1, line, false); });
    };
    if (m_nMode == 1) {
        const int w = textWidth(ResText(2373) + QStringLiteral("XXX"));
        column(ResText(2373), w, false);
        c = w + 1500;
    } else {
        // The padding leaves room for the space and the cavity number in the caption and grows
        // with the digits of n: three letters up to 9, four up to 99, five from 100.
        const QString pad = n < 10 ? QStringLiteral("XXX") : n < 100 ? QStringLiteral("XXXX") : QStringLiteral("XXXXX");
        const int w = textWidth(ResText(2377) + pad);
        if (m_nMode == 2) {
            // Read-only, because SendScrollStr calculates the mean and writes it into this column.
            column(ResText(2374), w, true);
            c = 1500 + (n + 1) * w;
        } else {
            c = 1500 + n * w;
        }
        for (int i = 1; i <= n; ++i)
            column(ResText(2377) + u' ' + QString::number(i), w, false);
    }
    step([&] { m_mask->AddScrollData(1, QString(), true); });
    const int gap = m_nMode == 2 ? 300 : m_nMode == 3 ? 1000 : 0;
    placeGrid(c, gap, m_nMode == 1 ? 7000 : 7500);
    step([&] { m_mask->ArrangeFields(); });
    emit changed();
}

// Fits grid and control frame to the screen, all in twips. Take a screen of 21000, a frame of 4200
// and c = 20000: the first limit cuts c to 15800, the total becomes 20135, and as less than 1500
// is left over, c drops to 14165. Grid and frame then take 18500, which is the screen less 2500.
// With a frameGap of 300 the grid is 14465 wide and the window 19165.
void ZarpWerteModel::placeGrid(int c, int frameGap, int minWidth)
{
    const int screen = screenTwips();
    const int bedien = m_bedienWidth;
    if (screen - bedien - 1000 < c)
        c = screen - bedien - 1000;
    int width = 135 + c + bedien;
    if (width + 1500 > screen) {
        c = c - (width - screen) - 2500;
        width = 135 + c + bedien;
    }
    const int gridWidth = c + frameGap;
    m_controls.gridWidth = gridWidth;
    m_controls.windowWidth = std::max(gridWidth + bedien + 500, minWidth);
    m_controls.gridVisible = true;
    emit gridPlaced();
}

// Reads a value text, sets mode and size from it and fills a new grid. "*2/5*a:b;c:d" means mode
// 2, size 5 and two rows with the cells a, b and c, d. A text without the leading star is mode 1,
// and an empty one keeps the current mode. The default of five empty rows is written back into
// sText, so the caller sees it too.
void ZarpWerteModel::setWerteStr(QString& sText)
{
    step([&] {
        if (sText.isEmpty() && defaultLayoutType())
            sText = QStringLiteral("*3/5*::::;::::;::::;::::;::::");
    });
    // WerteStr returns this text until the entry is accepted, and again after a cancel.
    m_sReceived = sText;
    QString body = sText;
    int16_t mode = m_nMode;
    step([&] {
        if (sText.startsWith(u'*')) {
            mode = int16_t(vb::Val(sText.mid(1, 1)));
            // A size beyond 16 bits overflows and ends the step here.
            m_nStp = vb::CInt(vb::Val(sText.mid(3)));
            // The search starts behind the first star, so it finds the one that closes the prefix.
            const int close = int(sText.indexOf(u'*', 1));
            if (close >= 0)
                body = sText.mid(close + 1);
        } else if (!sText.isEmpty()) {
            mode = 1;
        }
    });
    step([&] {
        // Set before the option reacts, so that applyMode finds the mode equal.
        m_nMode = mode;
        // A newly selected option runs its click reaction (it finds the mode
        // equal, so the grid is built once, below).
        if (mode >= 1 && mode <= 3 && m_controls.optSelected != mode)
            optMode_Click(mode);
        else if (mode >= 1 && mode <= 3)
            applyMode(mode);
        if (mode == 2 || mode == 3)
            showStp(m_nStp);
    });
    step([&] { buildOneGrid(); });
    step([&] {
        // The added semicolon guarantees a last empty piece, which the loop leaves out: "a;b"
        // gives the rows a and b. An empty body gives one empty group, which becomes a row only
        // for the default layouts. Colons turn into the grid's own cell separator; acceptStep
        // turns them back.
        const QStringList groups = (body + u';').split(u';');
        const bool keepEmpty = defaultLayoutType();
        for (qsizetype g = 0; g + 1 < groups.size(); ++g)
            if (!groups[g].isEmpty() || keepEmpty)
                m_mask->AddScroll(1, QString(groups[g]).replace(u':', u'^'));
    });
    if (m_mask)
        step([&] { checkTooLong(joinedRows()); });
    step([&] { m_mask->MakeNummerGrid(true, 1); });
    // Column 0 is the first one: the mean in mode 2, otherwise the first value.
    step([&] { columnCharts(0); });
    emit changed();
}

void ZarpWerteModel::InitMerkMal(const model::TeilBericht& tb, int16_t nRow)
{
    // From here WerteStr gives the received text again, not the result of the last characteristic.
    m_bAccepted = false;
    m_controls.txtBez = tb.GetSymString(nRow, QStringLiteral("merkbez"));
    m_sLineUnit = tb.GetSymString(nRow, QStringLiteral("mass"));
    const QString pos = tb.GetSymString(nRow, QStringLiteral("pos"));
    m_controls.txtNr = pos.isEmpty() ? QString::number(nRow) : pos;
    // The nominal value must be read before the two sides, because limitOf adds each deviation to
    // m_dSoll. With 10 as nominal, "0.05" and "-0.05" give the limits 10.05 and 9.95. An open side
    // leaves its old deviation in the member, so readers have to check the open flag first.
    const QString soll = tb.GetSymString(nRow, QStringLiteral("sollwert"));
    // The limits by the numbers the report prints for them.
    m_dSoll = model::PrintNumbers::valueOf(soll);
    // One tolerance side: its signed deviation, or open ("Open" shown and no
    // limit, whatever the last characteristic had).
    auto side = [&](const QString& text, double& deviation, bool& open, QString& box, std::optional<double>& raw,
                    std::optional<double> Chart::*limit) {
        open = text.isEmpty();
        box = open ? ResText(1640) : text;
        if (open) {
            raw.reset();
            (m_regel.*limit).reset();
            (m_histo.*limit).reset();
            return;
        }
        deviation = model::PrintNumbers::valueOf(text);
        raw = deviation;
        m_regel.*limit = m_histo.*limit = limitOf(m_dSoll, deviation);
    };
    side(tb.GetSymString(nRow, QStringLiteral("ot")), m_dOt, m_bOtOpen, m_controls.txtOt, m_raw.ot, &Chart::upper);
    side(tb.GetSymString(nRow, QStringLiteral("ut")), m_dUt, m_bUtOpen, m_controls.txtUt, m_raw.ut, &Chart::lower);
    m_regel.soll = m_histo.soll = m_dSoll;
    m_raw.soll = m_dSoll;
    m_controls.txtSoll = soll;
    emit changed();
    emit chartsChanged();
}

// The limits themselves count as in tolerance; the 1e-8 absorbs binary rounding, so that a value
// of 10.05 passes at 10 + 0.05. The test uses the plain sum, while the charts show limits rounded
// to three decimals. Empty text passes, and so does any number on an open side.
bool ZarpWerteModel::inTolerance(const QString& value) const
{
    if (value.isEmpty())
        return true;
    const double x = common::MessModule::ZahlWert(value);
    if (!m_bOtOpen && x > m_dSoll + m_dOt + 1e-8)
        return false;
    if (!m_bUtOpen && x < m_dSoll + m_dUt - 1e-8)
        return false;
    return true;
}

// --- raw value and charts ---------------------------------------------------------

void ZarpWerteModel::SendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr)
{
    if (!sStr.contains(u'^') || !m_mask)
        return;
    // Rows over the length limit leave the mean, the raw value and the charts as they were.
    if (checkTooLong(joinedRows()))
        return;
    QString raw;
    if (m_nMode == 2 && nRow > 0) {
        // The mean of the numeric cavity cells; "appr."/"rej." and other
        // texts are no values.
        const QStringList cells = sStr.split(u'^');
        // Cell 0 holds the mean itself, so the sum starts at cell 1. Cavity cells of 9.98, 10.02
        // and "appr." give 20 / 2 = 10, since the text is not counted. Without any numeric cell
        // the mean is emptied, which also avoids a division by zero.
        double sum = 0;
        int count = 0;
        for (qsizetype i = 1; i < cells.size(); ++i)
            if (numericCell(cells[i]))
                sum += common::MessModule::ZahlWert(common::MessModule::KommaZuPunkt(cells[i])), ++count;
        raw = count ? common::MessModule::FormatWert(sum / count, QStringLiteral("0.000")) : QString();
        step([&] { m_mask->FillScrollCell(nBereich, nRow, 1, raw); });
    } else {
        raw = sStr.section(u'^', 0, 0);
    }
    showRawValue(raw);
    bool changedGrid = false;
    // The grid's change flag is read after the mean was filled in, so charts drawn from the mean
    // column include it. It is cleared once the charts are redrawn, and later reports without a
    // change skip that work.
    step([&] { changedGrid = m_mask->gridChange(); });
    if (changedGrid) {
        step([&] { columnCharts(m_nChartCol); });
        step([&] { m_mask->setGridChange(false); });
    }
    emit changed();
}

QString ZarpWerteModel::joinedRows() const
{
    // The mask must exist, and its rows count from 1. No semicolon goes between the rows, so the
    // length checked is not exactly that of the text acceptStep builds.
    QString joined;
    const int16_t rows = m_mask->AnzRows(1);
    for (int16_t r = 1; r <= rows; ++r)
        joined += m_mask->GetGridData(1, r);
    return joined;
}

bool ZarpWerteModel::checkTooLong(const QString& joined)
{
    // Zero or less means no limit, and a text of exactly the maximum length still fits.
    if (m_iMaxLength <= 0 || joined.size() <= m_iMaxLength)
        return false;
    if (joined != m_sToldTooLong) {
        // Remembered before the message goes up, so a further call with the same rows while it is
        // open stays quiet. The result is still true when the message is left out.
        m_sToldTooLong = joined;
        m_prompter.message(ResText(2496).replace(QStringLiteral("%s"), QString::number(m_iMaxLength)),
                           common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
    }
    return true;
}

void ZarpWerteModel::showRawValue(QString raw)
{
    const qsizetype comma = raw.indexOf(u',');
    if (comma >= 0)
        raw[comma] = u'.';
    // Judged on the received text, before "ja" and "nein" are replaced by the display texts.
    m_raw.inTolerance = inTolerance(raw);
    if (raw == u"ja")
        raw = ResText(2375);
    else if (raw == u"nein")
        raw = ResText(2376);
    m_raw.text = raw;
    emit rawValueChanged();
}

void ZarpWerteModel::clearCharts()
{
    // The value chart forgets its limits with its values; the histogram
    // keeps them.
    m_regel.values.clear();
    m_regel.lower.reset();
    m_regel.upper.reset();
    m_histo.values.clear();
}

void ZarpWerteModel::addToCharts(double x)
{
    m_regel.values << x;
    m_histo.values << x;
}

// Puts back what clearCharts removed from the value chart and sets both charts alike, so
// columnCharts calls it after the values are in.
void ZarpWerteModel::setLimitsOfCharts()
{
    if (!m_bUtOpen)
        m_regel.lower = m_histo.lower = limitOf(m_dSoll, m_dUt);
    else
        m_regel.lower.reset(), m_histo.lower.reset();
    if (!m_bOtOpen)
        m_regel.upper = m_histo.upper = limitOf(m_dSoll, m_dOt);
    else
        m_regel.upper.reset(), m_histo.upper.reset();
}

void ZarpWerteModel::columnCharts(int k)
{
    if (!m_mask)
        return;
    clearCharts();
    const int16_t rows = m_mask->AnzRows(1);
    // Sample size and mode change only while the grid has no data rows.
    m_controls.frmStpEnabled = rows < 1;
    for (int16_t r = 1; r <= rows; ++r) {
        // k counts from 0, whereas the grid's rows count from 1. A row with fewer cells yields an
        // empty text, which numericCell refuses, so that row adds no point.
        const QString cell = m_mask->GetGridData(1, r).split(u'^').value(k);
        if (numericCell(cell))
            addToCharts(common::MessModule::ZahlWert(common::MessModule::KommaZuPunkt(cell)));
    }
    setLimitsOfCharts();
    emit chartsChanged();
    emit changed();
}

// --- activation, accept, cancel ---------------------------------------------------

void ZarpWerteModel::Work()
{
    showStp(m_nStp);
    if (!m_mask)
        return;
    step([&] { m_mask->Work(); });
    // In mode 2 the first column is the calculated mean, so the first cell for input is in column
    // 2.
    const int16_t c = m_nMode == 2 ? 2 : 1;
    step([&] { m_mask->SetScrollCell(1, 1, c, m_mask->GetScrollCell(1, 1, c)); });
    // Set before the focus call, because the grid may answer that with a CellClick event, which
    // then has the last word on the cursor.
    m_nRow = 1, m_nCol = 1;
    step([&] { m_mask->setMUX(true); });
    const int16_t focus = m_iCheckMode == 1 && m_nMode == 3 ? 3 : 1;
    step([&] { m_mask->SetCellFocus(1, 1, focus); });
    // The grid reports the focused cell when it can take input; a grid that
    // is not on screen yet reports nothing, so the cursor is put there too.
    if (focus == 3)
        m_nCol = focus;
    emit changed();
}

void ZarpWerteModel::acceptStep()
{
    m_bAccepted = true;
    // Both results are emptied first, so nothing from an earlier accept or tick remains when there
    // is no mask or the other kind of entry is built.
    m_sResult.clear();
    setwerte.clear();
    // The counterpart of the parsing in setWerteStr: mode 2 with size 5 gives "*2/5*", while mode
    // 1 has no prefix and is recognised by that.
    const QString prefix = m_nMode > 1 ? u'*' + QString::number(m_nMode) + u'/' + QString::number(m_nStp) + u'*' : QString();
    if (!m_mask)
        return;
    if (m_iCheckMode == 1) {
        setwerte = buildAll(prefix);
        return;
    }
    QStringList rows;
    const int16_t n = m_mask->AnzRows(1);
    for (int16_t r = 1; r <= n; ++r) {
        QString t = m_mask->GetGridData(1, r);
        // Empty cells at the end of a row are dropped, those in between stay: "1^^3^^" becomes
        // "1::3". A wholly empty row becomes an empty text but keeps its place between the
        // semicolons.
        while (t.endsWith(u'^'))
            t.chop(1);
        rows << t.replace(u'^', u':');
    }
    m_sResult = prefix + rows.join(u';');
}

void ZarpWerteModel::btnOK_Click()
{
    acceptStep();
    // The flag is set while a tick builds the values; an OK arriving then takes them but neither
    // hides the window nor stops the timer.
    if (!m_bNoHide) {
        m_timer->stop();
        emit hideRequested();
    }
}

void ZarpWerteModel::btnCancel_Click()
{
    // A tick sets this flag through acceptStep, so it has to be withdrawn for WerteStr to return
    // the received text.
    m_bAccepted = false;
    // What an auto-save tick built (setwerte) stays: it was handed over
    // already, and the report control takes it all the same.
    m_timer->stop();
    emit hideRequested();
}

void ZarpWerteModel::TimerAutoSave_Timer()
{
    m_bNoHide = true;
    // Runs the same step as OK, so after a tick the entry counts as accepted until a cancel or a
    // new characteristic.
    step([&] { acceptStep(); });
    m_bNoHide = false;
    // For a single characteristic its number follows the values, as in "1:2;3^7" for number 7; the
    // text for all characteristics goes out as built. The signal takes a reference that can be
    // written to, hence the local variable.
    QString wert = m_iCheckMode == 1 ? setwerte : m_sResult + u'^' + QString::number(m_nMerkNr);
    emit AutoSaveData(wert);
}

void ZarpWerteModel::Clear()
{
    if (m_mask)
        step([&] { m_mask->Clear(); });
    emit changed();
}

// Writes into the cell at the cursor that Work and CellClick keep. The text is no number, so means
// and charts pass over it.
void ZarpWerteModel::writeEvaluation(int textNumber)
{
    if (m_mask)
        step([&] { m_mask->SetScrollCell(1, m_nRow, m_nCol, ResText(textNumber)); });
    emit changed();
}

void ZarpWerteModel::Optionnav_Click(int index)
{
    // index must be 0 or 1, as it addresses a pair of flags in which selecting one clears the
    // other.
    m_controls.optionnav[size_t(index)] = true;
    m_controls.optionnav[size_t(1 - index)] = false;
    m_nNav = int16_t(index);
    if (m_mask)
        step([&] { m_mask->setnav(int16_t(index)); });
    emit changed();
}

void ZarpWerteModel::setOptionnav0(bool value)
{
    if (value)
        Optionnav_Click(0);
    else
        m_controls.optionnav[0] = false;
    // Setting false clears this flag alone: the second choice is not selected, and m_nNav and the
    // grid keep their state.
    emit changed();
}

void ZarpWerteModel::chart_Click()
{
    // Goes to the grid directly, so the user's own choice in m_nNav and the option flags stays as
    // it is.
    if (m_mask)
        step([&] { m_mask->setnav(1); });
}

void ZarpWerteModel::vollbild()
{
    if (m_mask)
        step([&] { m_mask->vollbild(); });
    m_controls.frmMuxEnabled = false;
    m_controls.caption = ResText(2224);
    emit changed();
}

// --- the grid editor's events -----------------------------------------------------

void ZarpWerteModel::CellClick(int16_t nRow, int16_t nCol)
{
    m_nRow = nRow;
    m_nCol = nCol;
}

void ZarpWerteModel::rowcolmove(int16_t nRow)
{
    // The signal hands out a reference, so receivers get a copy and the charts still use the row
    // that was reported. A directly connected receiver has finished before rowCharts runs, and the
    // charts can use what it loaded.
    int16_t row = nRow;
    emit InitMerk(row);
    step([&] { rowCharts(nRow); });
}

void ZarpWerteModel::maskEvent(const QString& name, com::Args& a)
{
    // Events are matched by their exact names, and others are ignored. AktCol just notes the
    // column; the charts follow with the next SendScrollStr that finds the grid changed.
    if (name == u"SendScrollStr")
        SendScrollStr(argInt(a, 0), argInt(a, 1), argString(a, 2));
    else if (name == u"CellClick")
        CellClick(argInt(a, 2), argInt(a, 3));
    else if (name == u"AktCol")
        AktCol(argInt(a, 0));
    else if (name == u"SendData")
        step([&] { m_mask->setToolbar(false); });
    else if (name == u"rowcolmove")
        rowcolmove(argInt(a, 0));
}

}  // namespace zarp::values
