#pragma once

// Small drawings written with ezdxf (fixtures/make_text_cases.py) of texts
// whose nominal value, tolerances or place depend on how they are read: a
// word before the nominal value, a multi-line text stored in pieces,
// tolerances as drawing programs write them, a dimension inside an inserted
// block. Each case names what its text gives;
// where ezdxf places the text is in fixtures/text_cases.json.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QString>

namespace zarp::cadimport::dxftest {

struct TextCase {
    const char* name;
    const char* file;
    /// The characteristic's index among the drawing's records.
    int index;
    const char* sollwert;
    const char* ot;
    const char* ut;
    const char* einheit;
};

// The nominal value is the text before the "+", blanks and all; the
// tolerances are the two words after it.
inline constexpr TextCase kTextCases[] = {
    {"a letter before the nominal", "nominal_after_words.dxf", 0, "R 5 ", "0.1", "-0.1", ""},
    {"a count before the nominal", "nominal_after_words.dxf", 1, "2x 8.5 ", "0.15", "0", ""},
    {"a diameter sign and a blank", "nominal_after_words.dxf", 2, "Ø 16 ", "0.1", "-0.05", ""},
    {"a word before the nominal", "nominal_after_words.dxf", 3, "Länge 12 ", "0.1", "-0.2", ""},
    {"the diameter escape of a multi-line text", "nominal_after_words.dxf", 4, "ø 16 ", "0.1", "-0.05", ""},
    {"pieces cut inside a font code", "long_mtext.dxf", 0, "Ø 16 ", "0.1", "-0.05", ""},
    {"a piece ending in the blank between the tolerances", "long_mtext.dxf", 1, "Ø 16 ", "0.1", "-0.05", ""},
    {"the last piece starting with that blank", "long_mtext.dxf", 2, "Ø 16 ", "0.1", "-0.05", ""},
    {"a run of blanks between the tolerances", "tolerance_forms.dxf", 0, "25 ", "0.1", "-0.05", "mm"},
    {"a note after a stacked tolerance", "tolerance_forms.dxf", 1, "30", "0.2", "-0.1", "mm"},
    {"a paragraph after a stacked tolerance", "tolerance_forms.dxf", 2, "30", "0.2", "-0.1", "mm"},
    {"the diameter code in capitals", "tolerance_forms.dxf", 3, "ø16", "", "", ""},
    {"the plus-minus code in capitals", "tolerance_forms.dxf", 4, "16 ", "0.1", "-0.1", "mm"},
    {"the degree code in capitals", "tolerance_forms.dxf", 5, "16", "", "", "°"},
    {"a dimension in an inserted block (R12)", "dimension_in_block_r12.dxf", 0, "3000", "", "", "mm"},
    {"a dimension in an inserted block", "dimension_in_block_r2000.dxf", 0, "3000", "", "", "mm"},
};

inline QString textCaseFile(const char* file)
{
    return QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/") + QLatin1String(file);
}

/// The records of a drawing as ezdxf places their texts (block, x, y).
inline QJsonArray ezdxfRecords(const char* file)
{
    QFile json(textCaseFile("text_cases.json"));
    if (!json.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(json.readAll()).object().value(QLatin1String(file)).toArray();
}

inline QPointF ezdxfPlace(const TextCase& c)
{
    const QJsonObject r = ezdxfRecords(c.file).at(c.index).toObject();
    return {r.value(u"x").toDouble(), r.value(u"y").toDouble()};
}

}  // namespace zarp::cadimport::dxftest
