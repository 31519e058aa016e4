#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::model {
class Bericht;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// Copy from a master report: the master's cover data, material data sheet
/// contents and characteristic lines (left tree, built from its report-file
/// lines) are marked and moved with >> onto the open report (right tree,
/// built from the report objects); << and New take copies back; Copy writes
/// the right tree into the report objects. Nothing in the report changes
/// before Copy.
///
/// The trees are headless; Show hands them to the dialog layer (the
/// library's Qt window, or a test's fake).
class frmZarpKopie {
public:
    using Shower = std::function<void(frmZarpKopie&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// Text colours of the nodes: the tree's own, blue (not marked, or
    /// copied), white on blue (marked) and black (put back).
    enum class Farbe { Standard, Blau, Markiert, Schwarz };
    struct Node {
        QString text;
        /// The first character tells the node's kind (D cover, U report
        /// data, B part report, M master line, O own line, I contents).
        QString tag;
        Farbe farbe = Farbe::Standard;
        bool expanded = false;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    /// prompter: what the form asks the user through.

    explicit frmZarpKopie(platform::Prompter& prompter);
    ~frmZarpKopie();
    frmZarpKopie(const frmZarpKopie&) = delete;
    frmZarpKopie& operator=(const frmZarpKopie&) = delete;

    /// 3 after Back, 0 otherwise.
    int16_t result = 0;
    /// The master report's lines in file order.
    QStringList m_colQuell;
    /// The open report.
    model::Bericht* m_berBericht = nullptr;
    /// True after Copy.
    bool m_bOk = false;

    /// Builds both trees; call once, after the inputs are set.
    void Work();
    /// Shows the dialog modally; without a dialog layer it ends as cancelled.
    void Show();

    // --- the dialog as its window works it ---
    Node& quelle() { return *m_quelle; }
    Node& ziel() { return *m_ziel; }
    /// Report number and type of the master (0) and of the open report (1).
    QString txtNummer[2], txtArt[2];
    /// The hint shown under the trees: 1 or 2, 0 for none.
    int phase = 1;
    bool addEnabled = false;
    bool subEnabled = false;
    /// Stand-alone desktop mode: only Back and Cancel react.
    static bool standAlone();
    Node* selectedTarget() const { return m_selZiel; }

    /// A click on a master node; ctrl: the Ctrl key alone was held.
    void clickQuelle(Node* node, bool ctrl);
    /// A click on a node of the open report (it becomes the selection).
    void clickZiel(Node* node);
    /// The >>, << and New buttons.
    void add();
    void sub();
    void neu();
    /// The Copy, Cancel and Back buttons.
    void copy();
    void cancel();
    void back();

    /// The text of a line: its items before the last "^", each followed by a blank.
    static QString MerkText(const QString& list);
    /// Symbols of the cover that a material data sheet shows.
    static bool istInhaltsSymbol(const QString& symbol);

    /// The column symbols of a master part report whose TBSYM= line is
    /// empty, from the master type's definition and mask files in the data
    /// folder: the grid of the part report's place among the type's part
    /// reports. Empty when the type is no plain name, the name is not one of
    /// its part reports or a file is missing.
    static QString typSymbole(const QString& typ, const QString& teilName, const QString& programPath);

private:
    platform::Prompter& m_prompter;
    QString kopfDatenUmsetzen(const QString& data) const;
    void buildQuelle();
    void buildZiel();
    void clearMarks();
    void info(int32_t text);
    bool ask(int32_t text);

    std::unique_ptr<Node> m_quelle, m_ziel;
    Node* m_selZiel = nullptr;
    QString m_sQuellTyp, m_sQuellKopfSym;
    bool m_bTypUngleich = false;
    bool m_bEigeneKopfdaten = false;
    bool m_bEigenerInhalt = false;
    bool m_bDeckblattKopiert = false;
    bool m_bInhaltKopiert = false;
    // The report's own report-data and contents nodes and what they held:
    // putting them back restores these values.
    Node* m_eigeneKopfdaten = nullptr;
    Node* m_eigenerInhalt = nullptr;
    QString m_sEigenerInhaltTag;
};

}  // namespace zarp::dialogs
