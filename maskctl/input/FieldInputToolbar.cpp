// The toolbar Toolbar2: its 36 buttons, the button sets of the modes, the
// batch and client buttons, the field link toggle.
#include "maskctl/input/FieldInput.h"
#include "maskctl/input/InputConstants.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/Step.h"
#include "platform/text/ResourceModule.h"

namespace zarp::mask {

using platform::ResourceModule::ResText;

namespace {

// Keeps the toolbar as a list of button records in the mask's texts and calls an observer after
// changes to it. initToolbar lays down styles and pictures and builds mode 0; setToolmode then
// records a mode and has buildToolSet hide everything, show that mode's positions and adjust keys,
// texts and drop-down entries. Clicks enter through Toolbar2_ButtonClick, which settles the
// pressed state and hands the button's key to Kommando. Visibility is rebuilt for each mode built,
// while enabled states, keys and styles carry over unless a mode touches them.
constexpr int16_t kButtonCount = 36;

/// Style and picture of each button, position 1 first.
struct ButtonLook {
    ToolStyle style;
    int16_t image;
};
// The index is the position minus 1, so position 5 (Check) is kLooks[4]. Inserting an entry shifts
// every later position and with it the numbers in modeButtons, buildToolSet and InputConstants.h.
constexpr ButtonLook kLooks[kButtonCount] = {
    {ToolStyle::Normal, 0},     {ToolStyle::Normal, 7},   {ToolStyle::Normal, 4},   {ToolStyle::Separator, 0},
    {ToolStyle::Check, 8},      {ToolStyle::DropDown, 22}, {ToolStyle::Normal, 25}, {ToolStyle::Normal, 5},
    {ToolStyle::Normal, 9},     {ToolStyle::Separator, 0}, {ToolStyle::Normal, 13}, {ToolStyle::Normal, 26},
    {ToolStyle::Normal, 27},    {ToolStyle::Group, 18},   {ToolStyle::Group, 19},   {ToolStyle::Normal, 21},
    {ToolStyle::DropDown, 20},  {ToolStyle::Normal, 37},  {ToolStyle::Normal, 14},  {ToolStyle::Check, 24},
    {ToolStyle::Separator, 0},  {ToolStyle::Normal, 6},   {ToolStyle::Normal, 1},   {ToolStyle::Normal, 2},
    {ToolStyle::Normal, 30},    {ToolStyle::Separator, 0}, {ToolStyle::Normal, 29}, {ToolStyle::Normal, 10},
    {ToolStyle::Normal, 2},     {ToolStyle::Normal, 3},   {ToolStyle::Normal, 2},   {ToolStyle::Normal, 3},
    {ToolStyle::Normal, 0},     {ToolStyle::Normal, 0},   {ToolStyle::Normal, 34},  {ToolStyle::Normal, 38},
};

/// The buttons each mode shows (modes that build from a range list theirs
/// after hiding what they do not want).
std::vector<int16_t> modeButtons(int16_t mode, bool ole, bool ruf)
{
    // The numbers are 1-based toolbar positions. An unlisted mode gives an empty list, which would
    // leave the toolbar bare; buildToolSet turns such modes away before it hides anything.
    switch (mode) {
    case 0:
        return {2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15, 21, 23, 24, 25, 26, 28};
    case 11:  // as 0, read-only: no SAVE
        return {2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15, 21, 23, 25, 26, 28};
    case 2:
        return {24, 25};
    case 3:
        return {2, 3, 4, 5, 6, 8, 9, 10, 11, 20, 21, 22, 23, 25, 26};
    case 4: {
        std::vector<int16_t> v{2, 3, 4, 5, 6, 8, 9, 10, 11, 16, 18, 20, 21, 22, 23, 24, 25};
        // The two flags matter in mode 4 alone; the other modes ignore them.
        if (ole)
            v.push_back(17);
        if (ruf)
            v.push_back(19);
        return v;
    }
    case 5:
    case 6:
        return {6, 23, 25};
    case 7:
        return {25};
    case 8:
        // The desktop's own set: the MUX key reaches a gauge interface.
        return {2, 8, 9, 18, 23, 24, 25};
    default:
        return {};
    }
}

}  // namespace

std::vector<ToolButton>& FieldInput::toolbar() { return m_control.mask().texts().toolbar; }

// Takes a 1-based position and returns null for 0, negative numbers or positions past the end, so
// callers test the pointer. It points into the vector and does not survive a resize of the
// toolbar.
ToolButton* FieldInput::toolButton(int16_t pos)
{
    auto& bar = toolbar();
    return pos >= 1 && size_t(pos) <= bar.size() ? &bar[size_t(pos - 1)] : nullptr;
}

// Finds the first button whose key matches exactly, including case. Keys can change with the mode
// (position 24 becomes MSKOK in mode 2), so the result depends on which modes were built before; a
// position does not.
ToolButton* FieldInput::toolButtonExact(const QString& key)
{
    for (ToolButton& b : toolbar())
        if (b.key == key)
            return &b;
    return nullptr;
}

void FieldInput::toolbarChanged()
{
    if (m_toolbarObserver)
        m_toolbarObserver();
}

void FieldInput::initToolbar()
{
    auto& bar = toolbar();
    // Bounded by both sizes, so a toolbar with fewer or more buttons than the table is neither
    // overrun nor read past kLooks.
    for (size_t i = 0; i < bar.size() && i < size_t(kButtonCount); ++i) {
        bar[i].style = kLooks[i].style;
        bar[i].image = kLooks[i].image;
        bar[i].visible = false;
        bar[i].enabled = true;
    }
    // The tag holds a resource number as text; mode 4 turns it back into a number to load the tool
    // tip.
    if (ToolButton* era = toolButton(3))
        era->tag = QStringLiteral("1002");
    // Position 14 is one of the two Group buttons, so the group starts with one choice pressed.
    if (ToolButton* qde = toolButton(14))
        qde->pressed = true;
    // Mode 0 first; its texts come with the language set-up.
    buildToolSet(0);
    // Must follow the build: buildToolSet sets the read-only flag for mode 11 but has no branch
    // that clears it.
    m_fields.m_bReadOnly = false;
    m_st.m_nToolMode = 0;
    m_st.m_bNoFeld = false;
}

// Records the mode even when buildToolSet rejects it, and DoToolNormal(true) later replays the
// recorded number. Mode 1 stands apart: it hides the toolbar as a whole and leaves the buttons as
// they were.
void FieldInput::setToolmode(int16_t nMode)
{
    m_st.m_bCmdEnterVisible = true;
    m_st.m_nToolMode = nMode;
    if (nMode == 1) {
        m_st.m_bToolbarVisible = false;
        m_st.m_bCmdEnterVisible = false;
        toolbarChanged();
        return;
    }
    buildToolSet(nMode);
    // Modes 0 and 11 get their texts from the mask, after the build so that they apply to the
    // finished set.
    if (nMode == 0 || nMode == 11)
        m_control.mask().applyToolmodeTexts(nMode);
    toolbarChanged();
}

void FieldInput::buildToolSet(int16_t nMode)
{
    // Leaves the current set untouched for numbers without a button set: anything outside 0 to 11,
    // and 1, 9 and 10.
    if (nMode < 0 || nMode > 11 || nMode == 1 || nMode == 9 || nMode == 10)
        return;
    if (nMode == 3 || nMode == 4 || nMode == 5 || nMode == 6 || nMode == 8) {
        m_st.m_sMsgTitel = QStringLiteral("ZARP");
        m_st.m_bBerichtModus = true;
    }
    if (nMode == 11)
        m_fields.m_bReadOnly = true;
    // Everything is hidden first, so buttons shown by the previous mode, setToolVisible or
    // DoToolNormal do not linger.
    for (ToolButton& b : toolbar())
        b.visible = false;
    for (int16_t pos : modeButtons(nMode, m_fields.m_bOLE, m_fields.m_bRUF))
        if (ToolButton* b = toolButton(pos))
            b->visible = true;
    ToolButton* edit = toolButton(inputconst::kEditButton);
    switch (nMode) {
    case 2:
        // The same button gets a new key here, so a click on it sends a different command to
        // Kommando.
        if (ToolButton* b = toolButton(24))
            b->key = QStringLiteral("MSKOK");
        if (ToolButton* b = toolButton(25))
            b->key = QStringLiteral("MSKNIO");
        break;
    case 4:
        if (ToolButton* era = toolButton(3))
            step([&] { era->toolTip = ResText(era->tag.toInt()); });
        if (edit)
            for (ToolEntry& e : edit->entries)
                step([&] { e.text = ResText(e.tag.toInt()); });
        break;
    case 5:
        // Starts at 1 to keep the first entry usable; with an empty list the loop does not run.
        // Mode 6 goes further and hides the rest instead of disabling it.
        if (edit)
            for (size_t i = 1; i < edit->entries.size(); ++i)
                edit->entries[i].enabled = false;
        break;
    case 6:
        if (edit) {
            if (!edit->entries.empty())
                step([&] { edit->entries[0].text = ResText(1267); });
            for (size_t i = 1; i < edit->entries.size(); ++i)
                edit->entries[i].visible = false;
        }
        m_st.m_bNoSaveQuestion = true;
        break;
    case 7:
        if (ToolButton* b = toolButton(25))
            b->key = QStringLiteral("MSKNIO");
        break;
    case 8:
        if (ToolButton* sec = toolButton(inputconst::kSecurityButton)) {
            // Position 20 is not in the set of mode 8, and a lock also disables it so that a later
            // setToolVisible alone does not make it clickable.
            sec->visible = false;
            if (m_st.m_bGesperrt)
                sec->enabled = false;
        }
        break;
    default:
        break;
    }
    // Enabled states survive a mode change, so both buttons are switched on again in case
    // setToolEnable had turned them off.
    if (nMode == 5 || nMode == 6)
        for (int16_t pos : {23, 25})
            if (ToolButton* b = toolButton(pos))
                b->enabled = true;
    if (nMode != 4)
        return;
    ShowSperrStatus();
    // The batch button: one file a plain button, several a drop-down.
    ToolButton* batch = toolButton(inputconst::kBatchButton);
    // A button that is already a drop-down keeps its entries; initToolbar gives it back the plain
    // style, after which the list is built anew.
    if (batch && !m_st.m_sBatchDatei.isEmpty() && batch->style != ToolStyle::DropDown) {
        // The added separator yields one empty last part, which is dropped: "a;b" becomes "a;b;",
        // splits into "a", "b" and "", and leaves two files.
        QStringList parts = (m_st.m_sBatchDatei + u';').split(u';');
        parts.removeLast();
        if (parts.size() == 1) {
            batch->style = ToolStyle::Normal;
            batch->key = QStringLiteral("BATCH_0$") + parts[0];
            batch->toolTip = parts[0] + u' ' + ResText(1327);
        } else {
            batch->style = ToolStyle::DropDown;
            batch->entries.clear();
            for (qsizetype n = 1; n <= parts.size(); ++n) {
                const QString& p = parts[n - 1];
                // The file name is appended after arg has run, so a percent sign in it is not
                // taken for a placeholder. File "b" in second place gets the key "BATCH_2$b" and a
                // text starting with "2) b".
                batch->entries.push_back({QStringLiteral("BATCH_%1$").arg(n) + p, QStringLiteral("%1) ").arg(n) + p + u' ' + ResText(1327), p, true, true});
            }
        }
    }
    if (!m_st.m_sBatchDatei.isEmpty()) {
        if (ToolButton* sep = toolButton(26))
            sep->visible = true;
        if (batch)
            batch->visible = true;
    }
    // Shares separator 26 with the batch button, so either condition is enough to show it.
    if (maskLib().g_sMandantNull == QLatin1String("0")) {
        if (ToolButton* sep = toolButton(26))
            sep->visible = true;
        if (ToolButton* m = toolButton(inputconst::kMandantButton))
            m->visible = true;
    }
}

void FieldInput::setToolbar(bool bValue)
{
    m_st.m_bToolbarVisible = bValue;
    m_st.m_bCmdEnterVisible = bValue;
    toolbarChanged();
}

// Lasts until the next buildToolSet, which sets visibility afresh. An unknown key changes nothing
// and does not call the observer.
void FieldInput::setToolVisible(const QString& sTool, bool value)
{
    if (ToolButton* b = toolButtonExact(sTool)) {
        b->visible = value;
        toolbarChanged();
    }
}

void FieldInput::setToolEnable(const QString& sTool, bool value)
{
    if (ToolButton* b = toolButtonExact(sTool)) {
        b->enabled = value;
        toolbarChanged();
    }
}

// With false, swaps the mode's buttons for positions 27 to 30 without touching m_nToolMode; that
// is what lets a later call with true rebuild the former set.
void FieldInput::DoToolNormal(bool bMode)
{
    if (bMode) {
        setToolmode(m_st.m_nToolMode);
        return;
    }
    m_surface->processEvents();
    for (ToolButton& b : toolbar())
        b.visible = false;
    for (int16_t pos : {27, 28, 29, 30})
        if (ToolButton* b = toolButton(pos))
            b->visible = true;
    toolbarChanged();
}

void FieldInput::setZugriffMode(int16_t nMode)
{
    const QString key = nMode == 1 ? QStringLiteral("RUD") : nMode == 2 ? QStringLiteral("QDE") : QString();
    if (key.isEmpty())
        return;
    // Looked up before the group is released, so a missing button leaves the present choice
    // pressed.
    ToolButton* target = toolButtonExact(key);
    if (!target)
        return;
    for (ToolButton& b : toolbar())
        if (b.style == ToolStyle::Group)
            b.pressed = false;
    target->pressed = true;
    toolbarChanged();
}

void FieldInput::SetStartBatchFile(const QString& strFile)
{
    // Splits at the first dollar sign: "a;b$x" gives the file list "a;b" and the replacement "x".
    // Without one the replacement is emptied, so no earlier value stays behind. The batch button
    // follows at the next build of mode 4.
    const qsizetype dollar = strFile.indexOf(u'$');
    QString list = strFile;
    if (dollar < 0) {
        m_st.m_sBlankErsatz.clear();
    } else {
        m_st.m_sBlankErsatz = strFile.mid(dollar + 1);
        list = strFile.left(dollar);
    }
    m_st.m_sBatchDatei = list;
    m_st.m_sBatchListe = list;
}

// Sets the pressed state outright from m_bNoFeld instead of flipping it, so the button agrees with
// the flag even when Toolbar2_ButtonClick has already toggled this check button.
void FieldInput::DoNoFeld()
{
    ToolButton* b = toolButton(5);
    if (m_st.m_bNoFeld) {
        if (b) {
            b->pressed = false;
            step([&] { b->toolTip = ResText(1003); });
        }
        m_st.m_bNoFeld = false;
        setToolEnable(QStringLiteral("SAVE"), true);
    } else {
        if (b) {
            b->pressed = true;
            step([&] { b->toolTip = ResText(1232); });
        }
        setToolEnable(QStringLiteral("SAVE"), false);
        m_st.m_bNoFeld = true;
    }
    toolbarChanged();
}

void FieldInput::Toolbar2_ButtonClick(int16_t nButton)
{
    ToolButton* b = toolButton(nButton);
    // Clicks can name any position, so absent, hidden and disabled buttons and separators end here
    // and send no command.
    if (!b || !b->visible || !b->enabled || b->style == ToolStyle::Separator)
        return;
    // The toolbar changes a check or group button before it reports the click.
    if (b->style == ToolStyle::Check) {
        b->pressed = !b->pressed;
    } else if (b->style == ToolStyle::Group) {
        for (ToolButton& other : toolbar())
            if (other.style == ToolStyle::Group)
                other.pressed = false;
        b->pressed = true;
    }
    toolbarChanged();
    // Comes last, so the command already finds the new pressed state.
    Kommando(b->key);
}

}  // namespace zarp::mask
