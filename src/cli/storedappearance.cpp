/*
 * Turns the stored settings into a render state; a problem while reading them is printed and
 * drawing continues with the parameters that readStoredParams returned.
 */
#include "cli/storedappearance.h"

#include "render/appearance.h"
#include "store/startup.h"

#include <cstdio>

namespace pitchlore::cli {

RenderState storedAppearance()
{
    const StoredParams stored = readStoredParams();
    if (!stored.warning)
        std::fprintf(stderr, "pitchlore-cli: %s; using the default appearance\n",
                     stored.warning.message().toUtf8().constData());
    return renderStateFromSettings(stored.params, stored.programFolder);
}

} // namespace pitchlore::cli
