#include "reportlib/model/ReportFileEngine.h"

namespace zarp::model {

ReportFileEngine::ReportFileEngine(BerichtstypEngine& typ, IReportFileHost& host, platform::Prompter& prompter)
    : m_ctx(typ, host, prompter), m_reader(m_ctx), m_writer(m_ctx), m_xml(m_ctx, m_reader, m_writer),
      m_import(m_ctx, m_reader, m_xml), m_kopie(m_ctx, m_reader)
{
}

}  // namespace zarp::model
