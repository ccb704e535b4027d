// Frame cost of a busy stage against a bare clear + present on the same software renderer,
// and the scheduler under a large number of pending timers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "app/stage_shot.h"
#include "assets/layout_loader.h"
#include "runtime/stage.h"

void outputs(benchmark::internal::Benchmark* b);  // frame_bench.cpp

namespace {

using namespace lk;

// About fifty clips: panels with art, an SVG picture each, a text field each, nested props.
std::shared_ptr<ClipLibrary> busyLibrary() {
    auto lib = std::make_shared<ClipLibrary>();
    auto prop = std::make_shared<ClipDef>();
    prop->className = "BenchProp";
    ArtDef rect;
    rect.kind = ArtKind::Rect;
    rect.box = {0, 0, 110, 90};
    rect.radius = 12;
    rect.fill = Color{40, 90, 110, 255};
    rect.stroke = Color{255, 255, 255, 255};
    rect.strokeWidth = 3;
    ArtDef disc;
    disc.kind = ArtKind::Ellipse;
    disc.box = {20, 10, 70, 50};
    disc.fill = Color{240, 200, 80, 255};
    ArtDef pic;
    pic.kind = ArtKind::Image;
    pic.box = {30, 15, 50, 40};
    pic.image = "bench/star.svg";
    prop->art = {rect, disc, pic};
    prop->textField = TextFieldDef{{0, 60, 110, 30}, TextStyle{18, Color{255, 255, 255, 255}, "center", true}, "Prop"};
    lib->add(prop);
    auto room = std::make_shared<ClipDef>();
    room->className = "BenchRoom";
    ArtDef bg = rect;
    bg.box = {0, 0, 1280, 810};
    bg.radius = 0;
    room->art = {bg};
    for (int i = 0; i < 48; ++i) {
        ChildDef c;
        c.name = "p" + std::to_string(i);
        c.className = "BenchProp";
        c.x = 20 + (i % 8) * 155;
        c.y = 20 + (i / 8) * 130;
        room->children.push_back(c);
    }
    lib->add(room);
    return lib;
}

void BM_BusyStageUpdateAndRender(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto lib = busyLibrary();
    Stage stage(lib.get());
    Clip* room = stage.root().addChild(stage.create("BenchRoom"));
    for (auto& c : room->children()) c->setText(c->name());
    StageShot shot(std::string(LATCHKEY_BENCH_ASSETS));
    Ms t = 0;
    int i = 0;
    for (auto _ : state) {
        // Something changes every frame: one prop moves, so the whole stage is drawn again.
        Clip* moving = room->children()[static_cast<std::size_t>(i++ % 48)].get();
        moving->setX(moving->x() + 1);
        t += 33;
        stage.advanceTo(t);
        shot.draw(stage, true);
    }
}
BENCHMARK(BM_BusyStageUpdateAndRender)->Unit(benchmark::kMillisecond);

void BM_BareClearAndPresent(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        StageShot shot(std::string(LATCHKEY_BENCH_ASSETS),
                       StageOutput{int(state.range(1)), int(state.range(2)), state.range(0) != 0});
        shot.clearOnly();
        for (auto _ : state) shot.clearOnly();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_BareClearAndPresent)->Apply(outputs)->Unit(benchmark::kMillisecond);

// With 10,000 timers pending: schedule one more, cancel one, and run the one that falls due.
void BM_SchedulerWith10kPending(benchmark::State& state) {
    Scheduler s;
    int ran = 0;
    for (int i = 0; i < 10000; ++i) s.after(1000 + i, [&] { ++ran; });
    Ms t = 0;
    for (auto _ : state) {
        TimerId extra = s.after(50000, [&] { ++ran; });
        TimerId next = s.after(1, [&] { ++ran; });
        s.cancel(extra);
        t = s.now() + 1;
        s.runOne(t);
        benchmark::DoNotOptimize(next);
    }
    state.counters["pending"] = static_cast<double>(s.size());
}
BENCHMARK(BM_SchedulerWith10kPending);

}  // namespace

BENCHMARK_MAIN();
