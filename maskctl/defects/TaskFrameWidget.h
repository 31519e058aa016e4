#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace zarp::mask::defects {

class Fehlhist;
class TaskFrame;

/// The task editor's controls on the surface, placed in twips as designed
/// (fixed German captions): text boxes, lists, channel rows and the five
/// cycle frames. Shows the control's TaskFrame and hands the user's edits
/// back; names follow the editor's controls ("txtVar(7)", "comZyklus", ...).
class TaskFrameWidget : public QWidget {
    Q_OBJECT
public:
    TaskFrameWidget(Fehlhist& control, QWidget* parent);
    ~TaskFrameWidget() override;

    /// Shows the frame's current state.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeText(int i, QWidget* parent, int x, int y, int w, int h = 285);
    QComboBox* makeCombo(const QString& name, QWidget* parent, int x, int y, int w);
    static void syncCombo(QComboBox* box, const QStringList& entries, const QString& text, bool enabled);

    Fehlhist& m_control;
    TaskFrame& m_frame;
    /// Set while the surface fills itself, so that no fill is taken as the user's edit.
    bool m_filling = false;
    std::array<QLineEdit*, 18> m_texts{};
    std::array<QComboBox*, 7> m_formats{};
    std::array<QCheckBox*, 8> m_channels{};
    std::array<QComboBox*, 3> m_weekdays{};
    QComboBox* m_month = nullptr;
    QComboBox* m_cycle = nullptr;
    QCheckBox* m_active = nullptr;
    std::array<QFrame*, 5> m_cycleFrames{};
};

}  // namespace zarp::mask::defects
