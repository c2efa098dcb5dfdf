#include "platform/ui/UiCollector.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace rb {

void UiCollector::collect(const Engine& engine, std::vector<UiCommand>& out) {
    UiLayout::walk(engine, [&out](GameObject& go, const UiPlacement& placed) {
        for (const auto& c : go.components()) {
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                if (!image->isActiveAndEnabled()) continue;
                UiImage cmd;
                cmd.rect = placed.rect;
                cmd.color = image->color();
                cmd.fillAmount = image->fillAmount();
                cmd.fillMethod = image->fillMethod();
                cmd.fillOrigin = image->fillOrigin();
                out.emplace_back(cmd);
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                if (!text->isActiveAndEnabled() || text->text().empty()) continue;
                UiText cmd;
                cmd.rect = placed.rect;
                cmd.utf8 = text->text();
                cmd.pixelSize = text->fontSize() * placed.scale.y;
                cmd.color = text->color();
                cmd.align = toTextAlign(text->alignment());
                out.emplace_back(std::move(cmd));
            }
        }
    });
}

}  // namespace rb
