#pragma once

#include <QString>
#include <QWidget>

#include <map>

class QTabWidget;

namespace zarp::settings {

class ZarpInst;

/// The settings control on Qt widgets: the five pages as tabs, Info at the
/// left and Save and Cancel at the right below them, and the update panel
/// laid over the pages while report forms are transferred.
/// Every widget carries the name of its control in the engine
/// (objectName), shows what the engine holds and hands the user's clicks,
/// typed keys and choices to the engine's rules.
class ZarpInstWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZarpInstWidget(ZarpInst& control, QWidget* parent = nullptr);
    ~ZarpInstWidget() override;

    /// Lets the settings control make this widget for a host window.
    static void install();

    /// The widget of a control by its engine name (null when it has none).
    QWidget* part(const QString& name) const;
    QTabWidget* tabs() const { return m_tabs; }

    /// Shows the engine's state again.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* make(const QString& name, QWidget* parent);
    void build();
    /// Lays the update panel over the middle of the pages, in front.
    void placePanel();

    ZarpInst* m_control;
    QTabWidget* m_tabs = nullptr;
    std::map<QString, QWidget*> m_parts;
    bool m_filling = false;  // refresh() is writing: the widgets' own signals are not the user's
    bool m_hourglass = false;  // this widget set the application's hourglass pointer
};

}  // namespace zarp::settings
