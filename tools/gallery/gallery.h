#pragma once

// The gallery renders chosen screens in chosen states, light and dark, to PNG.
// Each gallery_*.cpp file registers its screens with VORN_GALLERY.

#include "fake_platform.h"
#include "services/app_state.h"
#include "services/standalone_store.h"
#include "state_shapes.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace vorn::gallery {

// What a screen is built over: fake platform services, and an AppState and a
// StandaloneStore that the entry puts in shape (with the helpers of state_shapes.h).
struct Fixture {
    test::FakePlatform platform;
    std::unique_ptr<AppState> state;
    std::unique_ptr<StandaloneStore> standalone;
    bool dark = false;

    Fixture();
};

struct Entry {
    QString screen;  // e.g. "splash"
    QString state;   // e.g. "loading"
    QSize size{1024, 768};
    std::function<QWidget*(Fixture&)> build;
    // How long the event loop runs before the picture is taken (animations settle).
    std::chrono::milliseconds settle{60};
};

int add(Entry entry);
const std::vector<Entry>& entries();

}  // namespace vorn::gallery

#define VORN_GALLERY_CONCAT_(a, b) a##b
#define VORN_GALLERY_CONCAT(a, b) VORN_GALLERY_CONCAT_(a, b)
// Registers one gallery entry: VORN_GALLERY({.screen = ..., .state = ..., .build = ...});
#define VORN_GALLERY(...) \
    static const int VORN_GALLERY_CONCAT(galleryEntry_, __LINE__) = ::vorn::gallery::add(__VA_ARGS__)
