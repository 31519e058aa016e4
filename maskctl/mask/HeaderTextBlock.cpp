#include "maskctl/mask/HeaderTextBlock.h"

#include "platform/text/ResourceModule.h"

namespace zarp::mask {

namespace {
// text numbers: begin
constexpr int kTextDatum = 1900;
// text numbers: end
}  // namespace

std::shared_ptr<foundation::DisplayText> newHeaderTextBlock()
{
    auto block = std::make_shared<foundation::DisplayText>(foundation::DisplayText::Layout::Boxed);
    block->setDateLabel(platform::ResourceModule::ResText(kTextDatum));
    return block;
}

}  // namespace zarp::mask
