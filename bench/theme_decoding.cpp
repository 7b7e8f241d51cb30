// Decoding a theme document against the bare JSON parse of the same bytes.

#include "models/server_theme.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kTheme = R"json({
  "id": "winter", "name": "Winter Wonderland", "alwaysDark": false, "appearanceMode": "system",
  "light": {"bg": "#F5F7FB", "bgSecondary": "#E8EEF7", "text": "#102030", "heading": "#0A1A2A",
            "accent": "rgb(37, 99, 235)", "panel": "#FFFFFF", "accentSecondary": "#38BDF8"},
  "dark": {"bg": "#0A101E", "bgSecondary": "#12203A", "text": "#E8EEF7", "heading": "#FFFFFF",
           "accent": "#38BDF8", "panel": "rgba(18, 32, 58, 0.9)"},
  "hasBackground": true, "hasLogo": true,
  "idleCopy": {"camera": {"title": "Smile!", "subtitle": "Santa is ready", "icon": "\ud83c\udf85"},
               "host": {"title": "Welcome", "subtitle": "Check in here", "icon": "\u2744\ufe0f"}}
})json";

void BM_BareParse(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::json::parse(kTheme));
    }
}
BENCHMARK(BM_BareParse);

void BM_ThemeDecode(benchmark::State& state)
{
    for (auto _ : state) {
        // Parses the text again in every iteration, so the time includes the bare parse; subtract
        // BM_BareParse to get the cost of building the theme alone.
        benchmark::DoNotOptimize(vorn::ServerTheme::fromJson(vorn::json::parse(kTheme)));
    }
}
BENCHMARK(BM_ThemeDecode);

}  // namespace

BENCHMARK_MAIN();
