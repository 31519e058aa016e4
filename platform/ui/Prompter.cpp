#include "platform/ui/Prompter.h"

#include "platform/ui/QtPrompter.h"

namespace zarp::platform {

namespace {
Prompter* g_installed = nullptr;
}

bool Prompter::question(const QString& text, const QString& title, Icon icon)
{
    return message(text, title, Buttons::YesNo, icon) == Yes;
}

void Prompter::inform(const QString& text, const QString& title, Icon icon) { message(text, title, Buttons::OkOnly, icon); }

Prompter& Prompter::current()
{
    if (g_installed)
        return *g_installed;
    static QtPrompter qt;
    return qt;
}

Prompter* Prompter::install(Prompter* p)
{
    Prompter* previous = g_installed;
    g_installed = p;
    return previous;
}

}  // namespace zarp::platform
