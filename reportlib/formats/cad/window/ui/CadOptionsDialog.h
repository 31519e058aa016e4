#pragma once

#include "reportlib/formats/cad/window/frmCADSkalierung.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarp::cadimport {

/// The CAD options dialog on screen: folder, settings file, the two scale
/// boxes, the three switches and the viewer's version. All rules live in
/// frmCADSkalierung; this widget shows its state and hands it the user's
/// clicks and keys.
class CadOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CadOptionsDialog(frmCADSkalierung& model, QWidget* parent = nullptr);

    /// Makes frmCADSkalierung show in this dialog.
    static void install();

    QLineEdit* iniBox() const { return m_ini; }
    QLineEdit* igsBox() const { return m_igs; }
    QLineEdit* dxfBox() const { return m_dxf; }
    QCheckBox* blockRefBox() const { return m_blockRef; }
    QLabel* versionLabel() const { return m_version; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();

    frmCADSkalierung& m_model;
    QLineEdit* m_folder;
    QLineEdit* m_ini;
    QLineEdit* m_igs;
    QLineEdit* m_dxf;
    QPushButton* m_browseFolder;
    QPushButton* m_browseIni;
    QCheckBox* m_allTexts;
    QCheckBox* m_blockRef;
    QCheckBox* m_blockAllTexts;
    QLabel* m_version;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace zarp::cadimport
