#pragma once

#include <QMainWindow>

namespace zarp::host {

/// The program's main window; it will host the report control.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace zarp::host
