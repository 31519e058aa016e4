#pragma once

#include "platform/cad/formats/DxfLines.h"
#include "platform/cad/formats/FormatLimits.h"
#include "reportlib/formats/cad/CadReader.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <cstdint>
#include <deque>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace zarp::platform {
class Prompter;
}

namespace zarp::cadimport {

namespace dxf {

// The lines of a drawing as the shared DXF line splitter hands them out.
using Encoding = cad::formats::DxfEncoding;
using Line = cad::formats::DxfLine;

}  // namespace dxf

/// The two CAD settings the DXF reader follows. The report control owns
/// them (it reads them from the user's settings when it starts); whoever
/// creates a reader hands it their current values, so the reader never
/// keeps a setting of its own. The defaults are those of the settings.
struct DxfSwitches {
    /// Move and scale the contents of blocks by the INSERTs that place them
    /// (setting "CADBlockRef").
    bool blockRefs = true;
    /// Every text of a block is a characteristic of its own instead of one
    /// characteristic per block (setting "CADStempelBlockAlleTexte").
    bool everyTextOwnRecord = false;
};

/// Reads the dimension and note texts of a DXF drawing (text form) into
/// characteristic records: the texts of a block are joined into one
/// characteristic (or each kept apart, see DxfSwitches), its formatting and
/// tolerance-font codes turned into the system's special characters, and
/// split into nominal value, tolerances and unit.
///
/// `Clear` empties the records and forgets the blocks and INSERTs read so
/// far, so a cleared reader is as good as a new one.
class clsDXF : public CadReader {
    Q_OBJECT
public:
    /// prompter: where a drawing version the reader refuses is reported.
    explicit clsDXF(platform::Prompter& prompter, DxfSwitches switches = {});

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// DXF texts carry no rotation the window uses: 0 for any index.
    double Rotation(const vb::Variant&) const override { return 0; }
    /// The number of characters of the record's nominal text.
    QString boxwidth(const vb::Variant& nItem) const override;
    QString GesamtEinheit() const { return QStringLiteral("mm"); }
    QString KoordinatenSystemTyp() const { return QStringLiteral("DXF"); }
    void Clear() override;

    /// Reads the drawing and appends its characteristics. False (after a
    /// message naming the version) when the file declares a DXF version the
    /// reader does not know; a file of any size and line length is read. A
    /// file that cannot be read, has fewer than five characters (62) or no
    /// line break in its first five characters (9, no lines) throws
    /// vb::VbError, which the caller reports as a failed import.
    bool DXF_Import(const QString& strFilePath);

    const DxfSwitches& switches() const { return m_switches; }

private:
    /// A value the reader keeps: the bytes of a line of the drawing read,
    /// when they are ASCII; else its text in UTF-8 held by the reader (a
    /// text of the reader's own, such as a computed rotation, as well).
    /// Drawings and texts are held until Clear.
    using Text = dxf::Line;

    /// One TEXT/MTEXT entity as the reader keeps it while reading it.
    struct clsDXFEntity {
        Text m_strHeight;
        Text m_strRotation;
        Text m_strXKoordinate;
        Text m_strYKoordinate;
        Text m_strZKoordinate;
        Text m_strSecondXKoordinate;
        Text m_strSecondYKoordinate;
        Text m_strSecondZKoordinate;
        Text m_strType;
        Text m_strValue;
        Text m_strTextFont;
        /// The pieces (group 3) a multi-line text of more than 250
        /// characters holds before the rest in m_strValue, joined in order.
        Text m_valueHead;
    };
    /// What placing a block needs of an INSERT, or of a DIMENSION inside a
    /// block, which draws its own block where it stands (at 0,0, scale 1).
    /// A drawing holds one for each block placed, and the placement walks
    /// them several times: the names the walks compare lie first, together.
    struct clsDXFInsert {
        /// The block it places.
        Text m_strBlockName;
        /// The block it stands in (empty: the drawing itself).
        Text m_strOwnerBlock;
        /// 1 when it stands on a paper-space sheet (67).
        Text m_strSpace;
        Text m_strXKoordinate;
        Text m_strYKoordinate;
        Text m_strZKoordinate;
        /// Its scale factors along X and Y (41, 42).
        Text m_strScaleX;
        Text m_strScaleY;
        Text m_strRotation;
        /// Its extrusion direction (210, 220, 230).
        Text m_strNormalX;
        Text m_strNormalY;
        Text m_strNormalZ;
    };
    /// What joining a block's texts needs of a TEXT/MTEXT.
    struct clsDXFText {
        Text m_strValue;
        Text m_strTextFont;
        Text m_strXKoordinate;
        Text m_strYKoordinate;
        Text m_strRotation;
    };
    /// The text entities of one block in file order (m_textCount of
    /// m_texts from m_firstText on: a block's texts are read one after the
    /// other), with the block's name and base point, and where the INSERTs
    /// place it in the drawing (none: no INSERT places it, or block
    /// references are off).
    struct clsDXFBlock {
        size_t m_firstText = 0;
        size_t m_textCount = 0;
        Text m_strName;
        Text m_strBaseX;
        Text m_strBaseY;
        std::optional<QTransform> m_placement;
    };

    /// The state of the line rules of version AC1009 (R12) files, which
    /// read the file as alternating group-code and value lines.
    struct R12State {
        bool afterZero = false;  ///< the line before was group code 0
        bool inBlock = false;
        bool inBlockHeader = false;  ///< between BLOCK and the block's first entity
        bool inText = false;
        bool inInsert = false;
        bool inDimension = false;  ///< the INSERT being read is a DIMENSION
        Text blockName;
        /// The field of the text being read the next value line goes to (none: not kept).
        Text clsDXFEntity::*expect = nullptr;
        /// The field of the INSERT being read the next value line goes to (none: not kept).
        Text clsDXFInsert::*expectInsert = nullptr;
        /// The base point coordinate of the block the next value line goes to.
        Text clsDXFBlock::*expectBase = nullptr;
        bool expectBlockName = false;
    };

    /// The field of an INSERT a group code fills (none: not kept).
    static Text clsDXFInsert::*insertField(int code);
    /// The field of a DIMENSION a group code fills: only the name of the
    /// block that draws it.
    static Text clsDXFInsert::*dimensionField(int code);

    bool ReadDXFFile(const QString& path);
    bool versionAccepted(QStringView version);
    void ParseR12Line(const dxf::Line& t, bool isCode, dxf::Encoding encoding);
    void closeR12Entity();
    /// Appends the text entity just read to a block's texts.
    void addText(clsDXFBlock& block);
    void closeInsert();
    void ApplyBlockReferences();
    void joinBlocks();
    void addRecord(QString text, const Text& x, const Text& y, const std::optional<QTransform>& placement);
    /// The line as a value the reader keeps (see Text). Inline: most
    /// values of a drawing are ASCII and kept as they stand.
    Q_ALWAYS_INLINE Text keep(const dxf::Line& line, dxf::Encoding encoding) { return line.plain() ? line : keepDecoded(line, encoding); }
    /// keep for a line holding other bytes than ASCII.
    Text keepDecoded(const dxf::Line& line, dxf::Encoding encoding);
    /// The same with the blanks the line begins and ends with in `file`
    /// (the bytes the line was read from).
    Text keepWithBlanks(const dxf::Line& line, std::string_view file, dxf::Encoding encoding);
    /// A text of the reader's own (ASCII or UTF-8) as a value it keeps.
    Text own(std::string text);

    /// The block the entities of the current BLOCK go to: the one below the
    /// spare slot at the top.
    clsDXFBlock& currentBlock() { return m_arrBlock[m_arrBlock.size() - 2]; }

    platform::Prompter& m_prompter;
    DxfSwitches m_switches;
    std::vector<clsDXFBlock> m_arrBlock{1};
    std::vector<clsDXFInsert> m_arrInsert;
    /// The texts of all blocks, block after block.
    std::vector<clsDXFText> m_texts;
    clsDXFEntity m_objEntity;
    bool m_hasEntity = false;
    clsDXFInsert m_objInsert;
    bool m_hasInsert = false;
    bool m_bR12 = false;
    R12State m_r12;
    /// The bytes of the drawings read since Clear: the values kept point into them.
    std::deque<QByteArray> m_files;
    /// The texts kept that are not bytes of a drawing.
    std::deque<std::string> m_ownTexts;
};

}  // namespace zarp::cadimport
