#include "reportlib/foundation/ClsDialog.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "common/modTextFile.h"

#include <QDir>
#include <QFileInfo>

namespace zarp::foundation {

namespace {

// Windows matches patterns without regard to case; the native file system
// does not, so each ASCII letter becomes a class of both cases.
QString caseInsensitivePattern(const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (QChar c : pattern) {
        if (c.unicode() < 128 && c.isLetter())
            out += u'[' + c.toLower() + c.toUpper() + u']';
        else
            out += c;
    }
    return out;
}

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

struct DialogAccess {
    static platform::Prompter::FileRequest request(const ClsDialog& d, bool save)
    {
        platform::Prompter::FileRequest r;
        r.save = save;
        // A handle is a 32-bit value to the caller; the window system's are unsigned.
        r.owner = quintptr(uint32_t(d.m_ownerform));
        r.title = d.m_dialogTitle;
        r.folder = d.m_initDir.isEmpty() ? QString() : common::modTextFile::nativePath(d.m_initDir);
        r.filters = modDialog::NameFilters(d.m_filter);
        r.filterIndex = d.m_filterIndex;
        r.defaultSuffix = d.m_defaultExt.startsWith(u'.') ? d.m_defaultExt.mid(1) : d.m_defaultExt;
        // The appended pattern lists only repeat, in a technical form, what
        // the descriptions say.
        r.hidePatterns = true;
        return r;
    }

    // A cancel is reported only when the caller asked for it; there is no
    // system error to pass on, so it is always the dialog's cancel code.
    static int32_t cancelled(const ClsDialog& d) { return d.m_cancelError ? modDialog::kCancelled : 0; }

    static int32_t open(ClsDialog& d)
    {
        auto r = request(d, false);
        r.multiSelect = d.m_allowMultiSelect || (d.m_flags & modDialog::OFN_ALLOWMULTISELECT);
        r.mustExist = d.m_flags & modDialog::OFN_FILEMUSTEXIST;
        const auto result = d.m_prompter->fileDialog(r);
        if (!result || result->files.isEmpty())
            return cancelled(d);
        d.m_filterIndex = result->filterIndex;
        if (d.m_allowMultiSelect) {
            d.m_fileName = modDialog::JoinSelection(result->files);
        } else {
            d.m_fileName = result->files.front();
            d.m_filetitle = nameOf(d.m_fileName);
        }
        return 0;
    }

    static int32_t save(ClsDialog& d)
    {
        auto r = request(d, true);
        r.proposedName = d.m_fileName;
        // Either way of asking for the overwrite question counts.
        r.overwritePrompt = d.m_overwritePrompt || (d.m_flags & modDialog::OFN_OVERWRITEPROMPT);
        const auto result = d.m_prompter->fileDialog(r);
        if (!result || result->files.isEmpty())
            return cancelled(d);
        d.m_fileName = result->files.front();
        d.m_filetitle = nameOf(d.m_fileName);
        d.m_filterIndex = result->filterIndex;
        return 0;
    }
};

void ClsDialog::finish(int32_t code)
{
    m_lastError = code;
    if (m_cancelError && code != 0)
        throw vb::VbError(code, QStringLiteral("Cancel was selected."));
}

void ClsDialog::ShowOpen() { finish(modDialog::ShowOpenFileDialog(*this)); }
void ClsDialog::ShowSave() { finish(modDialog::ShowSaveFileDialog(*this)); }

namespace modDialog {

int32_t ShowOpenFileDialog(ClsDialog& dlg) { return DialogAccess::open(dlg); }
int32_t ShowSaveFileDialog(ClsDialog& dlg) { return DialogAccess::save(dlg); }

QString TrimNull(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

QStringList NameFilters(const QString& filter)
{
    QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns;
        for (const QString& p : parts.at(i + 1).split(u';')) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns << caseInsensitivePattern(t);
        }
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        out << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

QString JoinSelection(const QStringList& files)
{
    if (files.size() == 1)
        return QDir::toNativeSeparators(files.front());
    if (files.isEmpty())
        return {};
    const QString folder = QFileInfo(files.front()).absolutePath();
    QString out = QDir::toNativeSeparators(folder);
    for (const QString& f : files) {
        const QFileInfo fi(f);
        out += u';' + (fi.absolutePath() == folder ? fi.fileName() : QDir::toNativeSeparators(f));
    }
    return out;
}

}  // namespace modDialog

}  // namespace zarp::foundation
