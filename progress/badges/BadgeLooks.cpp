#include "progress/badges/BadgeLooks.h"

#include "engine/ui/Graphic.h"

void BadgeLooks::Show(engine::Graphic* graphic, bool shown)
{
    if (graphic)
        graphic->SetEnabled(shown);
}
