/*
 * Keeps the state and decisions of a file picker apart from its window. A caller sets path and
 * mode and calls Show, which hands the picker to the installed window layer; that layer drives
 * load, browse, ok and cancel. The typed text and the resulting path are separate: edits touch the
 * text, and ok copies it to the path. Afterwards the caller reads result and path.
 */
#include "maskctl/transfer/RivoPicker.h"

#include "platform/ui/Prompter.h"

#include <QFileInfo>

namespace zarp::mask::transfer {

using platform::Prompter;

namespace {

// One window layer serves every picker in the process. As a function-local static it is created on
// first use, whatever the order in which other statics start.
RivoPicker::Shower& pickerShower()
{
    static RivoPicker::Shower s;
    return s;
}

}  // namespace

RivoPicker::RivoPicker(Kind kind, Prompter& prompter, const QString& exportKind) : m_prompter(prompter), m_kind(kind), m_sExportKind(exportKind) {}

void RivoPicker::setShower(Shower shower) { pickerShower() = std::move(shower); }

// The result must be reset before the window opens, because only ok sets it to 1. The path is not
// reset here, so callers must go by m_iResult: a path may remain although nothing was confirmed.
void RivoPicker::Show()
{
    // Closed any other way than by its buttons, the picker counts as cancelled.
    m_iResult = 0;
    if (pickerShower())
        pickerShower()(*this);
}

QString RivoPicker::windowTitle() const { return m_kind == Kind::Export ? QStringLiteral("Export") : QStringLiteral("Import"); }
QString RivoPicker::labelText() const { return m_kind == Kind::Export ? QStringLiteral("in Datei:") : QStringLiteral("aus Datei:"); }
QString RivoPicker::okText() const { return m_kind == Kind::Export ? QStringLiteral("Exportieren") : QStringLiteral("Importieren"); }

RivoPicker::Browse RivoPicker::browseRequest() const
{
    Browse b;
    if (m_kind == Kind::Export) {
        // A save dialog that asks nothing before an existing file is taken.
        if (m_sExportKind == QStringLiteral("XML"))
            b = {QStringLiteral("Export als XML-Datei"), QStringLiteral("Tarvenwerk Rivo-XML (*.xml)"), QStringLiteral("*.xml"), true};
        else if (m_sExportKind == QStringLiteral("HXP"))
            b = {QStringLiteral("Export als HXP-Datei"), QStringLiteral("Measure Varir Edition (*.hxp)"), QStringLiteral("*.hxp"), true};
        else
            b = {QStringLiteral("Export als XLS-Datei"), QStringLiteral("Excel Datei (*.xls *.xlsx)"), QStringLiteral("*.xls"), true};
        return b;
    }
    // Only the import kinds look at the mode. Mode 3 applies to Kind::Import alone; for the other
    // import kind, as for an unlisted mode, the request stays empty.
    switch (m_iMode) {
    case 1:
        b = {QStringLiteral("Import aus XLS-Datei"), QStringLiteral("Excel Datei (*.xls *.xlsx)"), QStringLiteral("*.xls")};
        break;
    case 2:
        b = {QStringLiteral("Import aus DFQ-Datei"), QStringLiteral("Meßunsicherheitsanalyse Datei (*.dfq)"), QStringLiteral("*.dfq")};
        break;
    case 3:
        if (m_kind == Kind::Import)
            b = {QStringLiteral("Import aus XML-Datei"), QStringLiteral("Tarvenwerk Rivo-XML (*.xml)"), QStringLiteral("*.xml")};
        break;
    case 4:
        b = {QStringLiteral("Import aus XML-Datei"), QStringLiteral("Hx MeasureVarir XML Datei(*.xml)"), QStringLiteral("*.xml")};
        break;
    default:
        break;
    }
    return b;
}

// An export picker leaves the box as it is, so a path preset by the caller does not show there.
void RivoPicker::load()
{
    if (m_kind != Kind::Export)
        m_sText = m_sFilePfad;
}

bool RivoPicker::browse()
{
    const Browse b = browseRequest();
    Prompter::FileRequest req;
    req.save = b.save;
    req.title = b.title;
    // The whole text, as typed, is where the dialog starts.
    req.folder = m_sText;
    // An empty filter text is left out, so the dialog gets no filter entry instead of a blank one.
    if (!b.filter.isEmpty())
        req.filters = {b.filter};
    req.proposedName = b.fileName;
    const auto r = m_prompter.fileDialog(req);
    if (!r || r->files.isEmpty())
        return false;
    const QString path = r->files.first();
    const QString name = QFileInfo(path).fileName();
    // The proposed name is itself a pattern such as "*.xls". If it comes back unchanged, the user
    // has named no file, and the answer is treated like a cancelled dialog.
    static const QStringList patterns{QStringLiteral("*.xml"), QStringLiteral("*.xls"), QStringLiteral("*.hxp"), QStringLiteral("*.dfq")};
    if (path.isEmpty() || patterns.contains(name))
        return false;
    // Path and text are set together, so the window can refresh its box from text() and a later ok
    // confirms the same file.
    m_sFilePfad = path;
    m_sText = path;
    return true;
}

// The path is overwritten before the check, so a refused empty text also empties m_sFilePfad. The
// text is neither trimmed nor checked for an existing file.
bool RivoPicker::ok()
{
    m_sFilePfad = m_sText;
    if (m_sFilePfad.isEmpty()) {
        m_prompter.message(QStringLiteral("Keine Datei ausgewählt"), {}, Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        return false;
    }
    m_iResult = 1;
    return true;
}

void RivoPicker::cancel()
{
    m_sFilePfad.clear();
    m_iResult = 0;
}

}  // namespace zarp::mask::transfer
