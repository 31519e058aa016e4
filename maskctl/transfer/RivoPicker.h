#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::transfer {

/// The three small file pickers of the transfer-file control, without their
/// window: the export target (`frmRivoExport`), the import source
/// (`frmRivoImport`) and the source of the measurement program's XML
/// import (`frmRUDImport`). The caller sets the inputs, lets the user work
/// (the surface calls browse, ok and cancel; a test calls them directly)
/// and reads `m_sFilePfad` and `m_iResult`. Their captions are fixed German
/// texts in every language.
class RivoPicker {
public:
    enum class Kind { Export, Import, RudImport };

    /// exportKind: the transfer kind the export writes ("XML", "HXP" or any
    /// other for a workbook); only the export picker looks at it.
    /// prompter: what the file dialog and the messages go through.
    RivoPicker(Kind kind, platform::Prompter& prompter, const QString& exportKind = {});

    // in and out, as the caller sets and reads them
    QString m_sFilePfad;
    int16_t m_iResult = 0;
    int16_t m_iMode = 0;

    /// What the browse button asks the file dialog for; empty title and
    /// filter when the kind sets none.
    struct Browse {
        QString title, filter, fileName;
        bool save = false;
    };
    Browse browseRequest() const;

    Kind kind() const { return m_kind; }

    /// The surface's captions.
    QString windowTitle() const;
    QString labelText() const;
    QString okText() const;

    /// Shows the picker modally and returns when it closed.
    using Shower = std::function<void(RivoPicker&)>;
    /// Installs the window layer (an empty function removes it).
    static void setShower(Shower shower);
    /// Shows the picker modally; without a window layer it ends as cancelled.
    void Show();

    /// The window opens: the import pickers show the start path.
    void load();
    /// The text box as the user typed it.
    QString text() const { return m_sText; }
    void setText(const QString& text) { m_sText = text; }
    /// The browse button: asks the platform's file dialog; a cancelled
    /// dialog changes nothing. True when a path was taken.
    bool browse();
    /// The OK button: true when the picker closes with the path as typed;
    /// an empty path says so and keeps it open.
    bool ok();
    void cancel();

private:
    platform::Prompter& m_prompter;
    Kind m_kind;
    QString m_sExportKind;
    QString m_sText;
};

}  // namespace zarp::mask::transfer
