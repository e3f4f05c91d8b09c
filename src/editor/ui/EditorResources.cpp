#include "editor/ui/EditorResources.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void InitResourcesOnce() { Q_INIT_RESOURCE(resources); }

void InitEditorResources() {
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
}
