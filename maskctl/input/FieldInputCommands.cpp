// Command keys of the mask: the dispatcher Kommando, the Ctrl shortcuts,
// leaving and saving, and the batch command.
#include "maskctl/input/FieldInput.h"
#include "maskctl/input/InputConstants.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

#include <QDir>
#include <QProcess>

namespace zarp::mask {

using com::Args;
using platform::Prompter;
using platform::ResourceModule::ResText;
using vb::Variant;

namespace {

/// Starts the program as its own process, each argument as it is.
class DetachedProcessStarter final : public ProcessStarter {
public:
    // The arguments go over as a list with no shell in between, so a value with spaces stays one
    // argument. True means that the process was started, not that it ended well.
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// The object is created at the first call and lives until the program ends, so the reference stays
// valid.
DetachedProcessStarter& defaultStarter()
{
    static DetachedProcessStarter starter;
    return starter;
}


}  // namespace

// Only the pointer is kept, so the starter must live as long as it is set here. With null,
// runBatch uses the default starter.
void FieldInput::setProcessStarter(ProcessStarter* starter) { m_processStarter = starter; }

QString FieldInput::maskText(const QString& stored, int32_t number) const
{
    // Texts taken in with the language set-up; before it, from the table.
    return stored.isEmpty() ? ResText(number) : stored;
}

// An answer other than Yes counts as no, so closing the box without a choice does not confirm a
// command.
bool FieldInput::question(const QString& text)
{
    return m_control.prompter().message(text, m_st.m_sMsgTitel, Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes;
}

void FieldInput::warn(const QString& text)
{
    m_control.prompter().message(text, m_st.m_sMsgTitel, Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
}

// Builds the path that MERKE writes and LESE reads. Both call this method, so they meet at the
// same file as long as the mask name stays the same.
QString FieldInput::GetMerkeDatei() const
{
    QString name = m_control.mask().state().m_sMaskenName;
    // Only a plain name becomes a file name inside tmp.
    if (name.isEmpty() || !Module1::IsPlainName(name))
        name = QStringLiteral("hxmenue");
    const qsizetype dot = name.lastIndexOf(u'.');
    // "maske.frm" becomes "maske". A dot in first place does not count, since cutting there would
    // leave no name.
    if (dot > 0)
        name = name.left(dot);
    return installFolder() + QStringLiteral("/tmp/") + name;
}

// Goes through the definitions to find the field number for a symbol, comparing case-sensitively.
// An empty result can mean an unknown symbol, a missing field or an empty content.
QString FieldInput::GetFeldInhalt(const QString& sSym) const
{
    for (int16_t d = 0; d < m_surface->definitionCount(); ++d) {
        const EinPosi* p = m_surface->definition(d);
        if (p && IstEingabeFeld(p->HxMode) && p->sym == sSym) {
            const Feld* f = m_surface->field(p->Feld);
            return f ? f->inhalt() : QString();
        }
    }
    return {};
}

// Sets the tool mode only when the mask really was read-only; otherwise the toolbar is left alone.
void FieldInput::leaveReadOnly()
{
    if (!m_fields.m_bReadOnly)
        return;
    m_fields.m_bReadOnly = false;
    setToolmode(4);
}

// Runs the command named by the key. A batch key is first resolved to its list entry; after that
// the key is compared in upper case, so "Quit" from DoQuit reaches QUIT. An unknown key does
// nothing.
void FieldInput::Kommando(const QString& sKeyIn)
{
    QString sKey = sKeyIn;
    // This test comes before toUpper() and needs capitals. "BATCH_2$prog" splits into three parts
    // with the added '$', while a bare "BATCH" gives two and stops at the size test.
    if (sKey.contains(QLatin1String("BATCH"))) {
        const QStringList parts = (sKey + u'$').split(u'$');
        if (parts.size() < 3)
            return;
        // The key names its entry by number; the program comes from the
        // list the host gave, never from the key's text.
        const QString head = parts[0];
        bool ok = false;
        const int n = head.mid(head.indexOf(u'_') + 1).toInt(&ok);
        if (!head.startsWith(QLatin1String("BATCH_")) || !ok)
            return;
        // The added ';' leaves an empty last part, which removeLast() takes off again: "a;b" gives
        // the two entries a and b.
        QStringList list = (m_st.m_sBatchListe + u';').split(u';');
        list.removeLast();
        // Entries count from 1 in the key, so BATCH_2 gives index 1. Number 0 is accepted only for
        // a list with a single entry; with two entries it gives -1 and stops below.
        const qsizetype index = n == 0 && list.size() == 1 ? 0 : n - 1;
        // The key's file must be that entry: a key naming another program starts nothing.
        if (index < 0 || index >= list.size() || list[index] != parts[1])
            return;
        m_st.m_sBatchDatei = list[index];
        sKey = QStringLiteral("BATCH");
    }
    const QString key = sKey.toUpper();
    // SendeAlleDaten() runs before the code is raised, so the data goes out ahead of the command
    // that concerns it.
    auto sendAndRaise = [this](int16_t code) {
        step([&] { SendeAlleDaten(); });
        raiseVarCommand(code);
    };
    auto raiseQuit = [this] { m_control.raise(m_fields.winstart ? events::zarpwinappquit : events::ende); };

    if (key == QLatin1String("MANDANT")) {
        m_control.raise(events::MandantenUmbuchen);
    } else if (key == QLatin1String("BATCH")) {
        runBatch();
    } else if (key == QLatin1String("SONDER")) {
        if (!m_st.m_bGridClicked) {
            // A negative number means that no such field is active. The normal input field is
            // tried before the memo field.
            if (m_fields.changecell >= 0)
                ShowSonderzeichen(m_fields.changecell, false);
            else if (m_fields.changecellMEMO >= 0)
                ShowSonderzeichen(m_fields.changecellMEMO, true);
        } else {
            // The cell editor runs the dialog for its own box.
            InputSurface::UndoCell u = m_surface->undoCell();
            // Row and column go back to 0 after the dialog, so a repeated SONDER does nothing
            // until a new cell position is recorded. The recorded text stays.
            if (u.row != 0 && u.col != 0) {
                step([&] { m_surface->sonderzeichenForCellEditor(); });
                u.row = 0;
                u.col = 0;
                m_surface->setUndoCell(u);
            }
        }
    } else if (key == QLatin1String("RUF")) {
        if (m_fields.m_bRUF && question(ResText(1205)))
            m_control.raise(events::ReklamationAnlegen);
    } else if (key == QLatin1String("IQS")) {
        m_control.raise(events::IqsImportExport);
    } else if (key == QLatin1String("MUX")) {
        step([&] { m_surface->requestValdexValue(); });
    } else if (key == QLatin1String("NOFELD")) {
        DoNoFeld();
    } else if (key == QLatin1String("MERKE")) {
        step([&] { SaveDataToFile(GetMerkeDatei()); });
    } else if (key == QLatin1String("LESE")) {
        if (question(maskText(m_control.mask().state().m_sTxtZwischenablage, 1166))) {
            // Command 30 goes out before the file is read; in KILL and SEAEND it follows the
            // clearing.
            raiseVarCommand(30);
            step([&] { ReadDataFromFile(GetMerkeDatei()); });
        }
    } else if (key == QLatin1String("KILL")) {
        if (question(maskText(m_control.mask().state().m_sTxtMaskeLoeschen, 1165))) {
            // Read-only mode ends only after the user has agreed; a refusal leaves the mask as it
            // was.
            leaveReadOnly();
            step([&] { Clear(); });
            raiseVarCommand(30);
        }
    } else if (key == QLatin1String("TEILKILL")) {
        if (question(maskText(m_control.mask().state().m_sTxtTeilberichtLoeschen, 1317))) {
            leaveReadOnly();
            step([&] { DoTeilKill(); });
        }
    } else if (key == QLatin1String("RUD")) {
        m_control.raise(events::SetRud);
    } else if (key == QLatin1String("QDE")) {
        m_control.raise(events::SetQde);
    } else if (key == QLatin1String("MERK")) {
        Args a{Variant(MakeDataString())};
        m_control.raise(events::GetMerkMal, a);
    } else if (key == QLatin1String("MERKSAV")) {
        if (m_st.m_bBerichtModus) {
            Args a{Variant(MakeDataString()), Variant(QString())};
            m_control.raise(events::SaveMerk, a);
        } else if (m_surface->currentGrid() == m_st.m_nSaveGridNr) {
            Args a{Variant(MakeDataString()), Variant(GetScrollRowString(m_surface->lastRowGrid(), m_surface->lastRow()))};
            m_control.raise(events::SaveMerk, a);
        }
    } else if (key == QLatin1String("SEAEND")) {
        step([&] { Clear(); });
        raiseVarCommand(202);
        raiseVarCommand(30);
        DoToolNormal(true);
        m_surface->processEvents();
    } else if (key == QLatin1String("SEAOK")) {
        raiseVarCommand(202);
        DoToolNormal(true);
        m_surface->processEvents();
    } else if (key == QLatin1String("REWIND")) {
        raiseVarCommand(30);
        raiseVarCommand(200);
    } else if (key == QLatin1String("RIGHT")) {
        sendAndRaise(201);
        DoToolNormal(false);
    } else if (key == QLatin1String("PRINT")) {
        step([&] { SendeAlleDaten(); });
        m_control.raise(events::PrintData);
    } else if (key == QLatin1String("ERA")) {
        sendAndRaise(1);
    } else if (key == QLatin1String("PROPERTY")) {
        raiseVarCommand(31);
    } else if (key == QLatin1String("COPY")) {
        // The required fields are checked before the question, so the user is not asked about a
        // copy that cannot go ahead.
        if (!CheckPflicht()) {
            warn(PflichtMeldung());
            return;
        }
        if (!question(ResText(1178)))
            return;
        // This case sends the data twice. The first pass, with m_bCopySave set, raises save code
        // 2. The second runs with m_bCopyNachbem set and m_bSourceUngueltig switched off for the
        // moment. The flags must be put back in the end, since SendeAlleDaten() runs under them
        // and later commands read m_bSourceUngueltig again.
        if (m_fields.m_bSourceUngueltig) {
            m_st.m_bCopySave = true;
            sendAndRaise(2);
            m_fields.m_bChange = false;
            m_st.m_bCopyNachbem = true;
            m_fields.m_bSourceUngueltig = false;
            step([&] { SendeAlleDaten(); });
            m_fields.m_bSourceUngueltig = true;
            m_st.m_bCopyNachbem = false;
            m_st.m_bCopySave = false;
        } else {
            step([&] { SendeAlleDaten(); });
        }
        raiseVarCommand(33);
        m_fields.m_bChange = false;
    } else if (key == QLatin1String("SECURITY")) {
        // The button's pressed state decides the code, so it must be changed before this command
        // runs, as CtrlKeyCommand does. A drop-down button has no such state to act on and is left
        // out.
        const ToolButton* sec = toolButton(20);
        if (!sec || sec->style == ToolStyle::DropDown)
            return;
        raiseVarCommand(sec->pressed ? 35 : 34);
    } else if (key == QLatin1String("SAVE")) {
        if (!CheckPflicht()) {
            warn(PflichtMeldung());
            return;
        }
        const QString saveQuestion = maskLib().g_sFrageSpeichern.isEmpty() ? ResText(1163) : maskLib().g_sFrageSpeichern;
        // This case asks even when m_bRUFAnlegen is set, and puts its own text above the save
        // question. Other saves skip the question when that flag is set.
        if (m_fields.m_bBerichtOpen && m_fields.m_blbnrAendern) {
            QString text = ResText(1329);
            text.replace(QLatin1String("%s"), QStringLiteral("\r\n"));
            if (!question(text + QStringLiteral("\r\n") + saveQuestion))
                return;
        } else if (!m_fields.m_bRUFAnlegen) {
            if (!question(saveQuestion))
                return;
        }
        sendAndRaise(2);
        m_fields.m_bChange = false;
        m_fields.m_bRUFSave = true;
    } else if (key == QLatin1String("MSKOK")) {
        step([&] { SendeAlleDaten(); });
        m_control.raise(events::ende);
    } else if (key == QLatin1String("MSKNIO")) {
        m_control.raise(events::ende);
    } else if (key == QLatin1String("QUIT")) {
        // Up to two questions follow each other: whether to leave, then whether to save. The
        // second comes only for a changed mask that is neither read-only nor locked. No to the
        // second leaves without saving, while a missing required field keeps the mask open.
        if (!question(maskLib().g_sFrageAbbrechen.isEmpty() ? ResText(1164) : maskLib().g_sFrageAbbrechen))
            return;
        if (m_fields.m_bChange && !m_fields.m_bReadOnly && !m_st.m_bGesperrt && !m_st.m_bNoSaveQuestion) {
            if (!question(maskLib().g_sFrageSpeichern.isEmpty() ? ResText(1163) : maskLib().g_sFrageSpeichern)) {
                raiseQuit();
                return;
            }
            if (!CheckPflicht()) {
                warn(PflichtMeldung());
                return;
            }
            // The data and the save code go out before the quit event, so saving is requested
            // while the mask is still in use.
            sendAndRaise(2);
            raiseQuit();
            m_fields.m_bChange = false;
            return;
        }
        raiseQuit();
    } else if (key == QLatin1String("LETZTE")) {
        // Outside a grid the command is passed on as a key press to the input field; inside a grid
        // the recorded cell text is put back.
        if (!m_st.m_bGridClicked) {
            int16_t code = 113;
            EingabeKeyDown(m_fields.changecell, code, 0);
            return;
        }
        const InputSurface::UndoCell u = m_surface->undoCell();
        if (u.text.isEmpty() || u.row == 0 || u.col == 0)
            return;
        m_surface->setCellText(m_surface->currentGrid(), u.row, u.col, u.text);
        m_surface->refreshCellEditor();
        // The record is emptied after use, so a second LETZTE in the grid finds no text and
        // changes nothing.
        m_surface->setUndoCell({});
    } else if (key == QLatin1String("FELD")) {
        // Without an active yes/no box the key goes to the input field. With one, the box gets it
        // only while its back colour is 0xFF0000; otherwise nothing happens.
        if (m_st.m_nAktPicBox < 0) {
            int16_t code = 114;
            EingabeKeyDown(m_fields.changecell, code, 0);
        } else if (m_surface->boxBackColor(m_st.m_nAktPicBox) == 0xFF0000) {
            // picBox_KeyDown takes the code by reference, so it needs a variable rather than a
            // plain number.
            int16_t code = 114;
            picBox_KeyDown(m_st.m_nAktPicBox, code, 0);
        }
    } else if (key == QLatin1String("KATALOG")) {
        int16_t code = 118;
        EingabeKeyDown(m_fields.changecell, code, 0);
    } else if (key == QLatin1String("BLOCK")) {
        int16_t code = 119;
        EingabeKeyDown(m_fields.changecell, code, 0);
    } else if (key == QLatin1String("ASSISTENT")) {
        m_control.raise(events::Assistent);
    }
}

// Starts the chosen batch program with five arguments in fixed order: the contents of the three
// fields, then g_sMandant and m_sID. A field that is not found still takes its place as an empty
// argument, so the later ones do not move up.
void FieldInput::runBatch()
{
    // Blanks inside the three field values are replaced by this text: with "_", "A 12" becomes
    // "A_12". An empty setting is turned into a blank, which keeps the values unchanged instead of
    // dropping their blanks.
    if (m_st.m_sBlankErsatz.isEmpty())
        m_st.m_sBlankErsatz = QStringLiteral(" ");
    QStringList args;
    for (const char* sym : {"l_sach_nr", "l_zeichnr", "l_stand"})
        args << GetFeldInhalt(QString::fromLatin1(sym)).replace(u' ', m_st.m_sBlankErsatz);
    args << maskLib().g_sMandant << m_st.m_sID;
    const QString file = m_st.m_sBatchDatei.trimmed();
    if (file.isEmpty())
        return;
    // Each value is its own argument; a relative name lies in the installation.
    const QString program = platform::PathHelper().toNative(file, installFolder());
    ProcessStarter& starter = m_processStarter ? *m_processStarter : defaultStarter();
    // A failed start is only written to the log; the user gets no message from here.
    if (!starter.startDetached(program, args))
        Module1::WriteStartLog(Variant(QStringLiteral("BATCH: cannot start ") + program));
}

// Returns true when the code belongs to a shortcut, even if the command then decides to do
// nothing, and false for other codes.
bool FieldInput::CtrlKeyCommand(int16_t nKeyCode)
{
    // Each shortcut runs its command whether or not its button is shown or
    // enabled: the command itself decides what it may do.
    static constexpr struct {
        int16_t code;
        const char* key;
    } kShortcuts[] = {{66, "NOFELD"}, {72, "PROPERTY"}, {73, "ASSISTENT"}, {75, "KILL"}, {76, "ERA"}, {77, "MERKE"},
                      {78, "COPY"},   {80, "PRINT"},    {82, "RUF"},       {84, "TEILKILL"}, {87, "LESE"}};
    switch (nKeyCode) {
    case 65:  // A: the SECURITY command reads the pressed state the key gives
        // The picture is chosen from the old state and the state is flipped afterwards. A button
        // that was not pressed gets picture 23, becomes pressed, and the SECURITY command then
        // raises 35 for it.
        if (ToolButton* sec = toolButton(20)) {
            sec->image = sec->pressed ? 24 : 23;
            sec->pressed = !sec->pressed;
            toolbarChanged();
        }
        Kommando(QStringLiteral("SECURITY"));
        return true;
    case 68:
        m_control.raise(events::doculinking);
        return true;
    case 81:
        DoQuit();
        return true;
    case 83:
        DoSave();
        return true;
    }
    // The table holds the shortcuts that just pass a key to Kommando; those needing more were
    // handled in the switch above.
    for (const auto& s : kShortcuts)
        if (s.code == nKeyCode) {
            Kommando(QLatin1String(s.key));
            return true;
        }
    return false;
}

// Without a visible toolbar the control raises command 50 instead of asking its own questions.
// With winstart set, QUIT runs in either case.
void FieldInput::DoQuit()
{
    if (!m_fields.winstart && !m_st.m_bToolbarVisible) {
        raiseVarCommand(50);
        return;
    }
    Kommando(QStringLiteral("Quit"));
}

// Passes through three gates before SAVE runs: the report type "teilell" is not saved, the save
// right must be there, and the toolbar must be visible. The first two end without a message.
void FieldInput::DoSave()
{
    if (m_fields.m_sBerichtstyp.toLower() == QLatin1String("teilell"))
        return;
    // m_bSaveBar counts only when rights are in use; without m_bRightsFlag its value has no effect
    // here.
    if (m_fields.m_bRightsFlag && !m_fields.m_bSaveBar)
        return;
    // Command 51 is raised in place of the SAVE command, so the required fields are not checked
    // and no question is asked here.
    if (!m_st.m_bToolbarVisible) {
        raiseVarCommand(51);
        return;
    }
    Kommando(QStringLiteral("Save"));
}

}  // namespace zarp::mask
