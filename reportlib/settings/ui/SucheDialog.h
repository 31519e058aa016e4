#pragma once

#include <QDialog>

#include <map>

namespace zarp::settings {

class frmSuche;

/// The window of the explorer's search dialog over its frmSuche: three
/// key frames, the all-keys and count boxes, Search (Enter) and Cancel
/// (Escape). Every control carries its name (objectName); captions come
/// from their text numbers in the current language.
class SucheDialog : public QDialog {
    Q_OBJECT
public:
    explicit SucheDialog(frmSuche& model, QWidget* parent = nullptr);

    QWidget* part(const QString& name) const;

    /// OK reads the controls into the model and writes the keys; Cancel
    /// and the close box leave the model's m_bOk false.
    void done(int result) override;

    /// Makes the explorer's search command show this window.
    static void install();

private:
    void showModel();
    void takeControls();

    frmSuche& m_model;
    std::map<QString, QWidget*> m_parts;
};

}  // namespace zarp::settings
