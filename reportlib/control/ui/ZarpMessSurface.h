#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace zarp::control {

class ZarpMess;

/// The surface of the report control for a Qt host in the same process: a
/// thin widget over the headless control that shows what the control holds
/// and follows its signals. The mask area lists the open report's header
/// fields until the mask control brings its own widget; the form view is a
/// frame for the form sheet; the status bar carries the report name, the
/// enclosure count, the output language, the auto-save label and the
/// progress bar, and is locked with the control's edit lock.
class ZarpMessSurface : public QWidget {
    Q_OBJECT
public:
    explicit ZarpMessSurface(std::shared_ptr<ZarpMess> control, QWidget* parent = nullptr);
    ~ZarpMessSurface() override;

    ZarpMess& control() const { return *m_control; }

    // The parts, by the names of the control's surface (for tests and hosts).
    QTableWidget* vmsDialog() const { return m_mask; }
    QGroupBox* fraForm() const { return m_form; }
    QGroupBox* fraData() const { return m_data; }
    QLabel* lblFormName() const { return m_formName; }
    QLabel* lblAnzmerk() const { return m_anzMerk; }
    QLabel* lblAuto() const { return m_auto; }
    QLineEdit* txtAnlagen() const { return m_anlagen; }
    QComboBox* comLanguage() const { return m_language; }
    QProgressBar* prgBar() const { return m_bar; }

public slots:
    /// Shows the control's state again.
    void refresh();

protected:
    /// Esc or Enter released on the bare surface (not on a part) shows a
    /// plain box "ESC" or "Enter"; every other key is left alone.
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<ZarpMess> m_control;
    QTableWidget* m_mask = nullptr;
    QGroupBox* m_form = nullptr;
    QGroupBox* m_data = nullptr;
    QLabel* m_formName = nullptr;
    QLabel* m_anzMerk = nullptr;
    QLabel* m_anzPage = nullptr;
    QLabel* m_aktPage = nullptr;
    QLabel* m_auto = nullptr;
    QLineEdit* m_anlagen = nullptr;
    QComboBox* m_language = nullptr;
    QProgressBar* m_bar = nullptr;
};

}  // namespace zarp::control
