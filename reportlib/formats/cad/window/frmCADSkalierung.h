#pragma once

#include "reportlib/formats/cad/window/CadUserSettings.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zarp::foundation {
class ClsDialog;
}
namespace zarp::platform {
class Prompter;
}

namespace zarp::cadimport {

/// The CAD options dialog without its widgets: the folder for stamped
/// drawings, the readers' three switches, the viewer's two input scale
/// factors and the viewer's version.
///
/// The switches and the browsed folder are stored at once through the host
/// (the report control keeps the one copy the readers read); OK stores the
/// typed folder and the block-reference switch, and writes the scale
/// factors to the viewer's own settings file when they were edited. The
/// file named in Text1 is only read: browsing to another file shows its
/// factors, but the viewer reads its own.
class frmCADSkalierung : public QObject {
    Q_OBJECT
public:
    /// prompter: what the dialog and its file and folder choices ask the user
    /// through. host: the report control's CAD settings; null works on the
    /// user's settings directly.
    explicit frmCADSkalierung(platform::Prompter& prompter, CadWindowHost* host = nullptr, QObject* parent = nullptr);
    ~frmCADSkalierung() override;

    // --- what the dialog shows ---
    QString Text2;  ///< folder for stamped drawings
    QString Text1;  ///< the settings file whose factors are shown
    QString txtSkalierungsfaktorIGS;
    QString txtSkalierungsfaktorDXF;
    bool chkAlleTexte = false;
    bool chkBlockRef = false;
    bool chkBlockAlleTexte = false;
    QString lblVersion;
    bool visible() const { return m_visible; }
    bool loaded() const { return m_loaded; }

    // --- the dialog's events ---
    void Form_Load();
    void btnOK_Click();
    void btnCancel_Click();
    /// Browse for a settings file; a chosen one is shown with its factors.
    void Command1_Click();
    /// Browse for the stamp folder; a chosen one is stored at once.
    void Command2_Click();
    /// Each box stores its switch at once.
    void chkAlleTexte_Click();
    void chkBlockRef_Click();
    void chkBlockAlleTexte_Click();
    /// Key filters of the scale boxes: digits, Backspace and one decimal
    /// point; a comma becomes the point. A dropped key comes back as 0.
    void txtSkalierungsfaktorIGS_KeyPress(int16_t& KeyAscii);
    void txtSkalierungsfaktorDXF_KeyPress(int16_t& KeyAscii);

    /// Fills both scale boxes from the file in Text1 and remembers them.
    void LeseSkalierung();
    /// One value of a settings file; nothing when the file cannot be read.
    static std::optional<QString> GetINISetting(const QString& file, const QString& section, const QString& key, const QString& fallback);
    static void SaveINISetting(const QString& file, const QString& section, const QString& key, const QString& value);

    /// Shows the dialog modally through the presenter (Form_Load first);
    /// returns when it was hidden. Without a presenter it closes at once
    /// as if Cancel had been pressed.
    void showModal();
    /// Who shows the dialog: the widget library installs one; tests replace it.
    using Presenter = std::function<void(frmCADSkalierung&)>;
    static void setPresenter(Presenter presenter);
    static const Presenter& presenter();

signals:
    /// Something the dialog shows changed.
    void changed();
    /// OK or Cancel: the dialog hides.
    void hidden();

private:
    static void filterFactorKey(const QString& box, int16_t& KeyAscii);
    void hide();

    platform::Prompter& m_prompter;
    CadWindowHost* m_host;
    UserSettingsCadHost m_ownHost;
    std::unique_ptr<foundation::ClsDialog> m_dialog;
    QString m_igsRead, m_dxfRead;
    bool m_loaded = false;
    bool m_visible = false;
};

}  // namespace zarp::cadimport
