#pragma once

#include <QDomDocument>
#include <QString>

#include <cstdint>
#include <memory>

namespace zarp::model {

class ReportFileContext;
class ReportFileReader;
class ReportFileWriter;
class ReportXmlWriter;

/// The XML twin of the report file: export through the writer's lines and
/// reading through the line parser.
class ReportFileXml {
public:
    ReportFileXml(ReportFileContext& ctx, ReportFileReader& reader, ReportFileWriter& writer);
    ~ReportFileXml();

    /// Converts one report line into the converter's document (xmldom).
    void xmlsave(const QString& sLine);
    /// The converter, with the document it fills.
    ReportXmlWriter& xmlWriter();
    /// The writer's lines for sFile, converted into doc instead of a file;
    /// whoever made doc stores it. False after the writer's message (a
    /// document without a root takes no line).
    bool SendXml(const QString& sFile, const QDomDocument& doc);
    /// Exports the open report as XML to sFile (root "HxZarp", UTF-8, no
    /// declaration). False after the writer's message.
    bool SaveXml(const QString& sFile);
    /// Reads a report XML file through the line parser: -1 read, 0 not. A
    /// file that is no report XML file gets message 2054 before anything
    /// reaches the open report; one nested too deep gets message 2783.
    int16_t xmllesen(const QString& sFile);

private:
    ReportFileContext& m_ctx;
    ReportFileReader& m_reader;
    ReportFileWriter& m_writer;
    std::unique_ptr<ReportXmlWriter> m_xml;
};

}  // namespace zarp::model
