/*
 * Keeps one growing list of gallery entries, which static initialisers in other files fill through
 * add(); a function-local static exists by the first call, whatever the initialisation order.
 */
#include "gallery.h"

namespace vorn::gallery {

Fixture::Fixture()
{
    Timings timings;
    state = std::make_unique<AppState>(platform.services(), timings);
    standalone = std::make_unique<StandaloneStore>(platform.preferences, platform.clock);
}

namespace {

std::vector<Entry>& registry()
{
    static std::vector<Entry> all;
    return all;
}

}  // namespace

int add(Entry entry)
{
    registry().push_back(std::move(entry));
    return static_cast<int>(registry().size());
}

const std::vector<Entry>& entries()
{
    return registry();
}

}  // namespace vorn::gallery
