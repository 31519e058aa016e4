/*
 * Builds a list of special characters for one of two font modes, puts chosen entries into an edit
 * box and exchanges the box's text with text-block files. The caller sets the public fields and
 * runs load, which fills the entries and the dialog texts the button methods show. initialBox then
 * hands out a box that the caller keeps and passes back to each insertion and button method. Only
 * ok copies the box's text into the result, so after a cancel m_strText still holds the text that
 * came in.
 */
#include "maskctl/mask/dialogs/ExtraCharInputModel.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/dialogs/DialogTexts.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "common/SymbolFonts.h"
#include "common/modTextFile.h"

#include <array>
#include <exception>

namespace zarp::mask {

using platform::Prompter;
using platform::ResourceModule::ResText;
namespace SymbolFonts = common::SymbolFonts;

namespace {

QString signText(char32_t c) { return QString::fromUcs4(&c, 1); }
// Holds the name in the current language between tildes. The text numbers in kSpecial are all in
// the Platzhalter table, so toNumbers can turn a marker back: the name of text 1277 becomes 2266.
QString marker(int32_t nr) { return u'~' + ResText(nr) + u'~'; }

// Ordinary mode: the Symbol-font code each entry shows, and what it inserts:
// a character of its own or the marker of a text number.
struct SpecialCharacter {
    uint8_t code;
    char16_t character;  // 0: a marker
    int32_t textNr;
};
constexpr std::array<SpecialCharacter, 16> kSpecial = {{
    {109, u'µ', 0},  {198, u'ø', 0},  {177, u'±', 0},  {176, u'°', 0},
    {163, 0, 1277},  {179, 0, 1278}, {187, 0, 1279}, {185, 0, 1280},
    {165, 0, 1281},  {97, 0, 1282},  {98, 0, 1283},  {119, 0, 1284},
    {87, 0, 1285},   {100, 0, 1286}, {68, 0, 1287},  {214, 0, 1288},
}};

// Symbol-font mode: the codes whose entry is a named sign instead of the
// tolerance font's character.
QString namedSign(uint8_t code)
{
    switch (code) {
    case 134: return QStringLiteral("µ ") + ResText(1290);
    case 141: return QStringLiteral("ø ") + ResText(1289);
    case 145: return QStringLiteral("± ") + ResText(1291);
    case 152: return QStringLiteral("° ") + ResText(1292);
    // Empty tells load to take the tolerance font's character instead.
    default: return {};
    }
}

QString fileFilter(const QString& description) { return description + QStringLiteral(" (*.ttb)"); }

}  // namespace

void ExtraCharInputModel::load()
{
    m_sImportFehler = ResText(1156);
    m_sLoeschen = ResText(1157);
    m_sFilter = ResText(1158);
    m_sTitel = ResText(1159);
    m_bWasCancel = true;

    // Emptied first, so a second load does not double the list.
    m_entries.clear();
    if (m_bFormLage) {
        for (int code = 128; code <= 158; ++code) {
            // These codes get no row, so a row is not simply code - 128: code 130 sits in row 1.
            if (code == 129 || code == 157)
                continue;
            QString entry = namedSign(uint8_t(code));
            if (entry.isEmpty())
                entry = SymbolFonts::ansiCharacter(uint8_t(code));
            // A named sign such as "µ " plus its name inserts only the "µ"; an entry that starts
            // with a tilde goes in whole.
            const QString inserted = entry.startsWith(u'~') ? entry : entry.left(1);
            m_entries.push_back({SymbolFonts::fromToleranceFont(entry), inserted});
        }
    } else {
        for (const SpecialCharacter& s : kSpecial)
            m_entries.push_back({signText(SymbolFonts::symbolCharacter(s.code)), s.character ? QString(QChar(s.character)) : marker(s.textNr)});
    }
}

QString ExtraCharInputModel::maxLengthCaption() const { return ResText(m_bMultiLine ? 1094 : 1197); }

EditBox ExtraCharInputModel::initialBox() const
{
    EditBox box;
    box.text = m_strText;
    box.maxLength = m_nMaxLength;
    box.selStart = int(box.text.size());
    return box;
}

bool ExtraCharInputModel::insertEntry(int row, EditBox& box) const
{
    // hasRoom only asks for one more character; the insert below still checks the whole entry.
    // With a limit of 10, 8 characters and no selection, a 5-character marker passes here and is
    // refused there.
    if (!box.hasRoom() || row < 0 || row >= int(m_entries.size()))
        return false;
    return box.insert(m_entries[size_t(row)].inserted);
}

QString ExtraCharInputModel::textBlockFolder() { return installFolder() + QStringLiteral("/tmp/text"); }

bool ExtraCharInputModel::readTextBlock(const QString& path, EditBox& box)
{
    // An exception while opening or reading becomes false, so callers have a single failure path.
    try {
        auto stream = common::modTextFile::OpenTextFileForReading(path);
        if (!stream)
            return false;
        while (!stream->AtEndOfStream())
            box.appendLine(stream->ReadLine());
        stream->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ExtraCharInputModel::writeTextBlock(const QString& path, const QString& text)
{
    return platform::TextFile::write(common::modTextFile::nativePath(path), text + QStringLiteral("\r\n"),
                                     platform::TextEncoding::Utf16Le);
}

void ExtraCharInputModel::insertTextBlock(EditBox& box, Prompter& prompter) const
{
    Prompter::FileRequest request;
    request.title = m_sTitel;
    request.folder = textBlockFolder();
    request.filters = {fileFilter(m_sFilter)};
    const auto chosen = prompter.fileDialog(request);
    if (!chosen || chosen->files.isEmpty() || chosen->files.first().isEmpty())
        return;
    if (!readTextBlock(chosen->files.first(), box))
        prompter.message(m_sImportFehler, dialogTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
}

void ExtraCharInputModel::saveTextBlock(const EditBox& box, Prompter& prompter) const
{
    Prompter::FileRequest request;
    request.save = true;
    request.title = m_sTitel;
    request.folder = textBlockFolder();
    request.filters = {fileFilter(m_sFilter)};
    // Asked in the dialog because the write below replaces an existing file without a further
    // question.
    request.overwritePrompt = true;
    const auto chosen = prompter.fileDialog(request);
    if (!chosen || chosen->files.isEmpty() || chosen->files.first().isEmpty())
        return;
    // A failed save shows nothing and leaves the old file as it was.
    writeTextBlock(chosen->files.first(), box.text);
}

void ExtraCharInputModel::deleteText(EditBox& box, Prompter& prompter) const
{
    // Any answer but Yes leaves text and caret alone.
    if (prompter.message(m_sLoeschen, dialogTitle(), Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes) {
        box.text.clear();
        box.selStart = box.selLength = 0;
    }
}

void ExtraCharInputModel::ok(const EditBox& box)
{
    m_bWasCancel = false;
    m_strText = box.text;
}

}  // namespace zarp::mask
