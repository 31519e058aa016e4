#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::cadimport {

/// The free balloon's questions without the window: the caller sets
/// m_strStempelNr, shows it modally and, after OK, reads the typed texts.
/// Cancel leaves every public text as it was.
class frmCADFreiStempeln : public QObject {
    Q_OBJECT
public:
    explicit frmCADFreiStempeln(QObject* parent = nullptr);
    ~frmCADFreiStempeln() override;

    int16_t m_iResult = 0;  ///< 1 OK, -1 Cancel
    QString m_strStempelNr;
    QString m_strSollwert;
    QString m_strOT;
    QString m_strUT;
    QString m_strEinheit;
    QString m_strMerkBez;

    /// The text boxes as the user edits them.
    QString txtStempelNr, txtSollwert, txtOT, txtUT, txtEinheit, txtMerkBez;

    /// The window's caption, in the report's language.
    static QString caption();

    /// The number box shows the number the caller set.
    void Form_Load();
    void btnOK_Click();
    void btnCancel_Click();
    /// Key filter of the nominal and tolerance boxes: a "," becomes "."; digits,
    /// ".", "-" and Backspace pass; any other key becomes 0 (dropped).
    static void decimalKey(int16_t& KeyAscii);
    void txtSollwert_KeyPress(int16_t& KeyAscii) { decimalKey(KeyAscii); }
    void txtOT_KeyPress(int16_t& KeyAscii) { decimalKey(KeyAscii); }
    void txtUT_KeyPress(int16_t& KeyAscii) { decimalKey(KeyAscii); }

    bool visible() const { return m_visible; }
    /// Loads and shows the dialog modally through the presenter; returns when
    /// it was hidden. Without a presenter it closes at once as if Cancel had
    /// been pressed.
    void showModal();
    using Presenter = std::function<void(frmCADFreiStempeln&)>;
    /// Who shows the dialog: the widget library installs one; tests replace it.
    static void setPresenter(Presenter presenter);
    static const Presenter& presenter();

signals:
    void hideRequested();

private:
    bool m_visible = false;
};

}  // namespace zarp::cadimport
