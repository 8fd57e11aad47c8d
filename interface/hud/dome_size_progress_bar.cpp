/*
 * Pushes one fill value to an image and a label, either of which may be unset.
 */
#include "interface/hud/dome_size_progress_bar.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(DomeSizeProgressBar);

void DomeSizeProgressBar::UpdateBar(float fill) {
    // Casting NaN to int is undefined, so non-finite fills count as zero.
    if (!std::isfinite(fill)) fill = 0.0f;
    if (progressBarFiller) progressBarFiller->SetFillAmount(fill);
    if (percentageText) percentageText->SetText(fmt::format("%{}", static_cast<int>(std::trunc(fill * 100.0f))));
}
