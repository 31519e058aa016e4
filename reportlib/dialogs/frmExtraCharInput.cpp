/*
 * Keeps the state and actions of an input box for special characters, while an installed shower
 * function does the displaying. Load prepares the texts, the list of signs and the box content,
 * and Show then hands the object to the shower. Editing works on m_text and its selection;
 * m_strText is the text passed in and handed back, updated by setCutText and by ok. Text blocks
 * are read from and written to files chosen in a file dialog. Whether the input was accepted is
 * told by m_bWasCancel, since inserting a block already changes m_strText.
 */
#include "reportlib/dialogs/frmExtraCharInput.h"

#include "common/CommonState.h"
#include "common/SymbolFonts.h"
#include "common/modTextFile.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <algorithm>
#include <array>
#include <exception>

namespace zarp::dialogs {

using platform::Prompter;
using platform::ResourceModule::ResText;
namespace SymbolFonts = common::SymbolFonts;

namespace {

// One shower serves all instances; it is created on first use and stays empty until setShower
// fills it.
frmExtraCharInput::Shower& extraCharShower()
{
    static frmExtraCharInput::Shower s;
    return s;
}

// The four signs the list names, by their code in the tolerance font's
// range, each with the text of its name.
struct NamedSign {
    uint8_t code;
    char16_t sign;
    int32_t textNr;
};
constexpr std::array<NamedSign, 4> kNamedSigns = {{
    {134, u'\u00b5', 2226},  // Mü
    {141, u'\u00f8', 2225},  // Diameter
    {145, u'\u00b1', 2227},  // Plus/Minus
    {152, u'\u00b0', 2228},  // Degree
}};

// The sign must come first, because Load takes the first character of the entry as the text to
// insert.
QString namedEntry(const NamedSign& n) { return QChar(n.sign) + u' ' + ResText(n.textNr); }

}  // namespace

void frmExtraCharInput::setShower(Shower s) { extraCharShower() = std::move(s); }

// Show calls this only while m_bLoaded is false, so the text, maximum length and m_bFormLage must
// be set before. Cancel is the starting state, and closing without ok keeps it.
void frmExtraCharInput::Load()
{
    m_bLoaded = true;
    m_sImportFehler = ResText(1625);
    m_sLoeschen = ResText(1626);
    m_sFilter = ResText(1627);
    m_sTitel = ResText(1628);
    m_bWasCancel = true;
    setCutText(m_strText);

    m_entries.clear();
    if (m_bFormLage) {
        // The tolerance font's range, the named signs in their places.
        for (int code = 128; code <= 158; ++code) {
            // Leaves 29 entries of the 31 codes.
            if (code == 129 || code == 157)
                continue;
            const auto named = std::find_if(kNamedSigns.begin(), kNamedSigns.end(), [&](const NamedSign& n) { return n.code == code; });
            const QString entry = named != kNamedSigns.end() ? namedEntry(*named) : QString(SymbolFonts::ansiCharacter(uint8_t(code)));
            // The list shows the converted entry, but the inserted character is taken from it
            // before the conversion.
            m_entries.push_back({SymbolFonts::fromToleranceFont(entry), entry.left(1)});
        }
    } else {
        for (const NamedSign& n : kNamedSigns)
            m_entries.push_back({namedEntry(n), QString(QChar(n.sign))});
    }
}

void frmExtraCharInput::Show()
{
    if (!m_bLoaded)
        Load();
    // Without a shower nothing is displayed and a freshly loaded form stays cancelled.
    if (extraCharShower())
        extraCharShower()(*this);
}

// A maximum of 0 or less means no limit; with 5, "abcdefg" becomes "abcde".
QString frmExtraCharInput::cut(const QString& text) const { return m_nMaxLength > 0 ? text.left(m_nMaxLength) : text; }

// Sets both texts and puts the cursor at the end with nothing selected.
void frmExtraCharInput::setCutText(const QString& text)
{
    m_text = cut(text);
    m_strText = m_text;
    m_selStart = int(m_text.size());
    m_selLength = 0;
}

// Takes over text and selection without cutting to the maximum. The start is clamped first because
// the length depends on it: "abcd" with start 3 and length 5 selects one character.
void frmExtraCharInput::setBox(const QString& text, int selStart, int selLength)
{
    m_text = text;
    m_selStart = std::clamp(selStart, 0, int(m_text.size()));
    m_selLength = std::clamp(selLength, 0, int(m_text.size()) - m_selStart);
}

// Selected characters count as free, since an insert replaces them: a full box of 10 with one
// selected has room. insertEntry does not ask this itself, so its caller has to.
bool frmExtraCharInput::hasRoom() const { return m_nMaxLength < 1 || m_text.size() - m_selLength < m_nMaxLength; }

void frmExtraCharInput::insertEntry(int row)
{
    if (row < 0 || row >= int(m_entries.size()))
        return;
    const QString s = m_entries[size_t(row)].inserted;
    m_text.replace(m_selStart, m_selLength, s);
    m_selStart += int(s.size());
    m_selLength = 0;
}

QString frmExtraCharInput::textBlockFolder() { return foundation::lib<foundation::LibraryPaths>().DatenPfad + QStringLiteral("text"); }

// An empty file gives an empty list; nullopt means it could not be read, and lines read before an
// error are dropped.
std::optional<QStringList> frmExtraCharInput::readTextBlock(const QString& path)
{
    try {
        auto stream = common::modTextFile::OpenTextFileForReading(path);
        if (!stream)
            return std::nullopt;
        QStringList lines;
        while (!stream->AtEndOfStream())
            lines << stream->ReadLine();
        stream->Close();
        return lines;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool frmExtraCharInput::writeTextBlock(const QString& path, const QString& text)
{
    try {
        // A character the code page lacks would come back as "?": such a
        // block is written as UTF-16, which Insert reads as well.
        auto stream = common::modTextFile::CreateTextFile(path, platform::FileAccess::Data, !platform::TextFile::notInAnsi(text).isEmpty());
        stream->WriteLine(text);
        stream->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void frmExtraCharInput::insertTextBlock()
{
    foundation::ClsDialog dialog(m_prompter);
    dialog.setOwnerform(m_ownerWindow);
    dialog.setDialogTitle(m_sTitel);
    dialog.setInitDir(textBlockFolder());
    dialog.setFilter(m_sFilter + QStringLiteral("| *.ztb"));
    dialog.ShowOpen();
    const QString file = dialog.FileName();
    // An empty name means no file was chosen, and the box stays as it is.
    if (file.isEmpty())
        return;
    const auto lines = readTextBlock(file);
    if (!lines) {
        m_prompter.message(m_sImportFehler, common::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
        return;
    }
    // The block goes behind the text, a line break before each of its lines
    // once the box holds text; the box is set once, cut to its length.
    QString text = m_text;
    // "A" plus the lines "B" and "C" gives three lines. In an empty box, leading empty lines of
    // the block vanish, as the text is still empty when the next one is added.
    for (const QString& line : *lines) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += line;
    }
    setCutText(text);
}

void frmExtraCharInput::saveTextBlock()
{
    foundation::ClsDialog dialog(m_prompter);
    dialog.setOwnerform(m_ownerWindow);
    dialog.setDialogTitle(m_sTitel);
    dialog.setInitDir(textBlockFolder());
    dialog.setFilter(m_sFilter + QStringLiteral("| *.ztb"));
    dialog.setOverwritePrompt(true);
    dialog.ShowSave();
    const QString file = dialog.FileName();
    // Saves the box as it stands, whether or not ok has taken it over.
    if (!file.isEmpty())
        writeTextBlock(file, m_text);
}

// Empties the box only; m_strText keeps its value until ok.
void frmExtraCharInput::deleteText()
{
    if (m_prompter.message(m_sLoeschen, common::commonState().AppTitle, Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes)
        setBox(QString(), 0, 0);
}

void frmExtraCharInput::ok()
{
    m_bWasCancel = false;
    m_strText = m_text;
}

}  // namespace zarp::dialogs
