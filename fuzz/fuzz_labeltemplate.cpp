// Label templates (daten\<template>.xml): any bytes become a template of the
// label layout engine; a refused template leaves no element behind and a
// read one keeps every size within its bounds.
#include "fuzz/FuzzEnv.h"

#include "reportlib/printform/print/LabelArrangement.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    zarp::printform::LabelArrangement labels;
    labels.DeclareTable(QStringLiteral("ZARP"), QStringLiteral("Name^Teilnummer"), QStringLiteral("Kunde:^"));
    labels.FillTable(QStringLiteral("ZARP"), QStringLiteral("Kunde AG^ZN-7"));
    const bool read = labels.parseTemplate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read && !labels.elements().isEmpty())
        std::abort();
    for (const auto& e : labels.elements()) {
        if (!(e.size > 0 && e.size <= 200))
            std::abort();
        (void)labels.expand(e.text);
    }
    return 0;
}
