/*
 * Puts up message boxes, text prompts, file and folder pickers and the print dialog as modal Qt
 * dialogs and turns what the user did into plain values. A call builds its dialog, blocks until it
 * closes and keeps nothing afterwards, so calls may come in any order. Dismissal comes back as
 * nullopt from input, fileDialog and choosePrinter, as an empty string or list from the simpler
 * pickers, and as one of the offered answers from a message box. The calls need a running
 * QApplication and belong on the GUI thread.
 */
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <vector>

namespace zarp::platform {

namespace {

// Null while no window of the application has the focus; the dialog then opens as a window without
// a parent.
QWidget* owner() { return QApplication::activeWindow(); }

// The order of the pairs counts: message numbers its default button by it and falls back to the
// first pair.
std::vector<std::pair<QMessageBox::StandardButton, Prompter::Answer>> buttonsOf(Prompter::Buttons b)
{
    using SB = QMessageBox::StandardButton;
    switch (b) {
    case Prompter::Buttons::OkOnly: return {{SB::Ok, Prompter::Ok}};
    case Prompter::Buttons::OkCancel: return {{SB::Ok, Prompter::Ok}, {SB::Cancel, Prompter::Cancel}};
    case Prompter::Buttons::AbortRetryIgnore: return {{SB::Abort, Prompter::Abort}, {SB::Retry, Prompter::Retry}, {SB::Ignore, Prompter::Ignore}};
    case Prompter::Buttons::YesNoCancel: return {{SB::Yes, Prompter::Yes}, {SB::No, Prompter::No}, {SB::Cancel, Prompter::Cancel}};
    case Prompter::Buttons::YesNo: return {{SB::Yes, Prompter::Yes}, {SB::No, Prompter::No}};
    case Prompter::Buttons::RetryCancel: return {{SB::Retry, Prompter::Retry}, {SB::Cancel, Prompter::Cancel}};
    }
    // Reached for a value outside the enumerators above. message calls front() on the result, so
    // the list must not be empty.
    return {{SB::Ok, Prompter::Ok}};
}

}  // namespace

Prompter::Answer QtPrompter::message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton)
{
    QMessageBox box(owner());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const auto set = buttonsOf(buttons);
    // defaultButton counts from 1: with YesNoCancel, 2 makes No the default. A number outside the
    // set, such as 0 or 4, matches nothing and leaves the choice to Qt.
    for (size_t i = 0; i < set.size(); ++i) {
        QPushButton* b = box.addButton(set[i].first);
        if (int(i) + 1 == defaultButton)
            box.setDefaultButton(b);
    }
    box.exec();
    // Without a clicked button this is NoButton, which matches no pair, and the rules after the
    // loop decide.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [sb, answer] : set)
        if (sb == clicked)
            return answer;
    // Closed through the title bar: the runtime answers Cancel where there is one.
    for (const auto& [sb, answer] : set)
        if (answer == Cancel)
            return Cancel;
    return set.front().second;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString s = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // The flag tells cancelling from an empty entry: OK on an empty field returns an empty string,
    // Cancel returns nullopt.
    if (!ok)
        return std::nullopt;
    return s;
}

QStringList QtPrompter::openFiles(const QString& title, const QString& folder, const QString& filter, bool multiSelect)
{
    if (multiSelect)
        return QFileDialog::getOpenFileNames(owner(), title, folder, filter);
    const QString f = QFileDialog::getOpenFileName(owner(), title, folder, filter);
    // An empty name means the dialog was cancelled; wrapping it would hand the caller a list with
    // one empty file name.
    return f.isEmpty() ? QStringList() : QStringList{f};
}

QString QtPrompter::saveFile(const QString& title, const QString& folder, const QString& filter, const QString& suggestedName)
{
    // A proposed name with a folder of its own keeps it; without a folder
    // the dialog starts in the working folder, never at "/".
    QString start = suggestedName;
    // With folder "/data", the name "a.txt" starts at "/data/a.txt", while "/tmp/a.txt" is passed
    // on as it is.
    if (suggestedName.isEmpty())
        start = folder;
    else if (!folder.isEmpty() && !QDir::isAbsolutePath(suggestedName))
        start = folder + u'/' + suggestedName;
    return QFileDialog::getSaveFileName(owner(), title, start, filter);
}

QString QtPrompter::folder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(owner(), title, startFolder);
}

std::optional<Prompter::FileResult> QtPrompter::fileDialog(const FileRequest& r)
{
    // find gives null when the handle belongs to no widget of this process, and the active window
    // takes over as the parent.
    QWidget* parent = r.owner ? QWidget::find(WId(r.owner)) : nullptr;
    QFileDialog dlg(parent ? parent->window() : owner(), r.title, r.folder);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // mustExist has a say just for opening a single file: saving accepts new names, and multiple
    // selection takes existing files.
    if (r.save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else if (r.multiSelect)
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else
        dlg.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::HideNameFilterDetails, r.hidePatterns);
    // Qt's option is the negative of the request's flag, hence the inversion.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    if (!r.filters.isEmpty()) {
        dlg.setNameFilters(r.filters);
        // filterIndex counts from 1. With three filters, 3 selects the last one, while 0 or 4
        // falls back to the first.
        const int index = r.filterIndex >= 1 && r.filterIndex <= r.filters.size() ? r.filterIndex : 1;
        // The dialog names its filters as it shows them (maybe without patterns).
        dlg.selectNameFilter(dlg.nameFilters().value(index - 1));
    }
    dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.proposedName.isEmpty())
        dlg.selectFile(r.proposedName);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // With hidden patterns the dialog reports the chosen filter without its
    // pattern list.
    const QString selected = dlg.selectedNameFilter();
    const QStringList shown = dlg.nameFilters();
    // Finds the chosen filter's position. A selected "Text files" matches the shown "Text files
    // (*.txt)" once the part from the last " (" is cut off. The first match wins, so filters with
    // the same label report the earlier one.
    int chosen = -1;
    for (int i = 0; i < shown.size() && chosen < 0; ++i) {
        const QString& f = shown.at(i);
        const qsizetype open = f.lastIndexOf(QStringLiteral(" ("));
        if (selected == f || (open > 0 && f.endsWith(u')') && selected == f.left(open).trimmed()))
            chosen = i;
    }
    // Back to counting from 1; if nothing matched, the caller gets its own index back.
    return FileResult{files, chosen >= 0 ? chosen + 1 : r.filterIndex};
}

std::optional<QString> QtPrompter::choosePrinter(const QString& currentPrinter)
{
    // The dialog writes the user's choice into this object, so it is declared first and outlives
    // the dialog that points to it.
    QPrinter printer;
    if (!currentPrinter.isEmpty())
        printer.setPrinterName(currentPrinter);
    QPrintDialog dlg(&printer, owner());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.printerName();
}

}  // namespace zarp::platform
