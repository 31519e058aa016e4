#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zarp::cadimport {

class frmCADFreiStempeln;
class frmListView;

/// The characteristic pick list on screen: a list with check boxes, sorted
/// by a click on a column heading. All rules live in frmListView.
class ListViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListViewDialog(frmListView& model, QWidget* parent = nullptr);
    ~ListViewDialog() override;

    QTreeWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill();

    frmListView& m_model;
    QTreeWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_filling = false;
    bool m_closeBox = false;
};

/// The free balloon's questions on screen: fixed layout, the nominal and
/// tolerance boxes take only what a decimal number needs.
class FreeBalloonDialog : public QDialog {
    Q_OBJECT
public:
    explicit FreeBalloonDialog(frmCADFreiStempeln& model, QWidget* parent = nullptr);
    ~FreeBalloonDialog() override;

    QLineEdit* box(const char* name) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmCADFreiStempeln& m_model;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

/// Shows the drawing window's pick list and free-balloon dialog in these
/// windows, unless a presenter is set already (tests script their own).
void installPickDialogs();

}  // namespace zarp::cadimport
